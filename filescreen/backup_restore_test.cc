#include "filescreen/backup_restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "filescreen/file_screen.h"
#include "filescreen/file_transfer.h"
#include "filescreen/test_run.h"
#include "platform/directory_lock.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/postgres/postgres_connection.h"
#include "recordmanager/postgres/test_server.h"
#include "recordmanager/test_records.h"
#include "suite/restore_set.h"
#include "suite/suite_files.h"

namespace pf::filescreen {
namespace {

using platform::ErrorNumber;
using platform::FileHandle;
using recordmanager::historyLayout;
using recordmanager::positionsLayout;
using recordmanager::testing::makeRecord;
using suite::kDataFiles;

const std::string kEnterKey = "\r";
const std::string kEscKey = "\x1b";

// Thrown where a run is killed.
struct Killed {};

// The file service with one fault: the `failAt`-th call of `operation`
// fails with `error`, for kCorrupt writes its bytes changed, for kKill
// ends the run there (throws Killed).
class FaultyFiles : public platform::FileServiceWrapper {
 public:
  enum Operation { kCreate, kWrite, kCorrupt, kRename, kKill };
  FaultyFiles(platform::FileService& target, Operation operation, int failAt, ErrorNumber error)
      : FileServiceWrapper(target), operation_(operation), failAt_(failAt), error_(error) {}

  ErrorNumber createTemporary(std::string_view path, std::string_view extension,
                              std::string_view modeFrom, FileHandle& handle,
                              std::string& temporary) override {
    return strikes(kCreate) ? error_
                            : target_.createTemporary(path, extension, modeFrom, handle, temporary);
  }
  ErrorNumber write(FileHandle handle, std::string_view bytes) override {
    if (operation_ == kCorrupt && strikes(kCorrupt)) {
      return target_.write(handle, std::string(bytes) + "!");
    }
    return strikes(kWrite) ? error_ : target_.write(handle, bytes);
  }
  ErrorNumber rename(std::string_view from, std::string_view to) override {
    return strikes(kRename) ? error_ : target_.rename(from, to);
  }
  ErrorNumber renameUnsynced(std::string_view from, std::string_view to) override {
    if (operation_ == kKill && strikes(kKill)) throw Killed{};
    return strikes(kRename) ? error_ : target_.renameUnsynced(from, to);
  }

 private:
  bool strikes(Operation operation) { return operation == operation_ && ++calls_ == failAt_; }

