#include "platform/directory_lock.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>

#include "platform/signal_blocker.h"
#include "tests/platform_test_util.h"

namespace pf::platform {
namespace {

// Two takers of one directory's lock exclude each other whatever path
// names it, and the lock is free again once its holder lets it go.
TEST(DirectoryLockTest, OneHolderAtATimeUntilReleased) {
  testing::ScopedTempDir dir;
  DirectoryLock first, second;
  ASSERT_EQ(first.lock("."), 0);
  EXPECT_EQ(second.tryLock(dir.path()), EWOULDBLOCK);
  EXPECT_FALSE(second.held());
  int descriptor = -1;
  EXPECT_EQ(lockHostDirectory(dir.path() + "/.", false, descriptor), EWOULDBLOCK);
  EXPECT_EQ(descriptor, -1);
  first.release();
  EXPECT_EQ(second.tryLock(dir.path()), 0);
  EXPECT_TRUE(second.held());
  EXPECT_EQ(first.tryLock(dir.path() + "/missing"), ENOENT);
}

// A terminating signal sent while the blocker lives waits, and acts once
// the blocker is gone.
TEST(SignalBlockerTest, HoldsEndingSignalsUntilItIsGone) {
  static volatile sig_atomic_t arrived = 0;
  struct sigaction action {
  }, previous{};
  action.sa_handler = [](int) { arrived = 1; };
  ASSERT_EQ(sigaction(SIGHUP, &action, &previous), 0);
  {
    SignalBlocker blocker;
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_EQ(arrived, 0);
  }
  EXPECT_EQ(arrived, 1);
  sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
}  // namespace pf::platform
