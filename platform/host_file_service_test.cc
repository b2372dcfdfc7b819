#include "platform/host_file_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/test_util.h"

namespace pf::platform {
namespace {

struct HostFileServiceTest : ::testing::Test {
  testing::ScopedTempDir dir;
  DriveTable drives;
  HostFileService files{drives};
};

// The whole contents of a file, read through the service.
std::string contentsOf(FileService& files, std::string_view name) {
  std::string contents;
  EXPECT_EQ(readWholeFile(files, name, contents), kNoError) << name;
  return contents;
}

TEST_F(HostFileServiceTest, MissingFilesAndDirectoriesHaveTheirOwnNumbers) {
  FileHandle handle;
  EXPECT_EQ(files.openForReading("NONE.DAT", handle), kFileNotFound);
  EXPECT_EQ(files.openForReading("NODIR\\NONE.DAT", handle), kPathNotFound);
  EXPECT_EQ(files.create("NODIR\\NEW.PRN", handle), kPathNotFound);
  EXPECT_EQ(files.remove("NONE.DAT"), kFileNotFound);
  std::string contents;
  EXPECT_EQ(readWholeFile(files, "NONE.DAT", contents), kFileNotFound);
}

// A data file's name that leads to a directory or a FIFO is refused at once;
// opening a FIFO for reading would otherwise wait for a writer for ever.
TEST_F(HostFileServiceTest, OnlyFilesAndDevicesOpenForReading) {
  ASSERT_EQ(::mkdir("DIR.DAT", 0755), 0);
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0644), 0);
  FileHandle handle;
  EXPECT_EQ(files.openForReading("DIR.DAT", handle), kPathFileAccessError);
  EXPECT_EQ(files.openForReading("PIPE.DAT", handle), kPathFileAccessError);
  ASSERT_EQ(files.openForReading("C:\\dev\\zero", handle), kNoError);
  std::string bytes;
  EXPECT_EQ(files.read(handle, 4, bytes), kNoError);  // reads block again
  EXPECT_EQ(bytes, std::string(4, '\0'));
  // Only a regular file opens for a regular read, and never through a link.
  ASSERT_EQ(::symlink("/etc/passwd", "LINK.DAT"), 0);
  ASSERT_EQ(::symlink("DIR.DAT", "DIRLINK.DAT"), 0);
  for (const char* name : {"DIR.DAT", "PIPE.DAT", "LINK.DAT", "DIRLINK.DAT", "C:\\dev\\zero"}) {
    EXPECT_EQ(files.openRegularForReading(name, handle), kPathFileAccessError) << name;
  }
  EXPECT_EQ(files.openRegularForReading("NONE.DAT", handle), kFileNotFound);
  ASSERT_EQ(::close(::creat("PLAIN.DAT", 0644)), 0);
  ASSERT_EQ(files.openRegularForReading("PLAIN.DAT", handle), kNoError);
  EXPECT_EQ(files.close(handle), kNoError);
}

// Each open file keeps its own bytes, whichever is closed first.
TEST_F(HostFileServiceTest, WrittenBytesArriveOnceAndReadBack) {
  FileHandle first;
  FileHandle second;
  ASSERT_EQ(files.create("OUT.PRN", first), kNoError);
  ASSERT_EQ(files.create("TWO.PRN", second), kNoError);
  ASSERT_EQ(files.write(first, "line 1\r\n"), kNoError);
  ASSERT_EQ(files.write(second, "other 1\r\n"), kNoError);
  ASSERT_EQ(files.write(first, "line 2\r\n"), kNoError);
  ASSERT_EQ(files.close(first), kNoError);
  ASSERT_EQ(files.write(second, "other 2\r\n"), kNoError);
  ASSERT_EQ(files.close(second), kNoError);
  EXPECT_EQ(contentsOf(files, "OUT.PRN"), "line 1\r\nline 2\r\n");
  EXPECT_EQ(contentsOf(files, "TWO.PRN"), "other 1\r\nother 2\r\n");
  EXPECT_EQ(files.write(first, "late"), kBadFileNameOrNumber);
  EXPECT_EQ(files.close(second), kBadFileNameOrNumber);
}

// A rename replaces the target in one step and is made durable: the
// directories it changed are written out before it reports success;
// renameUnsynced leaves that to syncDirectory.
// A temporary file is always new: a file or a link planted at a name it
// could take is neither written nor followed, and it takes the mode of the
// file it is to replace.
// Starting the write-back hands what is buffered to the host at once; the
// file stays open for more, which finishing the write-back writes too.
TEST_F(HostFileServiceTest, StartingTheWriteBackWritesOutWhatIsBuffered) {
  FileHandle handle;
  ASSERT_EQ(files.create("OUT.PRN", handle), kNoError);
  ASSERT_EQ(files.write(handle, "line 1\r\n"), kNoError);
  ASSERT_EQ(files.startWriteBack(handle), kNoError);
  std::string contents;
  ASSERT_EQ(readWholeFile(files, "OUT.PRN", contents), kNoError);
  EXPECT_EQ(contents, "line 1\r\n");
  ASSERT_EQ(files.write(handle, "line 2\r\n"), kNoError);
  ASSERT_EQ(files.finishWriteBack(handle), kNoError);
  ASSERT_EQ(files.close(handle), kNoError);
  ASSERT_EQ(readWholeFile(files, "OUT.PRN", contents), kNoError);
  EXPECT_EQ(contents, "line 1\r\nline 2\r\n");
  EXPECT_EQ(files.startWriteBack(handle), kBadFileNameOrNumber);
  EXPECT_EQ(files.finishWriteBack(handle), kBadFileNameOrNumber);
}