  Operation operation_;
  int failAt_;
  ErrorNumber error_;
  int calls_ = 0;
};

// Two versions of the data files, each whole and sound: "old" and "new".
using Contents = std::string (*)(std::string_view);
std::map<std::string, std::string>& versions() {
  static std::map<std::string, std::string> bytes;
  return bytes;
}
std::string old(std::string_view name) { return versions().at("old-" + std::string(name)); }
std::string fresh(std::string_view name) { return versions().at("new-" + std::string(name)); }

// Writes the record files of `version` in the current directory and keeps
// the bytes of all three data files.
void makeVersion(const std::string& version) {
  std::filesystem::create_directory(version);
  versions()[version + "-CONFIG.DAT"] = version + ",2,3,C,\\" + version + "\r\n";
  recordmanager::testing::writeRecords(
      version + "/PORT.DAT", positionsLayout(),
      {makeRecord(positionsLayout(), {version == "old" ? "IBM" : "XON", "S"})});
  recordmanager::testing::writeRecords(
      version + "/HISTORY.DAT", historyLayout(),
      {makeRecord(historyLayout(), {"IBM", "01-02-1990", version}),
       makeRecord(historyLayout(), {"IBM", "01-03-1990", version})});
  for (const char* name : {"PORT.DAT", "HISTORY.DAT"}) {
    versions()[version + "-" + name] = recordmanager::testing::fileBytes(version + "/" + name);
  }
  std::filesystem::remove_all(version);
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The current directory holds the data files ("old"); A: is the directory
// "floppy" there.
class BackupRestoreTest : public ::testing::Test {
 protected:
  BackupRestoreTest() : dos(m.drives), log(m) {
    if (versions().empty()) {
      makeVersion("old");
      makeVersion("new");
    }
    m.dir.writeFile(std::string(suite::kFilesScreenFile), dottedScreenImage());
    for (auto name : kDataFiles) m.dir.writeFile(std::string(name), old(name));
    floppy = m.dir.path() + "/floppy";
    m.drives.mount('A', floppy);
  }

  void fillFloppy(Contents contents) {
    std::filesystem::create_directory(floppy);
    for (auto name : kDataFiles) m.dir.writeFile("floppy/" + std::string(name), contents(name));
  }
  // Runs the program with `keys` and then Esc to leave it.
  platform::ProgramEnded run(std::initializer_list<std::string> keys,
                             platform::FileService* files = nullptr) {
    for (const auto& key : keys) m.backend.typeKey(key);
    m.backend.typeKey(kEscKey);
    platform::Machine machine{m.display, m.backend, files ? *files : m.files, m.drives};
    return runFileScreenToEnd(machine, dos);
  }
  // Each data file in `directory` ("" or "floppy/"), and nothing else of
  // a backup or a restore left there.
  void expectDataFiles(const std::string& directory, std::initializer_list<Contents> contents) {
    auto content = contents.begin();
    for (auto name : kDataFiles) {
      // Compared as a whole: the record files' bytes are no reading.
      EXPECT_TRUE(m.dir.readFile(directory + std::string(name)) == (*content++)(name)) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator("./" + directory)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.ends_with(".$$$") || name == suite::kRestoreSetFile) << name;
    }
  }

  testing::TestMachine m;
  platform::DosInterrupts dos;
  MessageLog log;
  std::string floppy;
};

TEST_F(BackupRestoreTest, BackupCopiesTheDataFilesToTheTypedPlace) {
  std::filesystem::create_directory(floppy);
  EXPECT_EQ(run({"b", kEnterKey, " "}).successor, "PFMENU");
  expectDataFiles("floppy/", {old, old, old});
  EXPECT_TRUE(log.saw("Back up data files to: A:\\")) << log.all();
  EXPECT_TRUE(log.saw("3 data files backed up to A:\\ and verified")) << log.all();
}

TEST_F(BackupRestoreTest, BackupPromptsForADiskUntilTheDriveIsReady) {
  log.then = [&] {
    if (log.texts().back().starts_with("Place data disk in drive")) {
      std::filesystem::create_directory(floppy);
    }
  };
  run({"B", kEnterKey, " ", " "});
  expectDataFiles("floppy/", {old, old, old});
  EXPECT_TRUE(log.saw("3 data files backed up")) << log.all();
  EXPECT_EQ(m.backend.tones().front(), (platform::Tone{400, 2}));
}

TEST_F(BackupRestoreTest, BackupAsksBeforeReplacingAnEarlierBackup) {
  struct Case {
    std::string answer;
    std::string (*expected)(std::string_view);
  };
  for (const Case& c : {Case{"n", fresh}, Case{"Y", old}}) {
    fillFloppy(fresh);
    run({"B", kEnterKey, c.answer, " "});
    expectDataFiles("floppy/", {c.expected, c.expected, c.expected});
    EXPECT_TRUE(log.saw("Replace the data files already in A:\\? (Y/N)")) << log.all();
  }
}

TEST_F(BackupRestoreTest, LineEditingTakesATypedPlaceAndEscGivesUp) {
  const std::string other = m.dir.path() + "/other";
  std::filesystem::create_directory(other);
  // A printable key replaces the offered text; Backspace takes one back.
  std::vector<std::string> keys{"b"};
  for (char c : testing::dosPathOf(other) + "X") keys.emplace_back(1, c);
  keys.insert(keys.end(), {"\b", kEnterKey, " ", "B", kEscKey});
  for (const auto& key : keys) m.backend.typeKey(key);
  run({});
  expectDataFiles("other/", {old, old, old});
  EXPECT_FALSE(std::filesystem::exists(floppy));
  // The place typed last is offered next time.
  EXPECT_TRUE(log.saw("Back up data files to: " + testing::dosPathOf(other))) << log.all();
}

// A host path is typed as it is, longer than the line shows (its end is
// shown); a key past the longest place beeps and is not taken.
TEST_F(BackupRestoreTest, BackupToAHostPathLongerThanTheLine) {
  const std::string usb = m.dir.path() + "/media/usb-" + std::string(40, 'k') + "/backup";
  std::filesystem::create_directories(usb);
  std::vector<std::string> keys{"b"};
  for (std::size_t i = 0; i <= kMaximumPlace; ++i) keys.emplace_back("x");
  keys.insert(keys.end(), {kEscKey, "B"});
  for (char c : usb + "/") keys.emplace_back(1, c);
  keys.insert(keys.end(), {kEnterKey, " "});
  for (const auto& key : keys) m.backend.typeKey(key);
  run({});
  expectDataFiles("media/usb-" + std::string(40, 'k') + "/backup/", {old, old, old});
  EXPECT_EQ(m.backend.tones(), (std::vector<platform::Tone>{{500, 2}}));
  EXPECT_TRUE(log.saw("Back up data files to: ..." + usb.substr(usb.size() - 47) + "/"))
      << log.all();
  EXPECT_TRUE(log.saw("3 data files backed up to ..." + usb.substr(usb.size() - 36) + "/ and"))
      << log.all();
}

TEST_F(BackupRestoreTest, BackupFailuresAreReportedAndChangeNothingThere) {
  struct Case {
    const char* what;
    FaultyFiles::Operation operation;
    int failAt;
    ErrorNumber error;
    std::string message;
  };
  for (const Case& c : {Case{"missing source", FaultyFiles::kCreate, 0, platform::kNoError,
                             "HISTORY.DAT: file not found - nothing backed up"},
                        Case{"disk full", FaultyFiles::kWrite, 2, platform::kDiskFull,
                             "A:\\PORT.DAT: disk full - nothing changed"},
                        Case{"permission", FaultyFiles::kCreate, 1, platform::kPermissionDenied,
                             "A:\\CONFIG.DAT: permission denied - nothing changed"},
                        Case{"bad copy", FaultyFiles::kCorrupt, 3, platform::kNoError,
                             "A:\\HISTORY.DAT: copy did not verify - nothing changed"}}) {
    fillFloppy(fresh);
    if (c.failAt == 0) std::filesystem::rename("HISTORY.DAT", "HISTORY.OLD");
    FaultyFiles files(m.files, c.operation, c.failAt, c.error);
    const std::size_t tones = m.backend.tones().size();
    run({"B", kEnterKey, "Y", " "}, &files);
    if (c.failAt == 0) std::filesystem::rename("HISTORY.OLD", "HISTORY.DAT");
    expectDataFiles("floppy/", {fresh, fresh, fresh});
    EXPECT_TRUE(log.saw(c.message)) << c.what << "\n" << log.all();
    EXPECT_EQ(m.backend.tones().at(tones), (platform::Tone{500, 2})) << c.what;
  }
}

TEST_F(BackupRestoreTest, RestoreReplacesTheDataFilesAfterTheQuestion) {
  struct Case {
    std::string answer;
    std::string (*expected)(std::string_view);
    std::string message;
  };
  for (const Case& c : {Case{"N", old, "Restore cancelled - nothing changed"},
                        Case{"y", fresh, "3 data files restored from A:\\ and verified"}}) {
    fillFloppy(fresh);
    run({"r", kEnterKey, c.answer, " "});
    expectDataFiles("", {c.expected, c.expected, c.expected});
    EXPECT_TRUE(log.saw("Replace CONFIG.DAT, PORT.DAT, HISTORY.DAT here with the backup? (Y/N)"))
        << log.all();
    EXPECT_TRUE(log.saw(c.message)) << log.all();
  }
}

TEST_F(BackupRestoreTest, AnInterruptedRestoreLeavesEachDataFileWholeOldOrWholeNew) {
  struct Case {
    const char* what;
    FaultyFiles::Operation operation;
    int failAt;
    ErrorNumber error;
    std::array<Contents, 3> expected;
    std::string message;
  };
  for (const Case& c : {Case{"disk full on the second copy",
                             FaultyFiles::kWrite,
                             2,
                             platform::kDiskFull,
                             {old, old, old},
                             "PORT.DAT: disk full - nothing changed"},
                        Case{"third copy bad",
                             FaultyFiles::kCorrupt,
                             3,
                             platform::kNoError,
                             {old, old, old},
                             "HISTORY.DAT: copy did not verify - nothing changed"}}) {
    for (auto name : kDataFiles) m.dir.writeFile(std::string(name), old(name));
    fillFloppy(fresh);
    FaultyFiles files(m.files, c.operation, c.failAt, c.error);
    run({"R", kEnterKey, "Y", " "}, &files);
    expectDataFiles("", {c.expected[0], c.expected[1], c.expected[2]});
    EXPECT_TRUE(log.saw(c.message)) << c.what << "\n" << log.all();
  }
}

TEST_F(BackupRestoreTest, RestoreFromAnIncompleteBackupRestoresNothing) {
  fillFloppy(fresh);
  std::filesystem::remove(floppy + "/PORT.DAT");
  run({"R", kEnterKey, " "});
  expectDataFiles("", {old, old, old});
  EXPECT_TRUE(log.saw("A:\\PORT.DAT: file not found - nothing restored")) << log.all();
}

// A restore cut short between its renames, by a kill or a rename that
// fails, leaves a mix for a moment; the next start of a program of the
// suite puts the rest of the set in place.
TEST_F(BackupRestoreTest, ARestoreCutShortBetweenRenamesIsFinishedAtTheNextStart) {
  fillFloppy(fresh);
  // The record's own rename is the first; PORT.DAT's is the third.
  FaultyFiles refused(m.files, FaultyFiles::kRename, 3, platform::kPermissionDenied);
  run({"R", kEnterKey, "Y", " "}, &refused);
  EXPECT_TRUE(log.saw("PORT.DAT: permission denied - the restore is finished when the suite next"))
      << log.all();
  EXPECT_EQ(suite::finishInterruptedRestore(m.files).outcome, suite::Recovery::kFinished);
  expectDataFiles("", {fresh, fresh, fresh});

  for (auto name : kDataFiles) m.dir.writeFile(std::string(name), old(name));
  FaultyFiles killed(m.files, FaultyFiles::kKill, 2, platform::kNoError);
  EXPECT_THROW(run({"R", kEnterKey, "Y", " "}, &killed), Killed);
  EXPECT_EQ(m.dir.readFile("CONFIG.DAT"), fresh("CONFIG.DAT"));
  EXPECT_TRUE(m.dir.readFile("PORT.DAT") == old("PORT.DAT"));
  EXPECT_EQ(suite::finishInterruptedRestore(m.files).outcome, suite::Recovery::kFinished);
  expectDataFiles("", {fresh, fresh, fresh});
}

// Only regular files that read as the suite's data files are restored:
// a link, a directory, random bytes or another layout are named with their
// problem, and nothing is replaced.
TEST_F(BackupRestoreTest, RestoreTakesOnlyFilesThatReadAsTheSuites) {
  std::string noise(5000, '\0');
  std::mt19937 random(7);
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string message;
  };
  for (const Case& c : {
           Case{"CONFIG.DAT",
                [](const std::string& path) {
                  std::filesystem::create_symlink("/etc/passwd", path);
                },
                "A:\\CONFIG.DAT: not a plain file (a link or a device) - nothing restored"},
           Case{"PORT.DAT",
                [](const std::string& path) { std::filesystem::create_directory(path); },
                "A:\\PORT.DAT: not a plain file (a link or a device) - nothing restored"},
           Case{"CONFIG.DAT",
                [this](const std::string& path) {
                  m.dir.writeFile(path.substr(m.dir.path().size() + 1), "1,2,3\r\n");
                },
                "A:\\CONFIG.DAT: only 3 of 5 items - nothing restored"},
           Case{"HISTORY.DAT",
                [&](const std::string& path) {
                  m.dir.writeFile(path.substr(m.dir.path().size() + 1), noise);
                },
                "A:\\HISTORY.DAT: not a record file - nothing restored"},
           Case{"PORT.DAT",
                [this](const std::string& path) {
                  m.dir.writeFile(path.substr(m.dir.path().size() + 1), old("HISTORY.DAT"));
                },
                "A:\\PORT.DAT: records of 63 bytes, not 60 - nothing restored"},
           Case{"HISTORY.DAT",
                [this](const std::string& path) {
                  m.dir.writeFile(path.substr(m.dir.path().size() + 1),
                                  "PFSUITE-POSTGRES 1\nservice=office\ntable=history\n");
                },
                "A:\\HISTORY.DAT: names a table, holds no records - nothing restored"},
       }) {
    std::filesystem::remove_all(floppy);
    fillFloppy(fresh);
    std::filesystem::remove(floppy + "/" + c.name);
    c.make(floppy + "/" + c.name);
    run({"R", kEnterKey, "Y", " "});
    expectDataFiles("", {old, old, old});
    EXPECT_TRUE(log.saw(c.message)) << c.message << "\n" << log.all();
  }
}

// A copy keeps the permissions of the file it copies (backup), or of the
// data file it replaces, the backup's where there is none (restore).
TEST_F(BackupRestoreTest, BackupAndRestoreKeepEachFilesPermissions) {
  ::chmod("HISTORY.DAT", 0600);
  std::filesystem::create_directory(floppy);
  run({"B", kEnterKey, " "});
  EXPECT_EQ(modeOf(floppy + "/HISTORY.DAT"), 0600u);

  fillFloppy(fresh);
  ::chmod((floppy + "/PORT.DAT").c_str(), 0640);
  ::chmod((floppy + "/HISTORY.DAT").c_str(), 0644);
  std::filesystem::remove("PORT.DAT");
  run({"R", kEnterKey, "Y", " "});
  expectDataFiles("", {fresh, fresh, fresh});
  EXPECT_EQ(modeOf("HISTORY.DAT"), 0600u);
  EXPECT_EQ(modeOf("PORT.DAT"), 0640u);
}

// An import holds the suite directory's lock until its file is renamed
// into place. A restore meanwhile waits for it, saying so, and so is not
// undone by the import's rename; one that cannot have the lock in time is
// refused.
TEST_F(BackupRestoreTest, ARestoreWaitsForAnImportAndIsNeverUndoneByIt) {
  fillFloppy(fresh);
  std::string error;
  auto import = recordmanager::openRecordWriter("HISTORY.DAT", historyLayout(), error);
  ASSERT_TRUE(import) << error;
  ASSERT_TRUE(import->add(makeRecord(historyLayout(), {"XON", "05-06-1991"}), error)) << error;
  std::thread importer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(import->commit(error)) << error;
    import.reset();
  });
  run({"R", kEnterKey, "Y", " "});
  importer.join();
  expectDataFiles("", {fresh, fresh, fresh});
  EXPECT_TRUE(log.saw("3 data files restored from A:\\ and verified")) << log.all();

  platform::DirectoryLock held;
  ASSERT_EQ(held.tryLock("."), 0);
  for (auto name : kDataFiles) m.dir.writeFile(std::string(name), old(name));
  for (const auto& key : {kEnterKey, std::string("Y"), std::string(" ")}) m.backend.typeKey(key);
  MessageLine line(m.console);
  std::string place = "A:\\";
  restoreDataFiles(line, m.files, m.drives, place, std::chrono::milliseconds(200));
  expectDataFiles("", {old, old, old});
  EXPECT_TRUE(log.saw("Restore refused - another program is changing the data files; try later"))
      << log.all();
}

