#ifndef PF_RECORDMANAGER_KEY_DEFINITION_H_
#define PF_RECORDMANAGER_KEY_DEFINITION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pf::recordmanager {

// How a key segment compares.
enum class SegmentType {
  kText,  // the bytes in order, unsigned, blanks included
  kDate,  // 10 bytes mm-dd-yyyy, ordered by year, then month, then day
};

// One piece of a key: `length` bytes of the record from `offset` (0-based).
struct KeySegment {
  std::size_t offset = 0;
  std::size_t length = 0;
  SegmentType type = SegmentType::kText;

  bool operator==(const KeySegment&) const = default;
};

// A key of a record file: its number and its segments, in significance
// order. The key value is the segments' bytes concatenated.
struct KeyDefinition {
  int number = 0;
  std::vector<KeySegment> segments;

  // Sum of the segments' lengths.
  std::size_t length() const;

  bool operator==(const KeyDefinition&) const = default;
};

inline constexpr std::size_t kDateLength = 10;

// Sets `out` to the key of `record` as stored: the segments' bytes
// concatenated. REQUIRES: every segment lies inside `record`.
void extractKey(const KeyDefinition& key, std::string_view record, std::string& out);

// True when the segments of `key` stand one after another in a record,
// in key order, so that the key is the record's bytes from `start` on (as
// the history's symbol and date are): a reader then hands out the key as
// a view into the record instead of extracting it.
bool isContiguous(const KeyDefinition& key, std::size_t& start);

// The sort encoding of a key value: bytewise order of two encodings is the
// key order of the values. `value` is a key as extractKey returns it; a
// shorter value is padded with zero bytes (so it stands before every key
// it is a prefix of), a longer one is cut to the key's length.
std::string encodeKey(const KeyDefinition& key, std::string_view value);

// The sort forms of the keys that begin with a value of whole leading
// segments: from `low` (included) up to `high` (excluded; no end when
// empty). Both empty when the value is not whole leading segments.
struct KeyRange {
  std::string low;
  std::string high;
  bool empty() const { return low.empty(); }
};
KeyRange prefixRange(const KeyDefinition& key, std::string_view leadingSegments);

// True when `encoded` is encodeKey(key, the key of `record`): the check
// that a stored sort form belongs to the record beside it. Allocates
// nothing, because readers run it on every record.
// REQUIRES: every segment lies inside `record`.
bool isEncodedKeyOf(const KeyDefinition& key, std::string_view record, std::string_view encoded);

// True when `text` (kDateLength bytes) is mm-dd-yyyy with a real calendar
// date (year 0001 to 9999).
bool isCalendarDate(std::string_view text);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_KEY_DEFINITION_H_
