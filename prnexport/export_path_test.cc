/*
 * Checks path joining and the file-name test on seven-character, blank-padded symbols.
 */
#include "prnexport/export_path.h"

#include <gtest/gtest.h>

namespace pf::prnexport {
namespace {

TEST(ExportPathTest, JoinsDriveDirectoryAndEntry) {
  Configuration configuration;
  configuration.items[3] = "C";
  configuration.items[4] = "\\CHARTS";
  std::string path;
  exportPath(configuration, "IBM    ", path);
  EXPECT_EQ(path, "C:\\CHARTS\\IBM.PRN");
  // An empty directory still gets one separator: "C" + ":" + "" + "\" + "IBM" + ".PRN".
  configuration.items[4] = "";
  exportPath(configuration, "IBM    ", path);
  EXPECT_EQ(path, "C:\\IBM.PRN");
}

TEST(ExportPathTest, RefusesSymbolsThatCannotNameAFile) {
  for (const char* good : {"IBM    ", "BRK.A  ", "A B    ", "X      ", "1234567"}) {
    EXPECT_TRUE(symbolNamesFile(good)) << good;
  }
  // These are refused: separators, a colon, wildcards, a quote, angle brackets, a bar, a tab, all
  // dots and all blanks.
  for (const char* bad : {"..     ", ".      ", "       ", "A\\B    ", "../X   ", "C:X    ",
                          "A*     ", "A?     ", "A\"B    ", "<A>    ", "A|B    ", "A\tB    "}) {
    EXPECT_FALSE(symbolNamesFile(bad)) << bad;
  }
}

}  // namespace
}  // namespace pf::prnexport