// A record file whose import was cut short after its commit holds that
// record in its log alone. The backup first puts the file at rest, so
// its copy is whole; a restore gives the backup's copy no log of the
// file it replaces.
TEST_F(BackupRestoreTest, CopiesAreWholeRecordFilesWhateverAWriterLeftBeside) {
  using recordmanager::testing::storedRecordCount;
  const long before = storedRecordCount("PORT.DAT");
  ASSERT_GT(before, 0);
  recordmanager::testing::dieInTheLog("PORT.DAT", true);
  ASSERT_TRUE(std::filesystem::exists("PORT.DAT-wal"));
  std::filesystem::create_directory(floppy);
  run({"b", kEnterKey, " "});
  EXPECT_TRUE(log.saw("3 data files backed up to A:\\ and verified")) << log.all();
  EXPECT_EQ(storedRecordCount("floppy/PORT.DAT"), before + 1);
  EXPECT_FALSE(std::filesystem::exists("floppy/PORT.DAT-wal"));

  recordmanager::testing::dieInTheLog("PORT.DAT", true);
  ASSERT_TRUE(std::filesystem::exists("PORT.DAT-wal"));
  run({"r", kEnterKey, "y", " "});
  EXPECT_TRUE(log.saw("3 data files restored from A:\\ and verified")) << log.all();
  for (const char* side : {"PORT.DAT-wal", "PORT.DAT-shm", "PORT.DAT-journal"}) {
    EXPECT_FALSE(std::filesystem::exists(side)) << side;
  }
  EXPECT_EQ(storedRecordCount("PORT.DAT"), before + 1);
}

