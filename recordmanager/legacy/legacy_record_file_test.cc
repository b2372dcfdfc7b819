#include "recordmanager/legacy/legacy_record_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "recordmanager/legacy/testing/legacy_file_builder.h"
#include "recordmanager/legacy/testing/samples.h"

namespace pf::recordmanager::legacy {
namespace {

using testing::LegacyFileBuilder;
using testing::readSample;
using testing::SegmentDescriptorFields;

std::unique_ptr<LegacyRecordFile> openSample(const std::string& name) {
  std::string bytes = readSample(name);
  if (bytes.empty()) return nullptr;
  Status status;
  std::string problem;
  auto file = openLegacyBytes(bytes, status, &problem);
  EXPECT_EQ(status, kOk) << name << ": " << problem;
  return file;
}

#define OPEN_SAMPLE_OR_SKIP(var, name)                                    \
  auto var = openSample(name);                                            \
  if (testing::samplesDir().empty()) GTEST_SKIP() << "no legacy samples"; \
  ASSERT_NE(var, nullptr)

// Every record of key `key` in key order, from the lowest key on.
std::vector<std::string> readAll(LegacyRecordFile& file, int key) {
  std::vector<std::string> records;
  std::string_view record, found;
  for (Status s = file.getFirst(key, record, found); s == kOk; s = file.getNext(record, found)) {
    records.emplace_back(record);
  }
  return records;
}

std::int32_t int32At(std::string_view record, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, record.data() + offset, 4);
  return v;
}

std::int16_t int16At(std::string_view record, std::size_t offset) {
  std::int16_t v;
  std::memcpy(&v, record.data() + offset, 2);
  return v;
}

std::string zstringAt(std::string_view record, std::size_t offset, std::size_t length) {
  std::string s(record.substr(offset, length));
  return s.substr(0, s.find('\0'));
}

struct SampleFacts {
  const char* name;
  Format format;
  std::uint16_t version;
  std::uint32_t pageSize;
  std::size_t recordLength;
  std::size_t records;
  bool variable;
  std::vector<std::string> keys;
};

TEST(LegacySampleTest, ControlRecordAndKeyDescriptors) {
  const SampleFacts samples[] = {
      {"MBBSEMU.DAT",
       Format::kOlder,
       0x0400,
       512,
       74,
       4,
       false,
       {"2/32 zstring, duplicates", "34/4 integer, modifiable",
        "38/32 zstring, duplicates, modifiable", "70/4 autoinc"}},
      {"GALTELA.DAT",
       Format::kVersion6,
       0x0600,
       4096,
       950,
       73,
       false,
       {"0/16 zstring acs + 16/16 zstring acs", "0/16 zstring acs, duplicates",
        "16/16 zstring acs, duplicates"}},
      {"VARIABLE.DAT",
       Format::kOlder,
       0x0400,
       512,
       8,
       1024,
       true,
       {"4/2 integer, duplicates", "6/2 integer"}},
  };
  for (const SampleFacts& facts : samples) {
    SCOPED_TRACE(facts.name);
    OPEN_SAMPLE_OR_SKIP(file, facts.name);
    EXPECT_EQ(file->format(), facts.format);
    EXPECT_EQ(file->version(), facts.version);
    EXPECT_EQ(file->pageSize(), facts.pageSize);
    EXPECT_EQ(file->recordLength(), facts.recordLength);
    EXPECT_EQ(file->recordCount(), facts.records);
    EXPECT_EQ(file->variablePartLeftOut(), facts.variable);
    ASSERT_EQ(file->keyCount(), static_cast<int>(facts.keys.size()));
    for (int k = 0; k < file->keyCount(); ++k) {
      EXPECT_EQ(describeKey(file->keyDescriptor(k)), facts.keys[k]) << "key " << k;
      EXPECT_EQ(readAll(*file, k).size(), facts.records) << "key " << k;
    }
  }
}

TEST(LegacySampleTest, OlderFormatOrdersEveryKey) {
  OPEN_SAMPLE_OR_SKIP(file, "MBBSEMU.DAT");
  std::vector<std::string> byKey0 = readAll(*file, 0);
  ASSERT_EQ(byKey0.size(), 4u);
  EXPECT_EQ(byKey0[0].substr(0, 7), std::string("\0\0Sysop", 7));
  // Key 0 is "Sysop" everywhere: insertion order.
  std::vector<std::int32_t> key1Values;
  for (const auto& r : byKey0) key1Values.push_back(int32At(r, 34));
  EXPECT_EQ(key1Values, (std::vector<std::int32_t>{3444, 7776, 1052234073, -615634567}));

  key1Values.clear();
  for (const auto& r : readAll(*file, 1)) key1Values.push_back(int32At(r, 34));
  EXPECT_EQ(key1Values, (std::vector<std::int32_t>{-615634567, 3444, 7776, 1052234073}));

  std::vector<std::string> key2Values;
  for (const auto& r : readAll(*file, 2)) key2Values.push_back(zstringAt(r, 38, 32));
  EXPECT_EQ(key2Values, (std::vector<std::string>{"3444", "7776", "StringValue", "stringValue"}));

  std::vector<std::int32_t> key3Values;
  for (const auto& r : readAll(*file, 3)) key3Values.push_back(int32At(r, 70));
  EXPECT_EQ(key3Values, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(LegacySampleTest, Version6OrdersThroughItsCollatingSequence) {
  OPEN_SAMPLE_OR_SKIP(file, "GALTELA.DAT");
  EXPECT_EQ(file->collatingSequenceName(), "GALCAPS ");
  std::vector<std::string> byKey0 = readAll(*file, 0);
  ASSERT_GE(byKey0.size(), 3u);
  auto pair = [](const std::string& r) { return zstringAt(r, 0, 16) + "+" + zstringAt(r, 16, 16); };
  EXPECT_EQ(pair(byKey0[0]), "!List+DEFAULT");
  EXPECT_EQ(pair(byKey0[1]), "DEFAULT+bearhug");
  EXPECT_EQ(pair(byKey0[2]), "DEFAULT+bless");
  for (int k = 0; k < 3; ++k) {
    std::vector<std::string> records = readAll(*file, k);
    for (std::size_t i = 1; i < records.size(); ++i) {
      std::size_t offset = k == 2 ? 16 : 0, length = k == 0 ? 32 : 16;
      auto value = [&](const std::string& r) {
        return k == 0 ? upper(zstringAt(r, 0, 16)) + '\0' + upper(zstringAt(r, 16, 16))
                      : upper(zstringAt(r, offset, length));
      };
      EXPECT_LE(value(records[i - 1]), value(records[i])) << "key " << k << " at " << i;
    }
  }
  // A lower-case search value finds the upper-case key: both map alike.
  std::string_view record, found;
  std::string search("default", 7);
  ASSERT_EQ(file->getGreaterOrEqual(1, search, record, found), kOk);
  EXPECT_EQ(zstringAt(record, 0, 16), "DEFAULT");
  EXPECT_EQ(found.substr(0, 8), std::string("DEFAULT\0", 8));
}

TEST(LegacySampleTest, VariableLengthFileServesTheFixedPart) {
  OPEN_SAMPLE_OR_SKIP(file, "VARIABLE.DAT");
  EXPECT_TRUE(file->variablePartLeftOut());
  std::vector<std::string> byKey1 = readAll(*file, 1);
  ASSERT_EQ(byKey1.size(), 1024u);
  for (std::size_t i = 0; i < byKey1.size(); ++i) {
    ASSERT_EQ(byKey1[i].size(), 8u);
    if (i > 0) {
      EXPECT_LT(int16At(byKey1[i - 1], 6), int16At(byKey1[i], 6));
    }
  }
  std::vector<std::string> byKey0 = readAll(*file, 0);
  for (std::size_t i = 1; i < byKey0.size(); ++i) {
    EXPECT_LE(int16At(byKey0[i - 1], 4), int16At(byKey0[i], 4));
  }
}

TEST(LegacySampleTest, PositioningAndStatuses) {
  OPEN_SAMPLE_OR_SKIP(file, "MBBSEMU.DAT");
  std::string_view record, found;
  EXPECT_EQ(file->getNext(record, found), kInvalidPositioning);
  EXPECT_EQ(file->getGreaterOrEqual(4, "", record, found), kInvalidKeyNumber);
  EXPECT_EQ(file->getGreaterOrEqual(-1, "", record, found), kInvalidKeyNumber);
  EXPECT_EQ(file->keyLength(2), 32u);
  EXPECT_EQ(file->keyLength(4), 0u);

  // Key 1 (integer): between two values, exactly on one, past the last.
  std::int32_t between = 4000;
  ASSERT_EQ(file->getGreaterOrEqual(1, std::string_view(reinterpret_cast<char*>(&between), 4),
                                    record, found),
            kOk);
  EXPECT_EQ(int32At(record, 34), 7776);
  EXPECT_EQ(int32At(found, 0), 7776);
  ASSERT_EQ(file->getNext(record, found), kOk);
  EXPECT_EQ(int32At(record, 34), 1052234073);
  EXPECT_EQ(file->getNext(record, found), kEndOfFile);
  EXPECT_EQ(file->getNext(record, found), kEndOfFile);

  std::int32_t past = 1052234074;
  EXPECT_EQ(file->getGreaterOrEqual(1, std::string_view(reinterpret_cast<char*>(&past), 4), record,
                                    found),
            kEndOfFile);
  EXPECT_EQ(file->getNext(record, found), kEndOfFile);

  // A short string search value is padded with zero bytes.
  ASSERT_EQ(file->getGreaterOrEqual(2, "S", record, found), kOk);
  EXPECT_EQ(zstringAt(record, 38, 32), "StringValue");
}

// --- Built files: the cases the samples do not hold ----------------------

// A record from a literal, NUL bytes included.
template <std::size_t N>
std::string rec(const char (&text)[N]) {
  return std::string(text, N - 1);
}

struct BuiltLayout {
  const char* what;
  Format format;
  bool variable;
};

const BuiltLayout kBuiltLayouts[] = {
    {"older format", Format::kOlder, false},
    {"older format, variable-length", Format::kOlder, true},
    {"6.x", Format::kVersion6, false},
    {"6.x, variable-length", Format::kVersion6, true},
};

LegacyFileBuilder builderFor(const BuiltLayout& layout, std::size_t recordLength,
                             std::size_t pageSize = 512) {
  LegacyFileBuilder builder(recordLength, pageSize, layout.format);
  if (layout.variable) builder.variableLength();
  return builder;
}

std::unique_ptr<LegacyRecordFile> openBuilt(const std::string& bytes) {
  Status status;
  std::string problem;
  auto file = openLegacyBytes(bytes, status, &problem);
  EXPECT_EQ(status, kOk) << problem;
  return file;
}

TEST(LegacyRecordFileTest, DescendingNullKeysAndDuplicatesInInsertionOrder) {
  // Records: [name 4][n 1][flag 1]; key 0: name descending with
  // duplicates; key 1: n unsigned, null key when 0; key 2: name + n, null
  // when any segment is blank/zero. 6.x files hold a free slot among the
  // records, a stale control record counting 7 more, and a stale copy of
  // the data page whose first record differs: none of them is read.
  for (const BuiltLayout& layout : kBuiltLayouts) {
    SCOPED_TRACE(layout.what);
    std::string bytes = builderFor(layout, 6)
                            .key({{0, 4, 0x40 | 1, 0, 0}})
                            .key({{4, 1, 0x08, 14, 0}})
                            .key({{0, 4, 0x200, 0, ' '}, {4, 1, 0x200, 14, 0}})
                            .record(rec("bbbb\x02"
                                        "1"))
                            .record(rec("aaaa\x00"
                                        "2"))
                            .record(rec("cccc\x01"
                                        "3"))
                            .record(rec("bbbb\x03"
                                        "4"))
                            .record(rec("    \x05"
                                        "5"))
                            .build();
    auto f = openBuilt(bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->format(), layout.format);
    EXPECT_EQ(f->variablePartLeftOut(), layout.variable);
    EXPECT_EQ(f->recordCount(), 5u);
    EXPECT_EQ(f->record(0), rec("bbbb\x02"
                                "1"));
    auto flags = [&](int key) {
      std::string s;
      for (const auto& r : readAll(*f, key)) s += r[5];
      return s;
    };
    EXPECT_EQ(flags(0), "31425");  // descending; bbbb twice, in insertion order
    EXPECT_EQ(flags(1), "3145");   // n = 0 left out
    EXPECT_EQ(flags(2), "143");    // blank name and zero n left out
    EXPECT_EQ(flags(0), "31425");  // the order is built again after another key
  }
}

void putSw32(std::string& file, std::size_t at, std::uint32_t value) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24),
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  std::memcpy(file.data() + at, bytes, 4);
}

TEST(LegacyRecordFileTest, EqualKeysFollowTheirDuplicateChainNotTheirSlots) {
  // Two records with key "k"; the second slot was filled first (a slot
  // reused after a delete): its chain links make it the older one.
  std::string file = LegacyFileBuilder(2).key({{0, 1, 1, 0, 0}}).record("kA").record("kB").build();
  const std::uint32_t first = 512 + 6, second = first + 2 + 8;
  putSw32(file, second + 2, 0xFFFFFFFF);
  putSw32(file, second + 6, first);
  putSw32(file, first + 2, second);
  putSw32(file, first + 6, 0xFFFFFFFF);
  Status status;
  auto f = openLegacyBytes(file, status);
  ASSERT_EQ(status, kOk);
  std::vector<std::string> records = readAll(*f, 0);
  EXPECT_EQ(records, (std::vector<std::string>{"kB", "kA"}));
}

TEST(LegacyRecordFileTest, OlderFormatCollatingSequenceMustBeWhereWeLook) {
  LegacyFileBuilder builder(3, 1024);
  builder.key({{0, 2, 0x20, 0, 0}}).record(rec("ab1"));
  Status status;
  std::string problem;
  // Without the sequence the order is unknown: refused, not guessed.
  EXPECT_EQ(openLegacyBytes(builder.build(), status, &problem), nullptr);
  EXPECT_EQ(status, kNotRecordFile);
  EXPECT_NE(problem.find("collating sequence"), std::string::npos) << problem;
}

struct ByteMaps {
  std::uint8_t reversed[256], lower[256], upper[256];
  ByteMaps() {
    for (int i = 0; i < 256; ++i) {
      reversed[i] = static_cast<std::uint8_t>(255 - i);
      lower[i] = static_cast<std::uint8_t>(std::tolower(i));
      upper[i] = static_cast<std::uint8_t>(std::toupper(i));
    }
  }
};

// The third byte of each record in the order of `key`.
std::string orderOfKey(LegacyRecordFile& file, int key) {
  std::string s;
  for (const auto& r : readAll(file, key)) s += r[2];
  return s;
}

TEST(LegacyRecordFileTest, FileCollatingSequenceAndCaseInsensitiveKeys) {
  ByteMaps maps;
  for (Format format : {Format::kOlder, Format::kVersion6}) {
    SCOPED_TRACE(format == Format::kOlder ? "older format" : "6.x");
    auto f = openBuilt(LegacyFileBuilder(3, 1024, format)
                           .key({{0, 2, 0x20, 0, 0}})
                           .key({{0, 2, 0x400, 0, 0}})
                           .collatingSequence("REVERSE", maps.reversed)
                           .record(rec("ab1"))
                           .record(rec("Ac2"))
                           .record(rec("zz3"))
                           .build());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->collatingSequenceName(), "REVERSE ");
    EXPECT_EQ(orderOfKey(*f, 0), "312");
    EXPECT_EQ(orderOfKey(*f, 1), "123");  // AB < AC < ZZ without regard to case
  }
}

