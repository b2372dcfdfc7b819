/*
 * Supplies key-wide properties and a readable summary for KeyDefinition and its KeySegment list.
 * The null rule comes from the first segment's flags, and the length is the sum of the segment
 * lengths. describeKey joins each segment's offset/length, type name and flag marks with " + ",
 * then appends the key-wide marks.
 */
#include "recordmanager/legacy/key_definition.h"

namespace pf::recordmanager::legacy {

// Type numbers 0 to 11, 14 and 15 are known; 12, 13 and anything above 15 are not.
bool isKnownSegmentType(std::uint8_t type) { return type <= 11 || type == 14 || type == 15; }

NullRule KeyDefinition::nullRule() const {
  std::uint16_t flags = segments.front().flags;
  // The any-segment bit is tested first, so a first segment carrying both null bits yields
  // kAnySegment.
  if (flags & kFlagNullAny) return NullRule::kAnySegment;
  if (flags & kFlagNullAll) return NullRule::kAllSegments;
  return NullRule::kNone;
}

std::size_t KeyDefinition::length() const {
  std::size_t total = 0;
  for (const KeySegment& s : segments) total += s.length;
  return total;
}

namespace {

const char* typeName(SegmentType type) {
  static const char* const kNames[] = {
      "string",  "integer", "float",   "date",    "time",   "decimal", "money",    "logical",
      "numeric", "bfloat",  "lstring", "zstring", "type12", "type13",  "unsigned", "autoinc"};
  // Masking with 15 keeps the index inside the 16 names, so numbers 12 and 13 print as type12 and
  // type13.
  return kNames[static_cast<int>(type) & 15];
}

}  // namespace

std::string describeKey(const KeyDefinition& key) {
  std::string text;
  for (const KeySegment& s : key.segments) {
    if (!text.empty()) text += " + ";
    text += std::to_string(s.offset) + "/" + std::to_string(s.length) + " " + typeName(s.type);
    if (s.descending()) text += " descending";
    if (s.usesCollatingSequence()) text += " acs";
    if (s.caseInsensitive()) text += " nocase";
  }
  if (key.duplicates()) text += ", duplicates";
  if (key.modifiable()) text += ", modifiable";
  if (key.nullRule() == NullRule::kAllSegments) text += ", null key (all segments)";
  if (key.nullRule() == NullRule::kAnySegment) text += ", null key (any segment)";
  return text;
}

}  // namespace pf::recordmanager::legacy