TEST_F(BackupRestoreTest, ListShowsEachSuiteFileAndTheFreeSpaceInTheBox) {
  std::vector<std::string> box;  // rows 7-13 while the list is shown
  log.then = [&] {
    if (!log.texts().back().starts_with("Press any key to return")) return;
    for (int row = 7; row <= 13; ++row) box.push_back(m.text(row, 5, 72));
  };
  run({"L", " "});
  ASSERT_EQ(box.size(), 7u) << log.all();
  EXPECT_TRUE(box[0].starts_with("  CONFIG.DAT                16 bytes  ")) << box[0];
  EXPECT_TRUE(box[3].starts_with("  STOCK11.SCR  not found  ")) << box[3];
  EXPECT_TRUE(box[4].starts_with("  KVRFILES.SCR           4,007 bytes  ")) << box[4];
  EXPECT_TRUE(box[6].starts_with("  Free space on the drive: ")) << box[6];
  // Back at the operations, the menu is shown again.
  EXPECT_TRUE(m.text(7, 7, 70).starts_with("L     List the suite's files")) << m.text(7, 7, 70);
  EXPECT_EQ(m.display.shown(7, 7), (platform::ShownColours{14, 1, false}));
}

// The records of the record file `path` along key 0.
std::vector<std::string> recordsOf(const std::string& path) {
  recordmanager::Status status = recordmanager::kOk;
  auto file = recordmanager::openRecordFile(path, status);
  std::vector<std::string> records;
  if (!file) return {"cannot open, status " + std::to_string(status)};
  std::string_view record, key;
  for (status = file->getGreaterOrEqual(0, "", record, key); status == recordmanager::kOk;
       status = file->getNext(record, key)) {
    records.emplace_back(record);
  }
  if (status != recordmanager::kEndOfFile) records.push_back("status " + std::to_string(status));
  return records;
}

