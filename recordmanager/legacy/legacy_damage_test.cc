// Damaged and foreign files: each is refused with a status and a message
// naming the problem, and no file makes the reader crash, read outside the
// file or loop.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/legacy/testing/legacy_file_builder.h"
#include "recordmanager/legacy/testing/samples.h"

namespace pf::recordmanager::legacy {
namespace {

// Writes v with its low byte first, at `at` and `at + 1`.
void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// Writes the high 16-bit half at `at` and the low half at `at + 2`, each with its low byte first,
// so 0x00010002 becomes 01 00 02 00.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
  put16(s, at, v >> 16), put16(s, at + 2, v & 0xFFFF);
}

// One damage applied to a copy of a sample file, together with the status and the part of the
// message that the open must report.
struct DamageCase {
  const char* what;
  const char* sample;
  std::function<void(std::string&)> damage;
  Status status;
  const char* problem;  // a part of the message
};

using testing::LegacyFileBuilder;
using testing::SegmentDescriptorFields;

// A 6.x file of three 6-byte records on one data page, 512-byte pages:
// control records on pages 0 and 1 (1 active), tables on 2 and 3 (3
// active), the data page (logical 1) on 4 and a stale copy of it on 5.
// The file `bytes` does not open, with `status` and a problem naming
// `problem`.
void expectRefused(const std::string& bytes, Status expected, const char* problem) {
  // status starts as kOk, so the check below shows that the failed open set it.
  Status status = kOk;
  std::string said;
  EXPECT_EQ(openLegacyBytes(bytes, status, &said), nullptr);
  EXPECT_EQ(status, expected);
  EXPECT_NE(said.find(problem), std::string::npos) << said;
}

// Record length 6, 512-byte pages, and one 4-byte key at offset 0 with flag 1 (duplicates). Two of
// the three records share bbbb, so the key holds one duplicate run.
std::string builtVersion6() {
  LegacyFileBuilder builder(6, 512, Format::kVersion6);
  builder.key({{0, 4, 1, 0, 0}});
  for (const char* r : {"bbbb-1", "aaaa-2", "bbbb-3"}) builder.record(r);
  return builder.build();
}

// The same records and key in the older format.
std::string builtOlder() {
  LegacyFileBuilder builder(6);
  builder.key({{0, 4, 1, 0, 0}});
  for (const char* r : {"bbbb-1", "aaaa-2", "bbbb-3"}) builder.record(r);
  return builder.build();
}

// Like DamageCase, except that the file is built rather than read from a sample.
struct BuiltDamage {
  const char* what;
  std::function<std::string()> build;
  std::function<void(std::string&)> damage;
  Status status;
  const char* problem;  // a part of the message
};

TEST(LegacyDamageTest, DamagedBuiltFilesAreRefusedWithTheirProblem) {
  // kFcr is the active control record on page 1, and kTable is logical page 1's entry in the
  // active table on page 3. That entry holds physical page 4 in put32 layout. Setting its first
  // byte to 0x7F gives 0x7F0004, the 8323076 in the message; setting byte 2 to 2 points it at a
  // table page instead.
  constexpr std::size_t kFcr = 512, kTable = 3 * 512 + 8;
  // 25 segments, one more than a key may have.
  std::vector<SegmentDescriptorFields> wholeRecord25(25, SegmentDescriptorFields{0, 8, 0, 0, 0});
  const BuiltDamage cases[] = {
      {"6.x truncated", builtVersion6, [](std::string& f) { f.resize(4 * 512); }, kIoError,
       "logical page 1 refers to physical page 4, outside the file"},
      {"6.x record count raised", builtVersion6, [](std::string& f) { put16(f, kFcr + 0x1C, 4); },
       kIoError, "hold 3 records where the control record counts 4"},
      {"6.x stale control record made active", builtVersion6,
       [](std::string& f) { put16(f, 4, 9); }, kIoError, "control record counts 10"},
      {"6.x table entry out of range", builtVersion6, [](std::string& f) { f[kTable] = 0x7F; },
       kIoError, "logical page 1 refers to physical page 8323076, outside the file"},
      {"6.x table entry to another page", builtVersion6, [](std::string& f) { f[kTable + 2] = 2; },
       kIoError, "which is not that data page"},
      {"6.x tables missing", builtVersion6, [](std::string& f) { f[1024] = 'X'; }, kIoError,
       "page allocation table 0"},
      {"6.x version 7", builtVersion6, [](std::string& f) { put16(f, kFcr + 0x4A, 0x0700); },
       kNotRecordFile, "7.0 and later"},
      {"6.x numbered sequence on a data page", builtVersion6,
       [](std::string& f) {
         // Gives this segment both the collating-sequence and case-insensitive flag bits, so it
         // names a numbered sequence, and names logical page 1, which is the data page.
         std::size_t segment = kFcr + 0x112;
         put16(f, segment + 0x08, 0x0521);
         f[segment + 0x1A] = 1;
       },
       kIoError, "names logical page 1 for its collating sequence, which is not"},
      {"older format truncated", builtOlder, [](std::string& f) { f.resize(512); }, kIoError,
       "truncated"},
      {"page size above 4096", builtOlder, [](std::string& f) { put16(f, 8, 8192); },
       kNotRecordFile, "page size of 8192 where an original record file has 512 to 4096"},
      {"first page zeroed", builtOlder, [](std::string& f) { f.replace(0, 512, 512, '\0'); },
       kNotRecordFile,
       "neither a record file of this suite nor an original one, or its header "
       "is damaged: its first 512 bytes are all zero"},
      {"a SQLite file with its first page zeroed", builtOlder,
       [](std::string& f) { f.assign(8192, 'x'), f.replace(0, 4096, 4096, '\0'); }, kNotRecordFile,
       "its first 512 bytes are all zero"},
      {"65,024-byte pages and a key of 2,150 whole-record segments",
       [] {
         // This file is refused for its page size before its 2,150 segments come into play.
         return LegacyFileBuilder(8, 65024)
             .key(
                 std::vector<SegmentDescriptorFields>(2150, SegmentDescriptorFields{0, 8, 0, 0, 0}))
             .record("12345678")
             .build();
       },
       [](std::string&) {}, kNotRecordFile, "page size of 65024"},
      {"more segments than the format allows",
       [&] { return LegacyFileBuilder(8, 4096).key(wholeRecord25).record("12345678").build(); },
       [](std::string&) {}, kIoError, "more than 24 segments"},
      {"key longer than 255 bytes",
       [] {
         // Two segments of 200 and 56 bytes make a 256-byte key.
         return LegacyFileBuilder(200)
             .key({{0, 200}, {0, 56}})
             .record(std::string(200, 'r'))
             .build();
       },
       [](std::string&) {}, kIoError, "key 0 is 256 bytes long; a key has at most 255"},
  };
  // Each case builds a fresh file, so damages never add up.
  for (const BuiltDamage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.build();
    c.damage(bytes);
    expectRefused(bytes, c.status, c.problem);
  }
}

// A key whose order contradicts the file opens, but reading by it gives
// status 2 with the reason; the other key stays readable.
TEST(LegacyDamageTest, EqualKeysThatBreakTheirChainsAreNotListed) {
  // A damage that leaves the file openable but breaks one key's order.
  struct ChainCase {
    const char* what;
    std::function<void(std::string&)> damage;
    int key;
    const char* problem;
  };
  // Key 0: bytes 0-3 with duplicates, its links after the record; key 1:
  // byte 5, no duplicates. Slots of 14 bytes at 518, 532 and 546.
  const ChainCase cases[] = {
      {"a second head",
       [](std::string& f) { put32(f, 546 + 6, 0xFFFFFFFF), put32(f, 518 + 10, 0xFFFFFFFF); }, 0,
       "the duplicate links of key 0 do not chain the records of its value at record 3"},
      {"a link to no slot", [](std::string& f) { put16(f, 518 + 12, 0x0300); }, 0,
       "the duplicate links of key 0 do not chain"},
      {"a value twice in a key without duplicates", [](std::string& f) { f[532 + 5] = '1'; }, 1,
       "key 1 allows no duplicates, yet records 1 and 2 have the same value"},
  };
  // Records 1 and 3 share bbbb in key 0, in slots 518 and 546. The second-head damage cuts their
  // links so that both start a chain; their ranks 0 and 0 then fail at record 3.
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    LegacyFileBuilder builder(6);
    builder.key({{0, 4, 1, 0, 0}}).key({{5, 1, 0, 0, 0}});
    for (const char* r : {"bbbb-1", "aaaa-2", "bbbb-3"}) builder.record(r);
    std::string bytes = builder.build();
    c.damage(bytes);
    Status status;
    std::string problem;
    std::string_view record, found;
    auto file = openLegacyBytes(bytes, status, &problem);
    ASSERT_NE(file, nullptr) << problem;
    // getFirst fails with kIoError and puts the reason in problem(). getNext then has no position,
    // while the other key builds its own order and reads normally.
    EXPECT_EQ(file->getFirst(c.key, record, found), kIoError);
    EXPECT_NE(file->problem().find(c.problem), std::string::npos) << file->problem();
    EXPECT_EQ(file->getNext(record, found), kInvalidPositioning);
    EXPECT_EQ(file->getFirst(1 - c.key, record, found), kOk);
  }
}

