#ifndef PF_RECORDMANAGER_LEGACY_SEGMENT_SORT_FORM_H_
#define PF_RECORDMANAGER_LEGACY_SEGMENT_SORT_FORM_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recordmanager/legacy/key_descriptor.h"

namespace pf::recordmanager::legacy {

// Maps each byte of a string segment before comparison (an alternate
// collating sequence or upper-casing); null for plain bytes.
using ByteMap = std::array<std::uint8_t, 256>;

// Length of the sort form of `segment`; fixed for the segment.
std::size_t sortFormLength(const SegmentDescriptor& segment);

// Appends the sort form of the segment's bytes `bytes` (segment.length of
// them) to `out`: a string that compares with memcmp as the segment's type
// compares, ascending. Descending is applied by the caller.
//  - integer, autoincrement: signed little-endian of any length
//  - unsigned binary, logical: unsigned little-endian
//  - float: IEEE little-endian (4 or 8 bytes; other lengths as unsigned)
//  - date: day, month, LE16 year; time: hundredths, seconds, minutes, hours
//  - decimal, money: packed BCD with the sign in the last nibble
//  - numeric: ASCII digits with the sign overpunched on the last one
//  - BASIC float: exponent in the last byte, sign in the top bit before it
//  - string, lstring, zstring: bytes through `map`
void appendSegmentSortForm(const SegmentDescriptor& segment, std::string_view bytes,
                           const ByteMap* map, std::string& out);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_SEGMENT_SORT_FORM_H_