// The records of a version's record file `name`.
std::vector<std::string> recordsOfVersion(Contents contents, std::string_view name) {
  const std::string path = "version-" + std::string(name);
  std::filesystem::remove(path);
  { std::ofstream(path, std::ios::binary) << contents(name); }
  std::vector<std::string> records = recordsOf(path);
  std::filesystem::remove(path);
  return records;
}

// The suite's records are in two tables on the test server, PORT.DAT and
// HISTORY.DAT the files that name them; the tables hold the old records.
class TableBackupRestoreTest : public BackupRestoreTest {
 protected:
  void SetUp() override {
    for (std::string name : {"PORT.DAT", "HISTORY.DAT"}) {
      std::filesystem::remove(name);
      recordmanager::testing::makeEmptyRecordFile(recordmanager::testing::Engine::kPostgres, name);
      if (HasFatalFailure() || IsSkipped()) return;
      recordmanager::testing::writeRecords(name,
                                           name == "PORT.DAT" ? positionsLayout() : historyLayout(),
                                           recordsOfVersion(old, name));
      tableFiles[name] = m.dir.readFile(name);
    }
  }
  // The tables hold `contents`' records, the files that name them as they
  // were, CONFIG.DAT is `contents`' and nothing of a restore is left.
  void expectSuite(Contents contents) {
    for (std::string name : {"PORT.DAT", "HISTORY.DAT"}) {
      EXPECT_EQ(recordsOf(name), recordsOfVersion(contents, name)) << name;
      EXPECT_EQ(m.dir.readFile(name), tableFiles[name]) << name;
    }
    EXPECT_TRUE(m.dir.readFile("CONFIG.DAT") == contents("CONFIG.DAT"));
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.ends_with(".$$$") || name == suite::kRestoreSetFile) << name;
    }
  }
  std::map<std::string, std::string> tableFiles;
};

