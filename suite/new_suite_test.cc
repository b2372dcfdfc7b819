#include "suite/new_suite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recordmanager/test_records.h"
#include "suite/suite_files.h"
#include "tests/platform_test_util.h"

namespace pf::suite {
namespace {

// What configurationText writes, the programs read back item for item;
// what they could not read back is refused.
TEST(NewSuiteTest, ConfigurationTextReadsBackAsWrittenOrIsRefused) {
  const ConfigurationItems tricky{"Ann's, and Bob's", " padded ", "", "C", "\\HOME\\ANN\\CHARTS"};
  ConfigurationItems read;
  std::string problem;
  ASSERT_TRUE(readConfigurationItems(configurationText(tricky), read, problem)) << problem;
  EXPECT_EQ(read, tricky);

  for (const std::string& bad : {std::string("say \"hi\""), std::string("two\r\nlines"),
                                 std::string("end\x1a"), std::string(kMostItemCharacters + 1, 'x')})
    EXPECT_EQ(configurationText({"1", "2", "3", "C", bad}), "") << bad.substr(0, 20);
}

// A new suite's files are made where missing and never put in place of
// anything: a file, or a link even to nothing, is left as it is.
TEST(NewSuiteTest, MakesWhatIsMissingAndReplacesNothing) {
  testing::ScopedTempDir screens;
  for (std::string_view name : kScreenImages) screens.writeFile(std::string(name), "image");
  testing::ScopedTempDir suite;
  EXPECT_EQ(suiteFileIn(suite.path()), "");
  suite.writeFile("STOCK11.SCR", "mine");
  ASSERT_EQ(::symlink("nowhere", (suite.path() + "/PFMENU.SCR").c_str()), 0);

  std::string warnings;
  copyMissingScreenImages(screens.path(), suite.path(), warnings);
  EXPECT_EQ(warnings, "");
  EXPECT_EQ(suite.readFile("STOCK11.SCR"), "mine");
  EXPECT_EQ(suite.readFile("KVRFILES.SCR"), "image");
  struct stat info;
  ASSERT_EQ(::lstat((suite.path() + "/PFMENU.SCR").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_NE(suiteFileIn(suite.path()).find("already exists"), std::string::npos);

  std::string error;
  const std::string history = suite.path() + "/HISTORY.DAT";
  ASSERT_TRUE(createRecordFile(history, recordmanager::historyLayout(), {}, error)) << error;
  EXPECT_EQ(recordmanager::testing::storedRecordCount(history), 0);
  EXPECT_FALSE(createRecordFile(history, recordmanager::historyLayout(), {}, error));

  testing::ScopedTempDir empty;
  copyMissingScreenImages(empty.path(), suite.path() + "/elsewhere", warnings);
  EXPECT_NE(warnings.find("not copied"), std::string::npos);
}

// CONFIG.DAT is replaced whole and keeps its mode; an item that cannot be
// written leaves the file as it was.
TEST(NewSuiteTest, WritesConfigurationInPlaceKeepingItsMode) {
  testing::ScopedTempDir suite;
  suite.writeFile("CONFIG.DAT", "old");
  ASSERT_EQ(::chmod((suite.path() + "/CONFIG.DAT").c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(writeConfiguration(suite.path(), newSuiteItems("MINE", "/home/ann/charts"), error))
      << error;
  EXPECT_EQ(suite.readFile("CONFIG.DAT"), "MINE\r\nUSER\r\n1.0\r\nC\r\n/home/ann/charts\r\n");
  struct stat info;
  ASSERT_EQ(::stat((suite.path() + "/CONFIG.DAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  EXPECT_FALSE(writeConfiguration(suite.path(), {"a\"b", "", "", "C", ""}, error));
  EXPECT_NE(error.find("CONFIG.DAT"), std::string::npos);
  EXPECT_EQ(suite.readFile("CONFIG.DAT"), "MINE\r\nUSER\r\n1.0\r\nC\r\n/home/ann/charts\r\n");
}

}  // namespace
}  // namespace pf::suite
