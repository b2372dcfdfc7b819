// Reads a whole history file in key 2 order the way the programs do: one
// Get Greater or Equal from the lowest key, then Get Next to the end, all
// through RecordManager::call. Prints the number of records read; with
// --longest also the longest single call, in milliseconds (what a reader
// waits at most while an import adds to the file).
//
// usage: rm_read_history FILE [--longest]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "recordmanager/record_manager.h"

using namespace pf::recordmanager;

int main(int argc, char** argv) {
  const bool timed = argc == 3 && std::strcmp(argv[2], "--longest") == 0;
  if (argc != 2 && !timed) {
    std::fputs("usage: rm_read_history FILE [--longest]\n", stderr);
    return 2;
  }
  RecordManager manager;
  std::string block(kPositionBlockSize, ' ');
  std::string key = std::string(argv[1]) + " ";
  char record[63];
  std::uint16_t length = sizeof record;
  Status status = manager.call(kOpen, block, record, length, key, 0);
  if (status != kOk) {
    std::fprintf(stderr, "rm_read_history: open status %d\n", status);
    return 1;
  }
  long count = 0;
  unsigned checksum = 0;  // keeps the reads from being optimised away
  key.clear();
  using Clock = std::chrono::steady_clock;
  Clock::duration longest{};
  Clock::time_point before = timed ? Clock::now() : Clock::time_point();
  for (status = manager.call(kGetGreaterOrEqual, block, record, length, key, 2); status == kOk;
       status = manager.call(kGetNext, block, record, length, key, 2)) {
    ++count;
    checksum += static_cast<unsigned char>(record[16]);
    if (timed) {
      Clock::time_point now = Clock::now();
      if (now - before > longest) longest = now - before;
      before = now;
    }
  }
  manager.call(kClose, block, record, length, key, 0);
  std::printf("%ld records (status %d, checksum %u)\n", count, status, checksum);
  if (timed) {
    std::printf("longest call %.1f ms\n",
                std::chrono::duration<double, std::milli>(longest).count());
  }
  return status == kEndOfFile ? 0 : 1;
}