TEST_F(TableBackupRestoreTest, BackupHoldsTheTablesAsRecordFilesAndRestoreRefillsThem) {
  std::filesystem::create_directory(floppy);
  run({"b", kEnterKey, " "});
  EXPECT_TRUE(log.saw("3 data files backed up to A:\\ and verified")) << log.all();
  EXPECT_TRUE(m.dir.readFile("floppy/CONFIG.DAT") == old("CONFIG.DAT"));
  for (std::string name : {"PORT.DAT", "HISTORY.DAT"}) {
    EXPECT_TRUE(m.dir.readFile("floppy/" + name).starts_with("SQLite format 3")) << name;
    EXPECT_EQ(recordsOf("floppy/" + name), recordsOfVersion(old, name)) << name;
  }

  fillFloppy(fresh);
  run({"r", kEnterKey, "y", " "});
  EXPECT_TRUE(log.saw("3 data files restored from A:\\ and verified")) << log.all();
  expectSuite(fresh);

  // What the tables held before the restore comes back from a backup of them.
  std::filesystem::remove_all(floppy);
  fillFloppy(old);
  run({"r", kEnterKey, "y", " "});
  expectSuite(old);
}

// A file that names a table not yet on the server: the restore makes the
// table, with the indexes a reader's key orders need.
TEST_F(TableBackupRestoreTest, ARestoreMakesATableThatIsNotThereWithItsIndexes) {
  std::string problem;
  bool installed = true;
  ASSERT_TRUE(recordmanager::postgres::testing::pointAtNewTable("HISTORY.DAT", problem, installed))
      << problem;
  tableFiles["HISTORY.DAT"] = m.dir.readFile("HISTORY.DAT");
  fillFloppy(fresh);
  run({"r", kEnterKey, "y", " "});
  EXPECT_TRUE(log.saw("3 data files restored from A:\\ and verified")) << log.all();
  expectSuite(fresh);

  namespace pg = recordmanager::postgres;
  pg::PointerFile pointer;
  ASSERT_TRUE(pg::parsePointerFile(tableFiles["HISTORY.DAT"], pointer, problem)) << problem;
  pg::Connection connection = pg::connect(pointer, problem);
  ASSERT_TRUE(connection) << problem;
  const char* values[] = {pointer.table.c_str()};
  pg::Result indexes(PQexecParams(connection.get(),
                                  "SELECT count(*) FROM pg_index WHERE indisunique AND indrelid = "
                                  "to_regclass(quote_ident($1))",
                                  1, nullptr, values, nullptr, nullptr, 0));
  ASSERT_EQ(PQresultStatus(indexes.get()), PGRES_TUPLES_OK);
  EXPECT_EQ(std::stoul(PQgetvalue(indexes.get(), 0, 0)),
            recordmanager::storedKeys(historyLayout()).size());
}

