/*
 * Builds the suite's two record layouts from the field tables in the header and answers questions
 * about any layout. The record length is the sum of the field widths, keys are looked up by
 * number, and keys with equal segments share one stored column. The static asserts tie the tables
 * to the 63- and 60-byte lengths the header documents.
 */
#include "recordmanager/record_layout.h"

#include <utility>

namespace pf::recordmanager {

// Changing a width in kHistoryFields or kPositionFields stops compilation here.
static_assert(recordLengthOf(kHistoryFields) == 63);
static_assert(recordLengthOf(kPositionFields) == 60);

// The offset just past the last field equals the sum of all widths.
std::size_t RecordLayout::recordLength() const { return fieldOffset(fields.size()); }

const KeyDefinition* RecordLayout::key(int number) const {
  for (const KeyDefinition& candidate : keys) {
    if (candidate.number == number) return &candidate;
  }
  return nullptr;
}

std::vector<int> storedKeys(const RecordLayout& layout) {
  std::vector<int> numbers;
  for (const KeyDefinition& key : layout.keys) {
    if (layout.storageKey(key.number) == key.number) numbers.push_back(key.number);
  }
  return numbers;
}

// In historyLayout, keys 0 and 2 have equal segments, so storageKey(2) is 0 and storedKeys gives
// {0}. An unknown number returns itself.
int RecordLayout::storageKey(int number) const {
  const KeyDefinition* wanted = key(number);
  int lowest = number;
  for (const KeyDefinition& candidate : keys) {
    if (wanted && candidate.segments == wanted->segments && candidate.number < lowest)
      lowest = candidate.number;
  }
  return lowest;
}

std::size_t RecordLayout::fieldOffset(std::size_t index) const {
  std::size_t offset = 0;
  // An index past the last field is clamped to the record length.
  for (std::size_t i = 0; i < index && i < fields.size(); ++i) offset += fields[i].width;
  return offset;
}

void putField(std::string& record, FieldPlace place, std::string_view value) {
  // Width 7: "ABC" becomes "ABC" followed by four blanks, and "ABCDEFGHI" is cut to "ABCDEFG".
  value = value.substr(0, place.width);
  record.replace(place.offset, value.size(), value);
  record.replace(place.offset + value.size(), place.width - value.size(),
                 place.width - value.size(), ' ');
}

namespace {

// The layout of a record type with `fields`, without keys yet.
RecordLayout layoutOf(std::string recordType, std::span<const FieldSpec> fields) {
  RecordLayout layout;
  layout.recordType = std::move(recordType);
  for (const FieldSpec& field : fields)
    layout.fields.push_back({std::string(field.name), field.width, field.type});
  return layout;
}

}  // namespace

RecordLayout historyLayout() {
  constexpr FieldPlace symbol = placeOf(kHistoryFields, "symbol");
  constexpr FieldPlace date = placeOf(kHistoryFields, "date");
  static_assert(date.width == kDateLength);
  RecordLayout layout = layoutOf("HistoryRecord", kHistoryFields);
  const std::vector<KeySegment> symbolAndDate = {{symbol.offset, symbol.width, SegmentType::kText},
                                                 {date.offset, date.width, SegmentType::kDate}};
  // Both keys order alike, so only key 0 gets a stored column.
  layout.keys = {{0, symbolAndDate}, {2, symbolAndDate}};
  layout.listingKey = 2;
  return layout;
}

RecordLayout positionsLayout() {
  constexpr FieldPlace symbol = placeOf(kPositionFields, "symbol");
  constexpr FieldPlace kind = placeOf(kPositionFields, "kind");
  RecordLayout layout = layoutOf("PositionRecord", kPositionFields);
  // Key 1 orders by kind first and then by symbol within each kind.
  layout.keys = {{0, {{symbol.offset, symbol.width, SegmentType::kText}}},
                 {1,
                  {{kind.offset, kind.width, SegmentType::kText},
                   {symbol.offset, symbol.width, SegmentType::kText}}}};
  layout.listingKey = 1;
  return layout;
}

}  // namespace pf::recordmanager
