#ifndef PF_RECORDMANAGER_LEGACY_TESTING_OLDER_FILE_BUILDER_H_
#define PF_RECORDMANAGER_LEGACY_TESTING_OLDER_FILE_BUILDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf::recordmanager::legacy::testing {

// A key segment as the builder writes it into the control record.
struct SegmentSpec {
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
  std::uint16_t flags = 0;  // kFlag... of key_definition.h; 10h is set for you
  std::uint8_t type = 0;    // written with the extended-type flag
  std::uint8_t nullValue = 0;
};

// Builds files in the older layout (version 5.0): the
// control record on page 0 with the key descriptors from 0x110 and, when given,
// an alternate collating sequence right after them, then data pages of
// records in the given order. No index pages: the reader does not use
// them. Records of keys with duplicates get their links in insertion
// order. For tests and benchmarks of the reader only.
class OlderFileBuilder {
 public:
  explicit OlderFileBuilder(std::size_t recordLength, std::size_t pageSize = 512)
      : recordLength_(recordLength), pageSize_(pageSize) {}

  // Adds a key of one or more segments.
  OlderFileBuilder& key(std::vector<SegmentSpec> segments);
  OlderFileBuilder& collatingSequence(std::string_view name, const std::uint8_t (&map)[256]);
  // REQUIRES: record.size() == recordLength.
  OlderFileBuilder& record(std::string_view record);

  std::string build() const;

 private:
  std::size_t slotLength() const;
  std::string controlRecord(std::uint32_t pages) const;

  std::size_t recordLength_;
  std::size_t pageSize_;
  std::vector<std::vector<SegmentSpec>> keys_;
  std::string collating_;
  std::vector<std::string> records_;
};

}  // namespace pf::recordmanager::legacy::testing

#endif  // PF_RECORDMANAGER_LEGACY_TESTING_OLDER_FILE_BUILDER_H_