TEST_F(TableBackupRestoreTest, ARestoreThatFailsForEitherTableChangesNeither) {
  const std::string history = tableFiles["HISTORY.DAT"];
  const std::string table = history.substr(history.find("table=") + 6);
  struct Case {
    std::string historyFile;  // the text of HISTORY.DAT during the restore
    std::string message;
  };
  for (const Case& c : {
           // The last table holds other records: the first one, refilled
           // in the same transaction, is rolled back.
           Case{tableFiles["PORT.DAT"], "PositionRecord records, not HistoryRecord, in table"},
           Case{history.substr(0, history.find("table=")) + "application_name=x\ntable=" + table,
                "tables on two servers are not restored together"},
       }) {
    fillFloppy(fresh);
    m.dir.writeFile("HISTORY.DAT", c.historyFile);
    run({"R", kEnterKey, "Y", " "});
    EXPECT_TRUE(log.saw(c.message)) << c.message << "\n" << log.all();
    EXPECT_TRUE(log.saw("nothing restored")) << log.all();
    m.dir.writeFile("HISTORY.DAT", history);
    expectSuite(old);
  }
}

// A writer of a table between its first change and its commit (an
// import on another machine) holds off a backup and a restore, which
// give up after their wait; once it commits, the backup holds its records.
TEST_F(TableBackupRestoreTest, BackupAndRestoreWaitForAWriterOfTheTables) {
  std::string error;
  auto import = recordmanager::openRecordWriter("HISTORY.DAT", historyLayout(), error);
  ASSERT_TRUE(import) << error;
  const std::string added = makeRecord(historyLayout(), {"XON", "05-06-1991"});
  ASSERT_TRUE(import->add(added, error)) << error;
  const std::chrono::milliseconds wait(200);
  std::filesystem::create_directory(floppy);
  MessageLine line(m.console);
  std::string place = "A:\\";
  for (const auto& key : {kEnterKey, std::string(" ")}) m.backend.typeKey(key);
  backUpDataFiles(line, m.files, place, wait);
  EXPECT_TRUE(log.saw("Backup refused - another program is changing the data files; try later"))
      << log.all();
  EXPECT_TRUE(std::filesystem::is_empty(floppy));

  fillFloppy(fresh);
  for (const auto& key : {kEnterKey, std::string("Y"), std::string(" ")}) m.backend.typeKey(key);
  restoreDataFiles(line, m.files, m.drives, place, wait);
  EXPECT_TRUE(log.saw("Restore refused - another program is changing the data files; try later"))
      << log.all();
  expectSuite(old);

  ASSERT_TRUE(import->commit(error)) << error;
  import.reset();
  std::filesystem::remove_all(floppy);
  std::filesystem::create_directory(floppy);
  run({"b", kEnterKey, " "});
  EXPECT_TRUE(log.saw("3 data files backed up to A:\\ and verified")) << log.all();
  std::vector<std::string> expected = recordsOfVersion(old, "HISTORY.DAT");
  expected.push_back(added);
  std::vector<std::string> backedUp = recordsOf("floppy/HISTORY.DAT");
  std::sort(expected.begin(), expected.end());
  std::sort(backedUp.begin(), backedUp.end());
  EXPECT_EQ(backedUp, expected);
}

