#ifndef PF_RECORDMANAGER_LEGACY_KEY_DESCRIPTOR_H_
#define PF_RECORDMANAGER_LEGACY_KEY_DESCRIPTOR_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf::recordmanager::legacy {

// The data types a key segment can have, with the numbers its descriptor
// stores.
enum class SegmentDataType : std::uint8_t {
  kString = 0,
  kInteger = 1,
  kFloat = 2,
  kDate = 3,
  kTime = 4,
  kDecimal = 5,
  kMoney = 6,
  kLogical = 7,
  kNumeric = 8,
  kBasicFloat = 9,  // the older BASIC floating-point layout
  kLengthString = 10,
  kZeroString = 11,
  kUnsignedBinary = 14,
  kAutoIncrement = 15,
};

// True for the type numbers above.
bool isKnownDataType(std::uint8_t type);

// Segment flag bits as stored in a key segment descriptor.
inline constexpr std::uint16_t kFlagDuplicates = 0x0001;
inline constexpr std::uint16_t kFlagModifiable = 0x0002;
inline constexpr std::uint16_t kFlagOldBinary = 0x0004;
inline constexpr std::uint16_t kFlagNullAll = 0x0008;
inline constexpr std::uint16_t kFlagMoreSegments = 0x0010;
inline constexpr std::uint16_t kFlagCollatingSequence = 0x0020;
inline constexpr std::uint16_t kFlagDescending = 0x0040;
inline constexpr std::uint16_t kFlagExtendedType = 0x0100;
inline constexpr std::uint16_t kFlagNullAny = 0x0200;
inline constexpr std::uint16_t kFlagCaseInsensitive = 0x0400;

// A key segment descriptor as read from the control record: a field of the
// record and how it compares.
struct SegmentDescriptor {
  std::size_t offset = 0;  // within the record (not the slot)
  std::size_t length = 0;
  std::uint16_t flags = 0;
  SegmentDataType type = SegmentDataType::kString;
  std::uint8_t nullValue = 0;
  // 6.x, numbered collating sequence: the logical page that holds it.
  std::uint32_t collatingPage = 0;

  bool descending() const { return flags & kFlagDescending; }
  bool usesCollatingSequence() const { return flags & kFlagCollatingSequence; }
  // Flags 20h and 400h together: the segment names its own sequence.
  bool numberedCollatingSequence() const {
    return (flags & kFlagCollatingSequence) && (flags & kFlagCaseInsensitive);
  }
  bool caseInsensitive() const {
    return (flags & kFlagCaseInsensitive) && !(flags & kFlagCollatingSequence);
  }
};

// Which records a key leaves out of its order.
enum class NullRule { kNone, kAllSegments, kAnySegment };

// A key as the file defines it: its segment descriptors in order. Key-wide
// properties come from the flags of the first segment, where the record
// manager keeps them.
struct KeyDescriptor {
  std::vector<SegmentDescriptor> segments;

  bool duplicates() const { return segments.front().flags & kFlagDuplicates; }
  bool modifiable() const { return segments.front().flags & kFlagModifiable; }
  NullRule nullRule() const;
  // Sum of the segment lengths: the length of the key in its raw layout.
  std::size_t length() const;
};

// A short human description, e.g. "2/32 zstring, duplicates", for dumps.
std::string describeKey(const KeyDescriptor& key);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_KEY_DESCRIPTOR_H_
