#ifndef PF_TOOLS_PFDATA_PRICE_FIELD_H_
#define PF_TOOLS_PFDATA_PRICE_FIELD_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf::pfdata {

// A price as a user writes it (`value`) checked and made ready for a
// 7-character price field by pricing::checkPriceEntry: a whole number
// ("101"), a whole number and a fraction of the export's table ("12 3/8",
// "3/8"), or a decimal ("12.375", ".5"), a decimal longer than the field
// rounded half up to fit ("1234.5678" is "1234.57", `rounded` set). On
// success `text` holds the price, unpadded. Returns false with `why` set
// (a phrase that follows the quoted value) for a blank value and every
// price that checkPriceEntry refuses.
bool priceFieldText(std::string_view value, std::string& text, bool& rounded, std::string& why);

// priceFieldText with a memory of the short values it has accepted: an
// import meets the same few hundred prices over and over, and checking
// one costs far more than finding it again.
class PriceFields {
 public:
  bool text(std::string_view value, std::string& text, bool& rounded, std::string& why);

 private:
  static constexpr std::size_t kLongestKept = 15;
  static constexpr std::size_t kSlots = 4096;
  struct Slot {
    std::uint8_t length = 0;      // of the value; 0 while empty
    std::uint64_t value[2] = {};  // its bytes, as text() reads them
    bool rounded = false;
    std::string text;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_PRICE_FIELD_H_
