// Damaged and foreign files: each is refused with a status and a message
// naming the problem, and no file makes the reader crash, read outside the
// file or loop.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/legacy/testing/samples.h"

namespace pf::recordmanager::legacy {
namespace {

void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

struct DamageCase {
  const char* what;
  const char* sample;
  std::function<void(std::string&)> damage;
  Status status;
  const char* problem;  // a part of the message
};

TEST(LegacyDamageTest, DamagedCopiesAreRefusedWithTheirProblem) {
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
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = testing::readSample(c.sample);
    c.damage(bytes);
    Status status = kOk;
    std::string problem;
    EXPECT_EQ(openLegacyBytes(bytes, status, &problem), nullptr);
    EXPECT_EQ(status, c.status);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(LegacyDamageTest, ADeletedRecordOnTheChainIsLeftOut) {
  std::string bytes = testing::readSample("MBBSEMU.DAT");
  if (bytes.empty()) GTEST_SKIP() << "no legacy samples";
  // Delete the second record: the chain starts at its slot and ends there.
  put16(bytes, 0x10, 0), put16(bytes, 0x12, 0x0A60);
  put16(bytes, 0xA60, 0xFFFF), put16(bytes, 0xA62, 0xFFFF);
  put16(bytes, 0x1C, 3);
  Status status;
  std::string problem;
  auto file = openLegacyBytes(bytes, status, &problem);
  ASSERT_EQ(status, kOk) << problem;
  EXPECT_EQ(file->recordCount(), 3u);
}

// Reads every key of `bytes` to the end, if it opens at all; the number of
// records read, bounded by what a file of this size can hold.
std::size_t openAndReadAll(const std::string& bytes) {
  Status status;
  auto file = openLegacyBytes(bytes, status);
  if (!file) return 0;
  std::size_t read = 0;
  std::string record, key;
  for (int k = 0; k < file->keyCount(); ++k) {
    for (Status s = file->getFirst(k, record, key); s == kOk; s = file->getNext(record, key)) {
      if (++read > bytes.size()) return read;  // a loop: fail below
    }
  }
  return read;
}

TEST(LegacyDamageTest, FlippedBytesNeverCrashOrLoop) {
  if (testing::samplesDir().empty()) GTEST_SKIP() << "no legacy samples";
  std::mt19937 random(6);
  auto start = std::chrono::steady_clock::now();
  for (const char* sample : {"MBBSEMU.DAT", "GALTELA.DAT", "VARIABLE.DAT"}) {
    const std::string original = testing::readSample(sample);
    // Most of what matters sits in the first pages: control records,
    // tables and the first data pages.
    std::uniform_int_distribution<std::size_t> where(
        0, std::min<std::size_t>(original.size(), 0xD000) - 1);
    std::uniform_int_distribution<int> value(0, 255), count(1, 4);
    for (int round = 0; round < 300; ++round) {
      std::string bytes = original;
      for (int n = count(random); n > 0; --n)
        bytes[where(random)] = static_cast<char>(value(random));
      if (round % 10 == 0) bytes.resize(where(random));
      EXPECT_LE(openAndReadAll(bytes), bytes.size()) << sample << " round " << round;
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace pf::recordmanager::legacy
