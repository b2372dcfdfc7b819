#ifndef PF_RECORDMANAGER_RECORD_LAYOUT_H_
#define PF_RECORDMANAGER_RECORD_LAYOUT_H_

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The numbers of the keys of `layout` that a stored file keeps a column
// and an index for: one for each set of keys alike (storageKey),
// ascending.
std::vector<int> storedKeys(const RecordLayout& layout);

// One field as the suite's record types are written down: the one
// description of each record type (kHistoryFields, kPositionFields below)
// from which both its RecordLayout and the offsets the programs read at
// (placeOf) come.
struct FieldSpec {
  std::string_view name;
  std::size_t width = 0;
  FieldType type = FieldType::kText;
};

// Where one field lies in a record.
struct FieldPlace {
  std::size_t offset = 0;
  std::size_t width = 0;
};

// HistoryRecord's fields in record order (HISTORY.DAT).
inline constexpr FieldSpec kHistoryFields[] = {
    {"symbol", 7}, {"date", 10, FieldType::kDate},
    {"quoteA", 7}, {"quoteB", 7},
    {"quoteC", 7}, {"quoteD", 7},
    {"quoteE", 7}, {"amount", 11},
};

// PositionRecord's fields in record order (PORT.DAT).
inline constexpr FieldSpec kPositionFields[] = {
    {"symbol", 7}, {"kind", 1}, {"longText", 40}, {"shortText", 12}};

constexpr std::size_t recordLengthOf(std::span<const FieldSpec> fields) {
  std::size_t length = 0;
  for (const FieldSpec& field : fields) length += field.width;
  return length;
}

// The place of the field `name`; evaluated while compiling, so a name the
// fields do not have does not compile.
consteval FieldPlace placeOf(std::span<const FieldSpec> fields, std::string_view name) {
  std::size_t offset = 0;
  for (const FieldSpec& field : fields) {
    if (field.name == name) return {offset, field.width};
    offset += field.width;
  }
  throw std::logic_error("no such field");
}

// Writes `value` into the field at `place` of `record`, padded on the
// right with blanks or cut to the field's width.
// REQUIRES: the place lies within the record.
void putField(std::string& record, FieldPlace place, std::string_view value);

// The key that names one record of each type, along which
// RecordWriter::put() replaces: in HISTORY.DAT a symbol's day (key 2:
// symbol, then date), in PORT.DAT a position (key 0: symbol).
inline constexpr int kHistoryDayKey = 2;
inline constexpr int kPositionSymbolKey = 0;

// HistoryRecord, 63 bytes: symbol, date (mm-dd-yyyy), quoteA to quoteE and
// amount. Keys 0 and 2: symbol, then date by calendar. Listed by key 2.
RecordLayout historyLayout();

// PositionRecord, 60 bytes: symbol, kind, longText, shortText. Key 0:
// symbol. Key 1: kind, then symbol. Listed by key 1.
RecordLayout positionsLayout();

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_LAYOUT_H_
