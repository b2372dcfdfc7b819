#include "suite/restore_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/directory_lock.h"
#include "platform/host_file_service.h"
#include "suite/suite_files.h"
#include "tests/platform_test_util.h"

namespace pf::suite {
namespace {

constexpr char kHeaderLine[] = "PFSUITE RESTORE SET 1\n";

TEST(RestoreSetTest, ARecordReadsBackAsItsSet) {
  const std::vector<StagedFile> set{{"CONFIG~a1B2c3.$$$", "CONFIG.DAT"},
                                    {"HISTORY~zzzzz9.$$$", "HISTORY.DAT"}};
  std::vector<StagedFile> read;
  std::string problem;
  ASSERT_TRUE(parseRestoreSet(restoreSetText(set), read, problem)) << problem;
  EXPECT_EQ(read, set);
}

// A record is hostile input: only the suite's data files and staged names
// of them, in the one directory, are ever acted on.
TEST(RestoreSetTest, ARecordNamingAnythingElseIsRefusedWithItsProblem) {
  const std::string h = kHeaderLine;
  struct Case {
    std::string text;
    std::string problem;
  };
  for (const Case& c : {
           Case{"", "does not end with a line end"},
           Case{h + "CONFIG~a1B2c3.$$$ CONFIG.DAT", "does not end with a line end"},
           Case{"RESTORE\n", "line 1: not the header \"RESTORE\""},
           Case{h, "names no file"},
           Case{h + "CONFIG~a1B2c3.$$$ /etc/passwd\n",
                "line 2: not a data file of the suite: \"/etc/passwd\""},
           Case{h + "../CONFIG.DAT CONFIG.DAT\n",
                "line 2: not a staged copy of CONFIG.DAT: \"../CONFIG.DAT\""},
           Case{h + "CONFIG~a/b/c3.$$$ CONFIG.DAT\n",
                "line 2: not a staged copy of CONFIG.DAT: \"CONFIG~a/b/c3.$$$\""},
           Case{h + "PORT~a1B2c3.$$$ CONFIG.DAT\n",
                "line 2: not a staged copy of CONFIG.DAT: \"PORT~a1B2c3.$$$\""},
           Case{h + "CONFIG~a1B2c3.$$$  CONFIG.DAT\n",
                "line 2: not a data file of the suite: \" CONFIG.DAT\""},
           Case{h + "CONFIG~a1B2c3.$$$\n", "line 2: no blank between two names"},
           Case{h + "CONFIG~a1B2c3.$$$ CONFIG.DAT\nCONFIG~x1B2c3.$$$ CONFIG.DAT\n",
                "line 3: CONFIG.DAT named twice"},
           Case{h + std::string(2000, 'x') + "\n", "larger than 1024 bytes"},
       }) {
    std::vector<StagedFile> set;
    std::string problem;
    EXPECT_FALSE(parseRestoreSet(c.text, set, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

// Dies (throws) at the `killAt`-th rename of a set, as a run killed there.
struct Killed {};
class KilledFiles : public platform::FileServiceWrapper {
 public:
  KilledFiles(platform::FileService& target, int killAt)
      : FileServiceWrapper(target), killAt_(killAt) {}
  platform::ErrorNumber renameUnsynced(std::string_view from, std::string_view to) override {
    if (++renames_ == killAt_) throw Killed{};
    return target_.renameUnsynced(from, to);
  }

 private:
  int killAt_;
  int renames_ = 0;
};

// The current directory with the data files "old-NAME" and, staged beside
// them, "new-NAME" under staged names.
struct RestoreSetRecoveryTest : ::testing::Test {
  RestoreSetRecoveryTest() {
    for (auto name : kDataFiles) {
      dir.writeFile(std::string(name), "old-" + std::string(name));
      platform::FileHandle handle;
      std::string staged;
      EXPECT_EQ(files.createTemporary(name, kStagedExtension, name, handle, staged), 0);
      EXPECT_EQ(files.write(handle, "new-" + std::string(name)), 0);
      EXPECT_EQ(files.close(handle), 0);
      set.push_back({staged, std::string(name)});
    }
  }
  void expectDataFiles(std::string_view prefix) {
    for (auto name : kDataFiles) {
      EXPECT_EQ(dir.readFile(std::string(name)), std::string(prefix) + std::string(name));
    }
  }

  testing::ScopedTempDir dir;
  platform::DriveTable drives;
  platform::HostFileService files{drives};
  std::vector<StagedFile> set;
};

// A restore killed between two renames leaves a mix; the next start puts
// the rest of the set in place, says so, and leaves no record or copy.
TEST_F(RestoreSetRecoveryTest, ARestoreKilledBetweenRenamesIsFinishedAtTheNextStart) {
  ASSERT_EQ(writeRestoreSet(files, set), 0);
  KilledFiles killed(files, 2);
  std::string failed;
  EXPECT_THROW(completeRestoreSet(killed, set, failed), Killed);
  EXPECT_EQ(dir.readFile("PORT.DAT"), "old-PORT.DAT");

  const Recovery recovery = finishInterruptedRestore(files);
  EXPECT_EQ(recovery.outcome, Recovery::kFinished);
  EXPECT_EQ(recovery.message,
            "finished an interrupted restore: CONFIG.DAT, PORT.DAT, HISTORY.DAT are the backup's");
  expectDataFiles("new-");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 3u) << ::testing::PrintToString(left);
  EXPECT_EQ(finishInterruptedRestore(files).outcome, Recovery::kNone);
}

// Staged copies of a run killed before its record was written are
// unknown files to the next start: the data files stay as they were.
TEST_F(RestoreSetRecoveryTest, WithoutARecordNothingIsTouched) {
  EXPECT_EQ(finishInterruptedRestore(files).outcome, Recovery::kNone);
  expectDataFiles("old-");
  EXPECT_TRUE(dir.exists(set[0].staged));
}

// A record that was tampered with, or a staged name that became a link, is
// reported and nothing is renamed.
TEST_F(RestoreSetRecoveryTest, ABadRecordOrALinkIsReportedAndNothingDone) {
  dir.writeFile(std::string(kRestoreSetFile), std::string(kHeaderLine) + "x y\n");
  Recovery recovery = finishInterruptedRestore(files);
  EXPECT_EQ(recovery.outcome, Recovery::kBadRecord);
  EXPECT_EQ(recovery.message,
            "RESTORE.SET is not a record of a restore (line 2: not a data file of the suite: "
            "\"y\"); nothing done: the data files may mix a backup and earlier files");
  expectDataFiles("old-");
  EXPECT_TRUE(dir.exists(std::string(kRestoreSetFile)));

  ASSERT_EQ(writeRestoreSet(files, set), 0);
  std::filesystem::remove(set[1].staged);
  std::filesystem::create_symlink("/etc/passwd", set[1].staged);
  recovery = finishInterruptedRestore(files);
  EXPECT_EQ(recovery.outcome, Recovery::kFailed);
  EXPECT_EQ(recovery.message,
            "cannot finish an interrupted restore: PORT.DAT: path/file access error");
  EXPECT_EQ(dir.readFile("PORT.DAT"), "old-PORT.DAT");
  EXPECT_TRUE(dir.exists(std::string(kRestoreSetFile)));
}

}  // namespace
}  // namespace pf::suite
