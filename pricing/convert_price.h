#ifndef PF_PRICING_CONVERT_PRICE_H_
#define PF_PRICING_CONVERT_PRICE_H_

#include <string_view>

#include "console/console.h"
#include "pricing/decimal_text.h"

namespace pf::pricing {

// What reading a price found, apart from its text: what converting it
// shows (showConversion). One byte, which the export hands back for each
// price it converts.
struct PriceFindings {
  bool priceRejected : 1 = false;
  bool cursorShown : 1 = false;       // a position held neither a digit nor a slash
  bool fractionRejected : 1 = false;  // the slash's fraction is not in the table
  bool pointRejected : 1 = false;     // whole digits stood after a point of no decimal
  bool noDigit : 1 = false;           // the text has no digit to write
};

// The decimal text of one price and what reading it found.
struct ConvertedPrice : DecimalText, PriceFindings {};

// The positions of a price that are read: a history record's price field.
inline constexpr std::size_t kPricePositions = 7;

// Turns a price text of up to 7 characters into a decimal text for a
// .PRN line. Only positions 1 to 7 are looked at.
//
// A decimal, digits with one point and blanks around them ("12.50",
// " 185.56", ".75", "3."), is the text of its digits and point as they
// stand ("12.50", "185.56", ".75", "3.").
//
// Any other text is a whole number with an optional fraction ("12 3/8",
// "1 11/16", "101"): the digits before the fraction, then the fraction's
// decimal text from the FractionTable ("12.375", "1.6875", "101"). The
// scan ends right after the first slash, and every character other than a
// digit is dropped. A point in such a text that has whole digits after it
// ("1.2.3", "$12.50", ".5 1/2") rejects the price (pointRejected), because
// dropping it would make the price ten or more times too large; one that
// only stands before the fraction ("12.3/8") or after it ("1/2.") is
// dropped as a blank would be. Positions before the start of the text
// count as blanks, so "3/16" at the very start reads as " 3/16".
//
// A fraction not in the table (fractionRejected), or a text without any
// digit, is rejected (priceRejected). Nothing is shown or sounded: this
// is the reading alone, for callers without a screen.
ConvertedPrice readPrice(std::string_view price);

// What converting `price` shows, given what reading it found: for a
// rejected fraction or point, "ERROR :" and "Invalid price, <price> price
// rejected." on the message line and a beep; the text cursor made visible
// when cursorShown; the same report again when the text has no digit.
void showConversion(console::Console& console, std::string_view price,
                    const PriceFindings& reading);

// The export's conversion: readPrice, then showConversion.
ConvertedPrice convertPrice(console::Console& console, std::string_view price);

}  // namespace pf::pricing

#endif  // PF_PRICING_CONVERT_PRICE_H_
