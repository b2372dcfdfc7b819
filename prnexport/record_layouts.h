#ifndef PF_PRNEXPORT_RECORD_LAYOUTS_H_
#define PF_PRNEXPORT_RECORD_LAYOUTS_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "recordmanager/record_layout.h"

namespace pf::prnexport {

// The record buffer of a file whose records have `kFields`
// (recordmanager's one description of the record type): fixed-width 8-bit
// text fields padded on the right with blanks. The record manager reads
// into it whole; the fields are read where kFields puts them.
template <const auto& kFields>
struct FixedRecord {
  static constexpr std::size_t kLength = recordmanager::recordLengthOf(kFields);
  std::array<char, kLength> bytes;

  FixedRecord() { bytes.fill(' '); }

 protected:
  static consteval recordmanager::FieldPlace place(std::string_view name) {
    return recordmanager::placeOf(kFields, name);
  }
  std::string_view field(recordmanager::FieldPlace place) const {
    return {bytes.data() + place.offset, place.width};
  }
};

// One price record of HISTORY.DAT.
struct HistoryRecord : FixedRecord<recordmanager::kHistoryFields> {
  std::string_view symbol() const { return field(place("symbol")); }
  std::string_view date() const { return field(place("date")); }  // mm-dd-yyyy
  std::string_view quoteA() const { return field(place("quoteA")); }
  std::string_view quoteD() const { return field(place("quoteD")); }
  std::string_view quoteE() const { return field(place("quoteE")); }
  std::string_view amount() const { return field(place("amount")); }
};

// One position record of PORT.DAT.
struct PositionRecord : FixedRecord<recordmanager::kPositionFields> {
  std::string_view symbol() const { return field(place("symbol")); }
  char kind() const { return bytes[place("kind").offset]; }
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_RECORD_LAYOUTS_H_
