/*
 * Takes the suite's directory lock with open and flock, retrying a flock that a signal interrupts,
 * and closes the descriptor when the lock is not taken.
 */
#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace pf::platform {

int lockHostDirectory(const std::string& hostDirectory, bool wait, int& descriptor) {
  descriptor = ::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int operation = wait ? LOCK_EX : LOCK_EX | LOCK_NB;
  int rc;
  while ((rc = ::flock(descriptor, operation)) != 0 && errno == EINTR) {
  }
  if (rc == 0) return 0;
  const int failure = errno;
  ::close(descriptor);
  descriptor = -1;
  return failure;
}

void DirectoryLock::release() {
  if (descriptor_ >= 0) ::close(descriptor_);  // releases the lock
  descriptor_ = -1;
}

int DirectoryLock::take(const std::string& hostDirectory, bool wait) {
  // Any lock already held is released first, so one object holds at most one directory; after a
  // failed take it holds none.
  release();
  return lockHostDirectory(hostDirectory, wait, descriptor_);
}

}  // namespace pf::platform