TEST(LegacyDamageTest, DamagedCopiesAreRefusedWithTheirProblem) {
  // These cases run only when a samples directory is known.
  if (testing::samplesDir().empty()) GTEST_SKIP() << "no legacy samples";
  const DamageCase cases[] = {
      {"older format truncated", "MBBSEMU.DAT", [](std::string& f) { f.resize(2560); }, kIoError,
       "truncated"},
      {"older format record count raised", "MBBSEMU.DAT", [](std::string& f) { put16(f, 0x1C, 6); },
       kIoError, "hold 5 records where the control record counts 6"},
      {"older format record count lowered", "MBBSEMU.DAT",
       [](std::string& f) { put16(f, 0x1C, 2); }, kIoError, "control record counts 2"},
      {"key segment outside the record", "MBBSEMU.DAT", [](std::string& f) { put16(f, 0x142, 72); },
       kIoError, "key 1 segment 0 (slot offset 72, length 4) lies outside the record of 74 bytes"},
      {"deleted chain loops", "MBBSEMU.DAT",
       [](std::string& f) {
         // Points the deleted-chain head at 0x10 to the slot at 0xB6E and makes that slot's link
         // name itself, so following the chain never reaches an end.
         put16(f, 0x10, 0), put16(f, 0x12, 0x0B6E);  // the free fifth slot
         put16(f, 0xB6E, 0), put16(f, 0xB70, 0x0B6E);
       },
       kIoError, "loops"},
      {"deleted chain leaves the slots", "MBBSEMU.DAT",
       [](std::string& f) { put16(f, 0x10, 0), put16(f, 0x12, 0x0B6F); }, kIoError,
       "not a record slot"},
      {"needs recovery", "MBBSEMU.DAT", [](std::string& f) { put16(f, 0x22, 0xFFFF); }, kIoError,
       "needs recovery"},
      {"compressed", "MBBSEMU.DAT", [](std::string& f) { put16(f, 0x106, 8); }, kNotRecordFile,
       "compressed"},
      {"unknown key type", "MBBSEMU.DAT", [](std::string& f) { f[0x12E + 0x1C] = 12; },
       kNotRecordFile, "data type 12"},
      {"6.x truncated", "GALTELA.DAT", [](std::string& f) { f.resize(0x1E800); }, kIoError,
       "outside the file"},
      {"6.x record count changed", "GALTELA.DAT", [](std::string& f) { put16(f, 0x101C, 74); },
       kIoError, "hold 73 records where the control record counts 74"},
      {"6.x table entry out of range", "GALTELA.DAT", [](std::string& f) { f[0x3018] = 0x7F; },
       kIoError, "logical page 5 refers to physical page 8323084, outside the file"},
      {"6.x table entry to a stale copy", "GALTELA.DAT", [](std::string& f) { f[0x302E] = 8; },
       kIoError, "logical page 10 refers to physical page 8, which is not that data page"},
      {"6.x data page swapped for a stale copy", "GALTELA.DAT",
       [](std::string& f) { f[0x301A] = 8; }, kIoError, "hold 69 records"},
      {"6.x tables missing", "GALTELA.DAT", [](std::string& f) { f[0x2000] = 'X'; }, kIoError,
       "page allocation table 0"},
      {"6.x version 7", "GALTELA.DAT", [](std::string& f) { put16(f, 0x104A, 0x0700); },
       kNotRecordFile, "7.0 and later"},
      {"not a record file", "MBBSEMU.DAT", [](std::string& f) { f = "hello, world"; },
       kNotRecordFile, "signature"},
      {"zeros only", "MBBSEMU.DAT", [](std::string& f) { f.assign(100, '\0'); }, kNotRecordFile,
       "too short"},
      {"page size not a multiple of 512", "MBBSEMU.DAT", [](std::string& f) { put16(f, 8, 1000); },
       kNotRecordFile, "header gives a page size of 1000"},
  };
  // Each case reads the sample afresh, applies one damage and expects the open to be refused.
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = testing::readSample(c.sample);
    c.damage(bytes);
    expectRefused(bytes, c.status, c.problem);
  }
}