TEST_F(TableBackupRestoreTest, AServerThatCannotBeReachedIsReportedAndNothingChanges) {
  const std::string unreachable = "PFSUITE-POSTGRES 1\nhost=127.0.0.1\nport=1\ntable=gone\n";
  m.dir.writeFile("PORT.DAT", unreachable);
  m.dir.writeFile("HISTORY.DAT", unreachable);
  std::filesystem::create_directory(floppy);
  run({"b", kEnterKey, " "});
  EXPECT_TRUE(log.saw("cannot connect to table gone on host 127.0.0.1")) << log.all();
  EXPECT_TRUE(log.saw("nothing backed up")) << log.all();
  EXPECT_TRUE(std::filesystem::is_empty(floppy));

  fillFloppy(fresh);
  run({"r", kEnterKey, "y", " "});
  EXPECT_TRUE(log.saw("cannot connect to table gone on host 127.0.0.1")) << log.all();
  EXPECT_TRUE(log.saw("nothing restored")) << log.all();
  EXPECT_TRUE(m.dir.readFile("CONFIG.DAT") == old("CONFIG.DAT"));
  EXPECT_EQ(m.dir.readFile("PORT.DAT"), unreachable);
}

TEST_F(TableBackupRestoreTest, ListSaysWhereTheRecordsAre) {
  std::vector<std::string> box;
  log.then = [&] {
    if (!log.texts().back().starts_with("Press any key to return")) return;
    for (int row = 7; row <= 9; ++row) box.push_back(m.text(row, 5, 72));
  };
  run({"L", " "});
  ASSERT_EQ(box.size(), 3u) << log.all();
  EXPECT_TRUE(box[0].starts_with("  CONFIG.DAT                16 bytes  ")) << box[0];
  for (std::string line : {box[1], box[2]}) {
    EXPECT_TRUE(line.substr(15).starts_with("table records_")) << line;
    EXPECT_NE(line.find(" on host /"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace pf::filescreen
