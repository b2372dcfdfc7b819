#ifndef PF_PRNEXPORT_CONVERT_PRICE_H_
#define PF_PRNEXPORT_CONVERT_PRICE_H_

#include <string_view>

#include "console/console.h"
#include "prnexport/decimal_text.h"

namespace pf::prnexport {

// The decimal text of one price and what reading it found.
struct ConvertedPrice : DecimalText {
  bool priceRejected = false;
  bool cursorShown = false;       // a position held neither a digit nor a slash
  bool fractionRejected = false;  // the slash's fraction is not in the table
};

// Turns a price text of up to 7 characters ("12 3/8", "1 11/16", "101")
// into a decimal text ("12.375", "1.6875", "101"): the digits before the
// fraction, then the fraction's decimal text from the FractionTable. Only
// positions 1 to 7 are looked at; the scan ends right after the first
// slash, and every character other than a digit is dropped. Positions
// before the start of the text count as blanks, so "3/16" at the very
// start reads as " 3/16".
//
// A fraction not in the table (fractionRejected), or a text without any
// digit, is rejected (priceRejected). Nothing is shown or sounded: this
// is the reading alone, for callers without a screen.
ConvertedPrice readPrice(std::string_view price);

// What converting `price` shows, given its reading: for a rejected
// fraction, "ERROR :" and "Invalid price, <price> price rejected." on the
// message line and a beep; the text cursor made visible when cursorShown;
// the same report again when the text has no digit.
void showConversion(console::Console& console, std::string_view price,
                    const ConvertedPrice& reading);

// The program's conversion: readPrice, then showConversion.
ConvertedPrice convertPrice(console::Console& console, std::string_view price);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_CONVERT_PRICE_H_