TEST(LegacyDamageTest, ADeletedRecordOnTheChainIsLeftOut) {
  // Delete the second of three records (slots of 14 bytes from 518): the
  // chain starts at its slot and ends there.
  std::string bytes = builtOlder();
  // The deleted-chain head at 0x10 names record 2's slot at 532, and that slot's link is set to
  // all ones so the chain ends there. The put32 at 0x1A leaves 0 at 0x1A and writes 2 into the
  // record count at 0x1C.
  put32(bytes, 0x10, 532), put32(bytes, 532, 0xFFFFFFFF);
  put32(bytes, 0x1A, 2);
  Status status;
  std::string problem;
  std::string_view record, found;
  auto file = openLegacyBytes(bytes, status, &problem);
  ASSERT_EQ(status, kOk) << problem;
  // The deleted record 2 (aaaa) is neither counted nor read; records 1 and 3 follow in key order.
  EXPECT_EQ(file->recordCount(), 2u);
  ASSERT_EQ(file->getFirst(0, record, found), kOk);
  EXPECT_EQ(record, "bbbb-1");
  ASSERT_EQ(file->getNext(record, found), kOk);
  EXPECT_EQ(record, "bbbb-3");
  EXPECT_EQ(file->getNext(record, found), kEndOfFile);
}