TEST(LegacyRecordFileTest, EachSegmentComparesThroughItsNumberedSequence) {
  // 6.x: key 0 maps to lower case and key 1 to upper case, so "_" (5Fh)
  // sorts before the letters in key 0 and after them in key 1; key 2
  // compares its first byte reversed and its second through the file's
  // sequence, and key 3 names the same page as key 0. (The builder links
  // equal bytes only, so duplicates here are equal byte for byte.)
  ByteMaps maps;
  auto f = openBuilt(LegacyFileBuilder(3, 512, Format::kVersion6)
                         .collatingSequence("FILEUP", maps.upper)
                         .numberedSequence("LOWER", maps.lower)
                         .numberedSequence("UPPER", maps.upper)
                         .numberedSequence("REVERSE", maps.reversed)
                         .key({{0, 1, 1, 0, 0, 1}})
                         .key({{0, 1, 1, 0, 0, 2}})
                         .key({{0, 1, 0, 0, 0, 3}, {1, 1, 0x20, 0, 0}})
                         .key({{1, 1, 1, 0, 0, 1}})
                         .record(rec("Ab1"))
                         .record(rec("_a2"))
                         .record(rec("bb3"))
                         .record(rec("Aa4"))
                         .build());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->collatingSequenceName(), "FILEUP  ");
  EXPECT_EQ(orderOfKey(*f, 0), "2143");  // _ < a = a (in insertion order) < b
  EXPECT_EQ(orderOfKey(*f, 1), "1432");  // A = A < B < _
  EXPECT_EQ(orderOfKey(*f, 2), "3241");  // b > _ > A reversed; then A < B
  EXPECT_EQ(orderOfKey(*f, 3), "2413");  // a a b b

  // A lower-case search value finds the upper-case key through key 1.
  std::string_view record, found;
  ASSERT_EQ(f->getGreaterOrEqual(1, "b", record, found), kOk);
  EXPECT_EQ(record, rec("bb3"));
}

