#include "filescreen/backup_restore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filescreen/file_screen.h"
#include "filescreen/file_transfer.h"
#include "filescreen/suite_file_names.h"
#include "filescreen/test_run.h"

namespace pf::filescreen {
namespace {

using platform::ErrorNumber;
using platform::FileHandle;

const std::string kEnterKey = "\r";
const std::string kEscKey = "\x1b";

// The file service with one fault: the `failAt`-th call of `operation`
// fails with `error`, or for kCorrupt writes its bytes changed.
class FaultyFiles : public platform::FileServiceWrapper {
 public:
  enum Operation { kCreate, kWrite, kCorrupt, kRename };
  FaultyFiles(platform::FileService& target, Operation operation, int failAt, ErrorNumber error)
      : FileServiceWrapper(target), operation_(operation), failAt_(failAt), error_(error) {}

  ErrorNumber create(std::string_view path, FileHandle& handle) override {
    return strikes(kCreate) ? error_ : target_.create(path, handle);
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

 private:
  bool strikes(Operation operation) { return operation == operation_ && ++calls_ == failAt_; }

  Operation operation_;
  int failAt_;
  ErrorNumber error_;
  int calls_ = 0;
};

// The current directory holds the data files ("old-..."); A: is the
// directory "floppy" there.
class BackupRestoreTest : public ::testing::Test {
 protected:
  BackupRestoreTest() : dos(m.drives), log(m) {
    m.dir.writeFile(kScreenFile, dottedScreenImage());
    for (auto name : kDataFiles) m.dir.writeFile(std::string(name), old(name));
    floppy = m.dir.path() + "/floppy";
    m.drives.mount('A', floppy);
  }
  static std::string old(std::string_view name) { return "old-" + std::string(name); }
  static std::string fresh(std::string_view name) { return "new-" + std::string(name); }

  void fillFloppy(std::string (*contents)(std::string_view)) {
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
  // Each data file in `directory` ("" or "floppy/") and no temporary left.
  void expectDataFiles(const std::string& directory,
                       std::initializer_list<std::string (*)(std::string_view)> contents) {
    auto content = contents.begin();
    for (auto name : kDataFiles) {
      EXPECT_EQ(m.dir.readFile(directory + std::string(name)), (*content++)(name)) << name;
      EXPECT_FALSE(m.dir.exists(directory + temporaryName(name))) << name;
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
  using Contents = std::string (*)(std::string_view);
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
                             "HISTORY.DAT: copy did not verify - nothing changed"},
                        Case{"second replacement refused",
                             FaultyFiles::kRename,
                             2,
                             platform::kPermissionDenied,
                             {fresh, old, old},
                             "PORT.DAT: permission denied - 1 of 3 files replaced"}}) {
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

TEST_F(BackupRestoreTest, ListShowsEachSuiteFileAndTheFreeSpaceInTheBox) {
  std::vector<std::string> box;  // rows 7-13 while the list is shown
  log.then = [&] {
    if (!log.texts().back().starts_with("Press any key to return")) return;
    for (int row = 7; row <= 13; ++row) box.push_back(m.text(row, 5, 72));
  };
  run({"L", " "});
  ASSERT_EQ(box.size(), 7u) << log.all();
  EXPECT_TRUE(box[0].starts_with("  CONFIG.DAT                14 bytes  ")) << box[0];
  EXPECT_TRUE(box[3].starts_with("  STOCK11.SCR  not found  ")) << box[3];
  EXPECT_TRUE(box[4].starts_with("  KVRFILES.SCR           4,007 bytes  ")) << box[4];
  EXPECT_TRUE(box[6].starts_with("  Free space on the drive: ")) << box[6];
  // Back at the operations, the menu is shown again.
  EXPECT_TRUE(m.text(7, 7, 70).starts_with("L     List the suite's files")) << m.text(7, 7, 70);
  EXPECT_EQ(m.display.shown(7, 7), (platform::ShownColours{14, 1, false}));
}

}  // namespace
}  // namespace pf::filescreen
