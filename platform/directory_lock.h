#ifndef PF_PLATFORM_DIRECTORY_LOCK_H_
#define PF_PLATFORM_DIRECTORY_LOCK_H_

#include <string>

namespace pf::platform {

// The lock every program of the suite takes before it replaces files in a
// directory, and holds until the replacing is over: an import that renames
// its new record file into place, a restore that puts a backup's files in
// place, a backup that copies a directory's files. It is an exclusive
// flock() on the directory itself, so it is released when its descriptor
// is closed, by the program or by the system when the program dies.

// Takes the lock on the host directory `hostDirectory` into `descriptor`,
// which the caller closes to release it. With `wait` it waits as long as
// another holds it; without, it fails with EWOULDBLOCK at once. Returns 0
// or the errno of the failure, and then `descriptor` is -1.
int lockHostDirectory(const std::string& hostDirectory, bool wait, int& descriptor);

// The lock as an object: held from a successful lock()/tryLock() until
// release() or destruction.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock() { release(); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Waits for the lock; 0 or the errno of the failure.
  int lock(const std::string& hostDirectory) { return take(hostDirectory, true); }
  // Takes the lock if nobody holds it; EWOULDBLOCK when somebody does.
  int tryLock(const std::string& hostDirectory) { return take(hostDirectory, false); }
  bool held() const { return descriptor_ >= 0; }
  void release();

 private:
  int take(const std::string& hostDirectory, bool wait);

  int descriptor_ = -1;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_DIRECTORY_LOCK_H_