// Reads every key of `bytes` to the end, if it opens at all; the number of
// records read, bounded by what a file of this size can hold.
std::size_t openAndReadAll(const std::string& bytes) {
  Status status;
  auto file = openLegacyBytes(bytes, status);
  if (!file) return 0;
  std::size_t read = 0;
  std::string_view record, key;
  for (int k = 0; k < file->keyCount(); ++k) {
    // Walks each key from getFirst until any status other than kOk; an end, an error or a refused
    // order all stop the walk.
    for (Status s = file->getFirst(k, record, key); s == kOk; s = file->getNext(record, key)) {
      if (++read > bytes.size()) return read;  // a loop: fail below
    }
  }
  return read;
}

TEST(LegacyDamageTest, FlippedBytesNeverCrashOrLoop) {
  // Two built files plus whichever samples are present; readSample gives empty bytes for a sample
  // that is missing.
  std::vector<std::pair<std::string, std::string>> files = {{"built older", builtOlder()},
                                                            {"built 6.x", builtVersion6()}};
  for (const char* sample : {"MBBSEMU.DAT", "GALTELA.DAT", "VARIABLE.DAT"}) {
    if (std::string bytes = testing::readSample(sample); !bytes.empty())
      files.emplace_back(sample, bytes);
  }
  // A fixed seed makes every run damage the same bytes, so a failure repeats.
  std::mt19937 random(6);
  auto start = std::chrono::steady_clock::now();
  for (const auto& [name, original] : files) {
    // Most of what matters sits in the first pages: control records,
    // tables and the first data pages.
    std::uniform_int_distribution<std::size_t> where(
        0, std::min<std::size_t>(original.size(), 0xD000) - 1);
    std::uniform_int_distribution<int> value(0, 255), count(1, 4);
    // Each file gets 300 rounds. In each, 1 to 4 random positions get random values, and every
    // tenth round also cuts the file to a random length within the same range.
    for (int round = 0; round < 300; ++round) {
      std::string bytes = original;
      for (int n = count(random); n > 0; --n)
        bytes[where(random)] = static_cast<char>(value(random));
      if (round % 10 == 0) bytes.resize(where(random));
      // A walk that yields more records than the file has bytes would mean a loop.
      EXPECT_LE(openAndReadAll(bytes), bytes.size()) << name << " round " << round;
    }
  }
  // Bounds the whole run at 20 seconds, so a damage that makes opening or reading very slow also
  // fails.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace pf::recordmanager::legacy
