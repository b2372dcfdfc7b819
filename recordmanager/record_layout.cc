#include "recordmanager/record_layout.h"

namespace pf::recordmanager {

std::size_t RecordLayout::recordLength() const { return fieldOffset(fields.size()); }

const KeyDefinition* RecordLayout::key(int number) const {
  for (const KeyDefinition& candidate : keys) {
    if (candidate.number == number) return &candidate;
  }
  return nullptr;
}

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
  for (std::size_t i = 0; i < index && i < fields.size(); ++i) offset += fields[i].width;
  return offset;
}

RecordLayout historyLayout() {
  RecordLayout layout;
  layout.recordType = "HistoryRecord";
  layout.fields = {{"symbol", 7, FieldType::kText}, {"date", 10, FieldType::kDate},
                   {"quoteA", 7, FieldType::kText}, {"quoteB", 7, FieldType::kText},
                   {"quoteC", 7, FieldType::kText}, {"quoteD", 7, FieldType::kText},
                   {"quoteE", 7, FieldType::kText}, {"amount", 11, FieldType::kText}};
  const std::vector<KeySegment> symbolAndDate = {{0, 7, SegmentType::kText},
                                                 {7, kDateLength, SegmentType::kDate}};
  layout.keys = {{0, symbolAndDate}, {2, symbolAndDate}};
  layout.listingKey = 2;
  return layout;
}

RecordLayout positionsLayout() {
  RecordLayout layout;
  layout.recordType = "PositionRecord";
  layout.fields = {{"symbol", 7, FieldType::kText},
                   {"kind", 1, FieldType::kText},
                   {"longText", 40, FieldType::kText},
                   {"shortText", 12, FieldType::kText}};
  layout.keys = {{0, {{0, 7, SegmentType::kText}}},
                 {1, {{7, 1, SegmentType::kText}, {0, 7, SegmentType::kText}}}};
  layout.listingKey = 1;
  return layout;
}

}  // namespace pf::recordmanager
