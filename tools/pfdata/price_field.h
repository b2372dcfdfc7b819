#ifndef PF_TOOLS_PFDATA_PRICE_FIELD_H_
#define PF_TOOLS_PFDATA_PRICE_FIELD_H_

#include <string>
#include <string_view>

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

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_PRICE_FIELD_H_
