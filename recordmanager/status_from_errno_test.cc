/*
 * Checks that statusFromErrno and all three opens (openRecordFile, SqliteRecordFile::open and
 * openLegacyRecordFile) give the same Status for a name that leads nowhere and for a record file
 * that may not be read. The second test covers both a SQLite record file and one built by
 * LegacyFileBuilder.
 */
#include "recordmanager/status_from_errno.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/legacy/testing/legacy_file_builder.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/sqlite_record_file.h"
#include "recordmanager/test_records.h"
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
    // The assertion makes sure stat failed, so errno holds a real host error for the next line.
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
  // For any error other than ENOENT, statusFromErrno does not look at the path.
  EXPECT_EQ(statusFromErrno(EACCES, "NONE.DAT"), kPermissionError);
  EXPECT_EQ(statusFromErrno(EPERM, "NONE.DAT"), kPermissionError);
  EXPECT_EQ(statusFromErrno(EIO, "NONE.DAT"), kIoError);
  // An error of 0 means the host gave no errno, which falls to kIoError.
  EXPECT_EQ(statusFromErrno(0, "NONE.DAT"), kIoError);
}

// A record file, ours or an original, that the user may not read is
// neither missing nor damaged: every open says so alike.
TEST(StatusFromErrnoTest, EveryOpenAnswersAFileThatMayNotBeReadAlike) {
  pf::testing::ScopedTempDir dir;
  testing::writeRecords("OURS.DAT", positionsLayout(),
                        {testing::makeRecord(positionsLayout(), {"IBM", "S"})});
  dir.writeFile("ORIGINAL.DAT", legacy::testing::LegacyFileBuilder(8)
                                    .key({{0, 6, 0, 0, 0}})
                                    .record(std::string("Sysop\0-1", 8))
                                    .build());
  for (const char* path : {"OURS.DAT", "ORIGINAL.DAT"}) {
    SCOPED_TRACE(path);
    // Mode 0 takes every permission from the file, so the open itself must fail rather than some
    // later read.
    ASSERT_EQ(::chmod(path, 0), 0);
    pf::testing::PermissionsEnforced enforced;
    Status status = kOk;
    EXPECT_EQ(openRecordFile(path, status), nullptr);
    EXPECT_EQ(status, kPermissionError);
    status = kOk;
    std::string problem;
    EXPECT_EQ(SqliteRecordFile::open(path, status, &problem), nullptr);
    EXPECT_EQ(status, kPermissionError);
    // The SQLite open also passes the host's message into the problem text.
    EXPECT_NE(problem.find("Permission denied"), std::string::npos) << problem;
    status = kOk;
    EXPECT_EQ(legacy::openLegacyRecordFile(path, status), nullptr);
    EXPECT_EQ(status, kPermissionError);
  }
}

}  // namespace
}  // namespace pf::recordmanager