TEST(LegacyRecordFileTest, LongKeysCompareBeyondTheirStoredPrefix) {
  // A key of 24 bytes over 16-byte records keeps a 16-byte prefix of each
  // sort form: the records below differ only after it.
  LegacyFileBuilder builder(16);
  builder.key({{0, 8}, {0, 8}, {8, 8, 0x40}});
  for (const char* tail : {"tail-02", "tail-09", "tail-01", "tail-05"}) {
    builder.record(std::string("same-key") + tail + "!");
  }
  auto f = openBuilt(builder.build());
  ASSERT_NE(f, nullptr);
  std::string order;
  for (const auto& r : readAll(*f, 0)) order += r[14];
  EXPECT_EQ(order, "9521");  // the third segment descends
  std::string_view record, found;
  ASSERT_EQ(f->getGreaterOrEqual(0, "same-keysame-keytail-03!", record, found), kOk);
  EXPECT_EQ(record, "same-keytail-02!");
}

TEST(LegacyRecordFileTest, AFileAtTheFormatsLimitsIsRead) {
  // 4096-byte pages and the 24 segments an older file may have, 8 bytes
  // each: a 192-byte key over 8-byte records.
  LegacyFileBuilder builder(8, 4096);
  builder.key(std::vector<SegmentDescriptorFields>(24, SegmentDescriptorFields{0, 8, 0x40, 14, 0}));
  for (std::uint64_t i = 0; i < 2000; ++i) {
    std::uint64_t value = i * 7919 % 2000;
    builder.record(std::string_view(reinterpret_cast<const char*>(&value), 8));
  }
  auto f = openBuilt(builder.build());
  ASSERT_NE(f, nullptr);
  std::vector<std::string> records = readAll(*f, 0);
  ASSERT_EQ(records.size(), 2000u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::uint64_t value;
    std::memcpy(&value, records[i].data(), 8);
    ASSERT_EQ(value, 1999 - i);
  }
}

}  // namespace
}  // namespace pf::recordmanager::legacy
