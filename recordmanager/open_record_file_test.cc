/*
 * Checks that files of the DOS record manager open through openRecordFile and the record manager.
 * Built files of both formats dispatch and find a key. A real sample and a built 6.x file are read
 * in key order, and each file's bytes are compared before and after to show nothing was written.
 * The sample test is skipped when the sample folder is absent.
 */
#include "recordmanager/open_record_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "recordmanager/legacy/testing/legacy_file_builder.h"
#include "recordmanager/legacy/testing/samples.h"
#include "recordmanager/record_manager.h"
#include "tests/test_util.h"

// Original record files, the DOS record manager's, opened by name and served
// through the record manager like our own.
namespace pf::recordmanager {
namespace {

using legacy::Format;
using legacy::testing::LegacyFileBuilder;
using legacy::testing::readSample;
using legacy::testing::samplesDir;

// memcpy reads the 4 bytes at any alignment, in host byte order.
std::int32_t int32At(std::string_view record, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, record.data() + offset, 4);
  return v;
}

TEST(LegacyRecordFileTest, DispatchesFromOpenRecordFile) {
  pf::testing::ScopedTempDir dir;
  for (Format format : {Format::kOlder, Format::kVersion6}) {
    SCOPED_TRACE(format == Format::kOlder ? "older format" : "6.x");
    // One 8-byte record whose single key covers its first 6 bytes, so the match is "Sysop" plus
    // its NUL.
    dir.writeFile("ORIGINAL.DAT", LegacyFileBuilder(8, 512, format)
                                      .key({{0, 6, 0, 0, 0}})
                                      .record(std::string("Sysop\0-1", 8))
                                      .build());
    Status status;
    auto file = openRecordFile("ORIGINAL.DAT", status);
    ASSERT_EQ(status, kOk);
    std::string_view record, found;
    EXPECT_EQ(file->getGreaterOrEqual(0, "Sysop", record, found), kOk);
    EXPECT_EQ(found, std::string("Sysop\0", 6));
  }
  // Four zero bytes but no original header: not a record file.
  dir.writeFile("ZEROED.DAT", std::string(8192, '\0'));
  Status status;
  EXPECT_EQ(openRecordFile("ZEROED.DAT", status), nullptr);
  EXPECT_EQ(status, kNotRecordFile);
}

TEST(LegacyRecordFileTest, TheRecordManagerServesAnOriginalFileReadOnly) {
  if (samplesDir().empty()) GTEST_SKIP() << "no legacy samples";
  std::string path = samplesDir() + "/MBBSEMU.DAT";
  std::string before = readSample("MBBSEMU.DAT");
  RecordManager manager;
  // The open passes the file name followed by a space in the key buffer.
  std::string block(kPositionBlockSize, ' '), key = path + " ";
  char buffer[80];
  std::uint16_t length = sizeof buffer;
  ASSERT_EQ(manager.call(kOpen, block, buffer, length, key, 0), kOk);
  std::int32_t zero = 0;
  key.assign(reinterpret_cast<char*>(&zero), 4);
  // Key 1 from a 4-byte zero: the sample's records are 74 bytes long, with that key's value at
  // offset 34.
  ASSERT_EQ(manager.call(kGetGreaterOrEqual, block, buffer, length, key, 1), kOk);
  EXPECT_EQ(length, 74);
  EXPECT_EQ(int32At(std::string(buffer, 74), 34), 3444);
  EXPECT_EQ(int32At(key, 0), 3444);
  ASSERT_EQ(manager.call(kGetNext, block, buffer, length, key, 1), kOk);
  EXPECT_EQ(int32At(std::string(buffer, 74), 34), 7776);
  ASSERT_EQ(manager.call(kGetNext, block, buffer, length, key, 1), kOk);
  // The sample holds exactly three records at or above zero.
  EXPECT_EQ(manager.call(kGetNext, block, buffer, length, key, 1), kEndOfFile);
  // 60 bytes is less than the 74-byte record, so the read is refused.
  length = 60;
  EXPECT_EQ(manager.call(kGetGreaterOrEqual, block, buffer, length, key, 1), kDataBufferTooShort);
  EXPECT_EQ(manager.call(kClose, block, buffer, length, key, 0), kOk);
  EXPECT_EQ(readSample("MBBSEMU.DAT"), before);
}

TEST(LegacyRecordFileTest, TheRecordManagerServesABuilt6xFileReadOnly) {
  pf::testing::ScopedTempDir dir;
  LegacyFileBuilder builder(8, 512, Format::kVersion6);
  builder.key({{4, 4, 0, 1, 0}});
  // The records are inserted out of key order; -5 lies below the zero start key and must not be
  // returned.
  for (std::int32_t value : {7776, -5, 3444}) {
    std::string record = "rec";
    // record.size() is 3 here, so every record starts "rec3" and differs only in its value.
    record += static_cast<char>('0' + record.size());
    record.append(reinterpret_cast<const char*>(&value), 4);
    builder.record(record);
  }
  std::string bytes = builder.build();
  dir.writeFile("V6.DAT", bytes);
  RecordManager manager;
  std::string block(kPositionBlockSize, ' '), key = "V6.DAT ";
  char buffer[80];
  std::uint16_t length = sizeof buffer;
  ASSERT_EQ(manager.call(kOpen, block, buffer, length, key, 0), kOk);
  std::int32_t zero = 0;
  key.assign(reinterpret_cast<char*>(&zero), 4);
  std::vector<std::int32_t> values;
  for (Status s = manager.call(kGetGreaterOrEqual, block, buffer, length, key, 0); s == kOk;
       s = manager.call(kGetNext, block, buffer, length, key, 0)) {
    EXPECT_EQ(length, 8);
    values.push_back(int32At(std::string(buffer, 8), 4));
    EXPECT_EQ(int32At(key, 0), values.back());
  }
  EXPECT_EQ(values, (std::vector<std::int32_t>{3444, 7776}));  // from zero on
  EXPECT_EQ(manager.call(kClose, block, buffer, length, key, 0), kOk);
  // Equal bytes after close show the reads never changed the file.
  EXPECT_EQ(dir.readFile("V6.DAT"), bytes);
}

}  // namespace
}  // namespace pf::recordmanager
