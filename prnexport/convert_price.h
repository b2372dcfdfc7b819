#ifndef PF_PRNEXPORT_CONVERT_PRICE_H_
#define PF_PRNEXPORT_CONVERT_PRICE_H_

#include <string_view>

#include "console/console.h"
#include "prnexport/decimal_text.h"

namespace pf::prnexport {

// The decimal text of one price and what converting it did.
struct ConvertedPrice : DecimalText {
  bool priceRejected = false;
  bool cursorShown = false;  // the scan made the text cursor visible
};

// Turns a price text of up to 7 characters ("12 3/8", "1 11/16", "101")
// into a decimal text ("12.375", "1.6875", "101"): the digits before the
// fraction, then the fraction's decimal text from the FractionTable. Only
// positions 1 to 7 are looked at; the scan ends right after the first
// slash, and every character other than a digit is dropped. Each position
// holding neither a digit nor a slash makes the text cursor visible.
//
// A fraction not in the table, or a text without any digit, is rejected:
// "ERROR :" and "Invalid price, <price> price rejected." on the message
// line and a beep (twice when both apply), and priceRejected set.
// Positions before the start of the text count as blanks, so "3/16" at
// the very start reads as " 3/16".
ConvertedPrice convertPrice(console::Console& console, std::string_view price);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_CONVERT_PRICE_H_
