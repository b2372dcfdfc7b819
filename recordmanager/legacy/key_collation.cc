/*
 * Turns records into comparable keys for one key definition. rawKey gathers a record's segment
 * bytes in order, isNull applies the key's null rule to that raw key, and appendSortForm maps the
 * raw key to bytes that compare with memcmp in key order. Each segment's form comes from
 * appendSegmentSortForm with the segment's map and is complemented afterwards when the segment is
 * descending. The constructor sums the segments' sort-form lengths once, so sortLength() is a
 * plain read.
 */
#include "recordmanager/legacy/key_collation.h"

#include <cassert>

#include "recordmanager/legacy/segment_sort_form.h"

namespace pf::recordmanager::legacy {

namespace {

// Built once on first use. Every byte maps to itself except 'a' to 'z', which drop by 32 to 'A' to
// 'Z'; for example, 97 becomes 65.
const ByteMap& upperCaseMap() {
  static const ByteMap map = [] {
    ByteMap m;
    for (int b = 0; b < 256; ++b)
      m[b] = static_cast<std::uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
    return m;
  }();
  return map;
}

bool allBytesAre(std::string_view bytes, std::uint8_t value) {
  for (char c : bytes) {
    if (static_cast<std::uint8_t>(c) != value) return false;
  }
  return true;
}

}  // namespace

KeyCollation::KeyCollation(KeyDescriptor key, std::vector<const CollatingSequence*> sequences)
    : key_(std::move(key)), sequences_(std::move(sequences)), sortLength_(0) {
  // appendSortForm indexes sequences_ by segment position, so the two vectors must line up.
  assert(sequences_.size() == key_.segments.size());
  for (const SegmentDescriptor& segment : key_.segments) sortLength_ += sortFormLength(segment);
}

void KeyCollation::rawKey(std::string_view record, std::string& out) const {
  out.clear();
  for (const SegmentDescriptor& segment : key_.segments)
    out += record.substr(segment.offset, segment.length);
}

bool KeyCollation::isNull(std::string_view rawKey) const {
  NullRule rule = key_.nullRule();
  if (rule == NullRule::kNone) return false;
  std::size_t at = 0, nullSegments = 0;
  for (const SegmentDescriptor& segment : key_.segments) {
    // A segment counts as null when each of its bytes equals its nullValue. Take two segments of
    // which one is null: kAnySegment reports the key as null, but kAllSegments does not.
    nullSegments += allBytesAre(rawKey.substr(at, segment.length), segment.nullValue);
    at += segment.length;
  }
  return rule == NullRule::kAnySegment ? nullSegments > 0 : nullSegments == key_.segments.size();
}

void KeyCollation::appendSortForm(std::string_view rawKey, std::string& out) const {
  assert(rawKey.size() == keyLength());
  std::size_t at = 0;
  for (std::size_t i = 0; i < key_.segments.size(); ++i) {
    const SegmentDescriptor& segment = key_.segments[i];
    const ByteMap* map = sequences_[i] ? &sequences_[i]->map : nullptr;
    // A case-insensitive segment sorts through the upper-case map in place of any sequence, so
    // "abc" and "ABC" get one form.
    if (segment.caseInsensitive()) map = &upperCaseMap();
    std::size_t start = out.size();
    appendSegmentSortForm(segment, rawKey.substr(at, segment.length), map, out);
    if (segment.descending()) {
      // Complementing each byte reverses memcmp order within this segment's fixed-length form; for
      // example, 0x01 and 0x02 become 0xFE and 0xFD.
      for (std::size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
    }
    at += segment.length;
  }
}

}  // namespace pf::recordmanager::legacy
