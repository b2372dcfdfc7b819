// Time to open an original record file and read it whole in key order:
// the sample of the largest size (VARIABLE.DAT, 578 KiB, 1,024 records),
// and built history files of that size and ten times it, to show that the
// time grows with the file (n log n for the key orders).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/legacy/testing/legacy_file_builder.h"
#include "recordmanager/legacy/testing/samples.h"

namespace {

using pf::recordmanager::kOk;
using pf::recordmanager::Status;
using pf::recordmanager::legacy::LegacyRecordFile;
using pf::recordmanager::legacy::openLegacyRecordFile;
using pf::recordmanager::legacy::testing::LegacyFileBuilder;

// Opens `path` and reads every record along `key`; the number read.
std::size_t openAndRead(const std::string& path, int key) {
  Status status;
  auto file = openLegacyRecordFile(path, status);
  if (!file) return 0;
  std::string_view record, found;
  std::size_t read = 0;
  for (Status s = file->getFirst(key, record, found); s == kOk; s = file->getNext(record, found)) {
    ++read;
  }
  return read;
}

// A history file in the older format with 63-byte records like the
// suite's: key 0 symbol (duplicates), key 2 symbol + date text. Records
// come in shuffled order so that sorting has work to do.
std::string builtHistory(std::size_t bytes) {
  LegacyFileBuilder builder(63);
  builder.key({{0, 7, 1, 0, 0}}).key({{7, 10, 1, 0, 0}}).key({{0, 7, 1, 0, 0}, {7, 10, 1, 0, 0}});
  std::size_t records = bytes / 512 * ((512 - 6) / (63 + 24));
  for (std::size_t i = 0; i < records; ++i) {
    std::size_t n = (i * 7919) % records;
    char line[64];
    std::snprintf(line, sizeof line, "SYM%03zu %02zu-%02zu-%04zu%-46s", n % 72, n % 12 + 1,
                  n % 28 + 1, 1980 + n / 72 % 40, "  101 1/2  101 3/4  100 7/8");
    builder.record(std::string(line, 63));
  }
  return builder.build();
}

std::string writeTemporary(const std::string& bytes) {
  std::string path = "/tmp/pf_legacy_bench_" + std::to_string(bytes.size()) + ".DAT";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void BM_VariableSample(benchmark::State& state) {
  std::string dir = pf::recordmanager::legacy::testing::samplesDir();
  if (dir.empty()) return state.SkipWithError("no legacy samples");
  for (auto _ : state) benchmark::DoNotOptimize(openAndRead(dir + "/VARIABLE.DAT", 0));
}
BENCHMARK(BM_VariableSample)->Unit(benchmark::kMillisecond);

void BM_BuiltHistory(benchmark::State& state) {
  std::string path = writeTemporary(builtHistory(static_cast<std::size_t>(state.range(0))));
  std::size_t records = 0;
  for (auto _ : state) records = openAndRead(path, 2);
  state.counters["records"] = static_cast<double>(records);
  state.counters["file_kib"] = static_cast<double>(state.range(0)) / 1024;
  std::remove(path.c_str());
}
BENCHMARK(BM_BuiltHistory)->Arg(591872)->Arg(5918720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
