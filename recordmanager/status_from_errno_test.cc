#include "recordmanager/status_from_errno.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/sqlite_record_file.h"
#include "tests/test_util.h"

namespace pf::recordmanager {
namespace {

// Whatever kind of record file a name was meant for, a name that leads
// nowhere gets the same status.
TEST(StatusFromErrnoTest, EveryOpenAnswersAMissingNameAlike) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("PLAIN.TXT", "not a directory");
  struct Case {
    const char* path;
    Status status;
  } cases[] = {
      {"NONE.DAT", kFileNotFound},
      {"NODIR/NONE.DAT", kDirectoryError},
      {"PLAIN.TXT/NONE.DAT", kDirectoryError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    struct stat info;
    ASSERT_NE(::stat(c.path, &info), 0);
    EXPECT_EQ(statusFromErrno(errno, c.path), c.status);
    Status status = kOk;
    EXPECT_EQ(openRecordFile(c.path, status), nullptr);
    EXPECT_EQ(status, c.status);
    status = kOk;
    EXPECT_EQ(SqliteRecordFile::open(c.path, status), nullptr);
    EXPECT_EQ(status, c.status);
    status = kOk;
    EXPECT_EQ(legacy::openLegacyRecordFile(c.path, status), nullptr);
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(statusFromErrno(EACCES, "NONE.DAT"), kIoError);
  EXPECT_EQ(statusFromErrno(0, "NONE.DAT"), kIoError);
}

}  // namespace
}  // namespace pf::recordmanager
