#ifndef PF_RECORDMANAGER_RECORD_LAYOUT_H_
#define PF_RECORDMANAGER_RECORD_LAYOUT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "recordmanager/key_definition.h"

namespace pf::recordmanager {

// What a field holds; a date field must hold a calendar date.
enum class FieldType { kText, kDate };

// One fixed-width field of a record, blank-padded on the right.
struct FieldDefinition {
  std::string name;
  std::size_t width = 0;
  FieldType type = FieldType::kText;

  bool operator==(const FieldDefinition&) const = default;
};

// The layout of one record file: its record type, its fields in record
// order (their widths add up to the record length), its keys, and the key
// whose order the programs read the file in (the one listings use).
// Every record file carries its layout inside it.
struct RecordLayout {
  std::string recordType;
  std::vector<FieldDefinition> fields;
  std::vector<KeyDefinition> keys;
  int listingKey = 0;

  std::size_t recordLength() const;
  // The key numbered `number`, or null when the file has none.
  const KeyDefinition* key(int number) const;
  // Offset of field `index` in the record.
  std::size_t fieldOffset(std::size_t index) const;
  // The lowest number of a key with the same segments as key `number`:
  // keys that order alike share their stored column and index.
  int storageKey(int number) const;

  bool operator==(const RecordLayout&) const = default;
};

// HistoryRecord, 63 bytes: symbol, date (mm-dd-yyyy), quoteA to quoteE and
// amount. Keys 0 and 2: symbol, then date by calendar. Listed by key 2.
RecordLayout historyLayout();

// PositionRecord, 60 bytes: symbol, kind, longText, shortText. Key 0:
// symbol. Key 1: kind, then symbol. Listed by key 1.
RecordLayout positionsLayout();

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_LAYOUT_H_
