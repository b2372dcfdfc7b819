/*
 * Fills in the key-wide properties that KeyDescriptor declares and the text describeKey gives for
 * dumps. nullRule reads the first segment's flags, so it needs at least one segment, and length
 * sums the segment lengths. describeKey writes each segment as offset/length and type name with
 * its descending, acs and nocase marks, joined by " + ". It then adds the key's duplicates,
 * modifiable and null-key marks.
 */
#include "recordmanager/legacy/key_descriptor.h"

namespace pf::recordmanager::legacy {

bool isKnownDataType(std::uint8_t type) { return type <= 11 || type == 14 || type == 15; }

NullRule KeyDescriptor::nullRule() const {
  std::uint16_t flags = segments.front().flags;
  // Example: flags 0x0208 set both null bits, and the result is kAnySegment because that bit is
  // tested first.
  if (flags & kFlagNullAny) return NullRule::kAnySegment;
  if (flags & kFlagNullAll) return NullRule::kAllSegments;
  return NullRule::kNone;
}

std::size_t KeyDescriptor::length() const {
  std::size_t total = 0;
  for (const SegmentDescriptor& segment : segments) total += segment.length;
  return total;
}

namespace {

const char* typeName(SegmentDataType type) {
  static const char* const kNames[] = {
      "string",  "integer", "float",   "date",    "time",   "decimal", "money",    "logical",
      "numeric", "bfloat",  "lstring", "zstring", "type12", "type13",  "unsigned", "autoinc"};
  // Any type number indexes one of the 16 names; 12 and 13 print as type12 and type13.
  return kNames[static_cast<int>(type) & 15];
}

}  // namespace

std::string describeKey(const KeyDescriptor& key) {
  std::string text;
  for (const SegmentDescriptor& segment : key.segments) {
    if (!text.empty()) text += " + ";
    text += std::to_string(segment.offset) + "/" + std::to_string(segment.length) + " " +
            typeName(segment.type);
    if (segment.descending()) text += " descending";
    if (segment.usesCollatingSequence()) text += " acs";
    if (segment.caseInsensitive()) text += " nocase";
  }
  if (key.duplicates()) text += ", duplicates";
  if (key.modifiable()) text += ", modifiable";
  if (key.nullRule() == NullRule::kAllSegments) text += ", null key (all segments)";
  if (key.nullRule() == NullRule::kAnySegment) text += ", null key (any segment)";
  return text;
}

}  // namespace pf::recordmanager::legacy