// A sync started runs while the caller goes on; finishing waits for it,
// and syncs again what was written after it started. A file may be
// closed with its sync still running.
TEST_F(HostFileServiceTest, AStartedSyncIsFinishedLater) {
  FileHandle first, second;
  ASSERT_EQ(files.create("ONE.PRN", first), kNoError);
  ASSERT_EQ(files.create("TWO.PRN", second), kNoError);
  ASSERT_EQ(files.write(first, "one\r\n"), kNoError);
  ASSERT_EQ(files.write(second, "two\r\n"), kNoError);
  ASSERT_EQ(files.startFinishWriteBack(first), kNoError);
  ASSERT_EQ(files.startFinishWriteBack(second), kNoError);
  ASSERT_EQ(files.write(second, "more\r\n"), kNoError);
  ASSERT_EQ(files.finishWriteBack(second), kNoError);
  ASSERT_EQ(files.finishWriteBack(first), kNoError);
  ASSERT_EQ(files.startFinishWriteBack(first), kNoError);
  ASSERT_EQ(files.close(first), kNoError);
  ASSERT_EQ(files.close(second), kNoError);
  EXPECT_EQ(contentsOf(files, "ONE.PRN"), "one\r\n");
  EXPECT_EQ(contentsOf(files, "TWO.PRN"), "two\r\nmore\r\n");
  EXPECT_EQ(files.startFinishWriteBack(first), kBadFileNameOrNumber);
}

TEST_F(HostFileServiceTest, TemporaryFilesAreNewUnguessableAndKeepTheReplacedMode) {
  ASSERT_EQ(::symlink("VICTIM", "IBM.PR~"), 0);
  FileHandle existing;
  ASSERT_EQ(files.create("IBM.PRN", existing), kNoError);
  ASSERT_EQ(files.close(existing), kNoError);
  ASSERT_EQ(::chmod("IBM.PRN", 0600), 0);

  FileHandle first, second;
  std::string firstName, secondName;
  ASSERT_EQ(files.createTemporary("IBM    .PRN", "PR~", "IBM.PRN", first, firstName), kNoError);
  ASSERT_EQ(files.createTemporary("IBM.PRN", "PR~", "", second, secondName), kNoError);
  EXPECT_NE(firstName, secondName);
  for (const std::string& name : {firstName, secondName}) {
    EXPECT_TRUE(name.starts_with("IBM~")) << name;
    EXPECT_TRUE(name.ends_with(".PR~")) << name;
    EXPECT_EQ(name.size(), std::string("IBM~XXXXXX.PR~").size()) << name;
  }
  ASSERT_EQ(files.write(first, "data"), kNoError);
  ASSERT_EQ(files.flush(first), kNoError);
  ASSERT_EQ(files.close(first), kNoError);
  ASSERT_EQ(files.close(second), kNoError);
  std::string contents;
  ASSERT_EQ(readWholeFile(files, firstName, contents), kNoError);
  EXPECT_EQ(contents, "data");
  EXPECT_NE(::access("VICTIM", F_OK), 0);  // the planted link was not followed

  struct stat info;
  ASSERT_EQ(::stat(firstName.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  FileHandle handle;
  std::string name;
  EXPECT_EQ(files.createTemporary("NODIR\\IBM.PRN", "PR~", "", handle, name), kPathNotFound);
}

TEST_F(HostFileServiceTest, RenameReplacesTheTarget) {
  dir.writeFile("NEW.TMP", "new");
  dir.writeFile("OLD.PRN", "old");
  ASSERT_EQ(files.rename("NEW.TMP", "OLD.PRN"), kNoError);
  EXPECT_EQ(dir.readFile("OLD.PRN"), "new");
  EXPECT_FALSE(dir.exists("NEW.TMP"));
  ASSERT_EQ(::mkdir((dir.path() + "/SUB").c_str(), 0755), 0);
  EXPECT_EQ(files.rename("OLD.PRN", "SUB\\MOVED.PRN"), kNoError);
  EXPECT_EQ(dir.readFile("SUB/MOVED.PRN"), "new");
  EXPECT_EQ(files.rename("NONE.TMP", "X.PRN"), kFileNotFound);
  EXPECT_EQ(files.rename("SUB\\MOVED.PRN", "NODIR\\X.PRN"), kPathNotFound);
  // The same without the sync, which a separate call does.
  EXPECT_EQ(files.renameUnsynced("SUB\\MOVED.PRN", "BACK.PRN"), kNoError);
  EXPECT_EQ(dir.readFile("BACK.PRN"), "new");
  EXPECT_EQ(files.renameUnsynced("NONE.TMP", "X.PRN"), kFileNotFound);
  EXPECT_EQ(files.syncDirectory("SUB\\"), kNoError);
  EXPECT_EQ(files.syncDirectory("NODIR\\"), kPathNotFound);
}

// A write that fails leaves its bytes unwritten, so performing it again
// (as the error trap does) writes them exactly once.
TEST_F(HostFileServiceTest, AFailedWriteRetriedWritesItsBytesOnce) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  FileHandle handle;
  ASSERT_EQ(files.create("C:\\dev\\full", handle), kNoError);
  const std::string block(300 * 1024, 'x');
  ASSERT_EQ(files.write(handle, block), kNoError);  // buffered
  EXPECT_EQ(files.write(handle, "more"), kDiskFull);
  EXPECT_EQ(files.write(handle, "more"), kDiskFull);
  EXPECT_EQ(files.close(handle), kDiskFull);  // still open: the close can be retried
}

}  // namespace
}  // namespace pf::platform
