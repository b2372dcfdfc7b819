#ifndef PF_PRICING_AMOUNT_TEXT_H_
#define PF_PRICING_AMOUNT_TEXT_H_

#include <string_view>

#include "pricing/decimal_text.h"
#include "pricing/prn_columns.h"

namespace pf::pricing {

// The width of the .PRN slot the text is made for.
inline constexpr std::size_t kAmountSlotWidth = kPrnAmount.width;

// Reads `field` as a decimal number the way the history's amount is read:
// blanks anywhere are ignored, an optional sign, digits with an optional
// point, an optional exponent (E or D); reading stops at the first
// character that cannot continue the number; no number reads as 0. The
// value is held in single precision. A field of any length is read in
// fixed storage.
float readAmount(std::string_view field);

// The text of `value` as its slot in the .PRN line receives it: a blank
// (zero or positive) or a minus sign, then the value with at most seven
// significant digits, no point for a whole value, no trailing zeros after
// a point and no 0 before it (1500 -> " 1500", 0.5 -> " .5", -2.25 ->
// "-2.25"); a text longer than the slot is cut to its first 8 characters
// (1234.568 -> " 1234.56", -99999.99 -> "-99999.9"). Values that have no
// plain form of seven digits, 10,000,000 and above, or that the cut would
// leave with fewer digits than exponent notation shows, are written in
// exponent notation with as many digits as fit (" 1.235E7", " 1.2E-12");
// an amount beyond single precision is kPrnOverflow. Never longer than
// kAmountSlotWidth.
DecimalText amountText(float value);

// amountText(readAmount(field)), reading the usual field (blanks and a
// whole number of up to seven digits) directly.
DecimalText amountFieldText(std::string_view field);

// amountFieldText(field) written over the kAmountSlotWidth characters at
// `slot`, blanks after it: the export's way, which builds no text.
void writeAmountFieldText(std::string_view field, char* slot);

}  // namespace pf::pricing

#endif  // PF_PRICING_AMOUNT_TEXT_H_
