#ifndef PF_PRNEXPORT_RECORD_LAYOUTS_H_
#define PF_PRNEXPORT_RECORD_LAYOUTS_H_

#include <array>
#include <string_view>

namespace pf::prnexport {

// One price record of HISTORY.DAT: fixed-width 8-bit text fields padded
// on the right with blanks. The record manager reads into it whole.
struct HistoryRecord {
  static constexpr std::size_t kLength = 63;
  std::array<char, kLength> bytes;

  HistoryRecord() { bytes.fill(' '); }
  std::string_view field(std::size_t offset, std::size_t width) const {
    return {bytes.data() + offset, width};
  }
  std::string_view symbol() const { return field(0, 7); }
  std::string_view date() const { return field(7, 10); }  // mm-dd-yyyy
  std::string_view quoteA() const { return field(17, 7); }
  std::string_view quoteD() const { return field(38, 7); }
  std::string_view quoteE() const { return field(45, 7); }
  std::string_view amount() const { return field(52, 11); }
};

// One position record of PORT.DAT, laid out the same way.
struct PositionRecord {
  static constexpr std::size_t kLength = 60;
  std::array<char, kLength> bytes;

  PositionRecord() { bytes.fill(' '); }
  std::string_view symbol() const { return {bytes.data(), 7}; }
  char kind() const { return bytes[7]; }
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_RECORD_LAYOUTS_H_
