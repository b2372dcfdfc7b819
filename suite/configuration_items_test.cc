#include "suite/configuration_items.h"

#include <gtest/gtest.h>

namespace pf::suite {
namespace {

// The checks a restore makes of a backup's CONFIG.DAT: five items by the
// programs' rules, or the problem named.
TEST(ConfigurationItemsTest, ReadsFiveItemsOrNamesTheProblem) {
  struct Case {
    std::string text;
    std::string problem;  // empty: read
  };
  for (const Case& c :
       {Case{"1,2,3,C,\\PRN\r\n", ""}, Case{" a , \"b, c\" \r4\n5\r\nD\x1a junk", ""},
        Case{"1,2,3,C", "only 4 of 5 items"}, Case{"", "only 0 of 5 items"},
        Case{std::string(5000, '\x01'), "line 1 item 1: too long"},
        Case{"1\n2\n" + std::string(4097, 'x') + ",4,5", "line 3 item 3: too long"}}) {
    std::array<std::string, kConfigurationItems> items;
    std::string problem;
    EXPECT_EQ(readConfigurationItems(c.text, items, problem), c.problem.empty()) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
  std::array<std::string, kConfigurationItems> items;
  std::string problem;
  ASSERT_TRUE(readConfigurationItems(" a , \"b, c\" \r4\n5\r\nD", items, problem));
  EXPECT_EQ(items, (std::array<std::string, 5>{"a", "b, c", "4", "5", "D"}));
}

}  // namespace
}  // namespace pf::suite
