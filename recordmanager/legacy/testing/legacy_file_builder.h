#ifndef PF_RECORDMANAGER_LEGACY_TESTING_LEGACY_FILE_BUILDER_H_
#define PF_RECORDMANAGER_LEGACY_TESTING_LEGACY_FILE_BUILDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/legacy/control_record.h"

namespace pf::recordmanager::legacy::testing {

// The fields the builder writes into one key segment descriptor of the
// control record.
struct SegmentDescriptorFields {
  std::uint16_t offset = 0;  // within the record
  std::uint16_t length = 0;
  std::uint16_t flags = 0;  // kFlag... of key_descriptor.h; 10h is set for you
  std::uint8_t type = 0;    // written with the extended-type flag
  std::uint8_t nullValue = 0;
  // 6.x: n > 0 compares through the n-th numberedSequence(): the builder
  // sets flags 20h and 400h and names the sequence's page.
  std::uint8_t sequence = 0;
};

// Builds files of the DOS record manager for tests and benchmarks of the
// reader, records in the given order, with duplicate links in insertion
// order among records whose key bytes are equal (not those that only a
// collating sequence makes equal) and no index pages (the reader does not
// use them).
//
// Older format (version 5.0): the control record on page 0 with the key
// descriptors from 0x110 and, when given, the collating sequence right
// after them, then the data pages.
//
// 6.x (version 6.0): two control records and two page allocation tables,
// each pair with a stale copy that the other one's larger usage count
// supersedes; the stale table maps the first data page to a stale copy of
// it whose first record differs, and the stale control record counts 7
// more records. Logical pages lie in reverse order on disk: collating
// sequences first, then data pages, whose second slot is free.
class LegacyFileBuilder {
 public:
  explicit LegacyFileBuilder(std::size_t recordLength, std::size_t pageSize = 512,
                             Format format = Format::kOlder)
      : recordLength_(recordLength), pageSize_(pageSize), format_(format) {}

  // Adds a key of one or more segments.
  LegacyFileBuilder& key(std::vector<SegmentDescriptorFields> segments);
  // The file's collating sequence, for segments with flag 20h alone.
  LegacyFileBuilder& collatingSequence(std::string_view name, const std::uint8_t (&map)[256]);
  // 6.x: another sequence on a page of its own, for SegmentDescriptorFields::sequence.
  LegacyFileBuilder& numberedSequence(std::string_view name, const std::uint8_t (&map)[256]);
  // Variable-length records: slots get a 4-byte pointer after the record.
  LegacyFileBuilder& variableLength();
  // REQUIRES: record.size() == recordLength.
  LegacyFileBuilder& record(std::string_view record);

  std::string build() const;

 private:
  struct Placed {
    std::uint64_t offset;   // of the slot in the file
    std::uint32_t address;  // as duplicate links name it
  };

  std::size_t slotLength() const;
  std::size_t inSlot() const { return format_ == Format::kVersion6 ? 2 : 0; }
  void writeDescriptors(std::string& controlRecord, std::size_t at) const;
  std::string olderControlRecord(std::uint32_t pages) const;
  std::string version6ControlRecord(std::uint32_t usage, std::uint32_t records,
                                    std::uint32_t logicalPages) const;
  std::string buildOlder(std::vector<Placed>& placed) const;
  std::string buildVersion6(std::vector<Placed>& placed) const;
  void writeLinks(std::string& file, const std::vector<Placed>& placed) const;

  std::size_t recordLength_;
  std::size_t pageSize_;
  Format format_;
  bool variable_ = false;
  std::vector<std::vector<SegmentDescriptorFields>> keys_;
  std::string collating_;              // marker, name and map
  std::vector<std::string> numbered_;  // the same, one a sequence
  std::vector<std::string> records_;
};

}  // namespace pf::recordmanager::legacy::testing

#endif  // PF_RECORDMANAGER_LEGACY_TESTING_LEGACY_FILE_BUILDER_H_
