#include "pfmain/pfmain.h"

#include <gtest/gtest.h>

#include "tests/test_util.h"

namespace pf::pfmain {
namespace {

TEST(PfmainTest, Placeholder) {}

}  // namespace
}  // namespace pf::pfmain
