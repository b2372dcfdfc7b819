#ifndef PF_PFMAIN_ENTRY_CHECKS_H_
#define PF_PFMAIN_ENTRY_CHECKS_H_

#include <ctime>
#include <string>
#include <string_view>

namespace pf::pfmain {

// The checks of what a user types into pfmain's fields. Each returns ""
// when the text can be stored, else why not, as the end of a sentence
// that names the field ("IBM close: " + problem).

// A price as the export reads it (pricing::checkPriceEntry): a whole
// number (101), a decimal (12.5, .25, rounded to fit 7 characters), or a
// whole number and a fraction in lowest terms of halves to sixty-fourths
// (12 3/8, 1 11/16, 3/8). Blank is no price (""): the caller says whether
// one is needed.
std::string priceProblem(std::string_view text);
// The text to store for a price that priceProblem() accepts; "" for
// blank.
std::string storedPrice(std::string_view text);

// An amount: an optional minus sign, digits and at most one point.
// Blank reads as 0.
std::string amountProblem(std::string_view text);

// A date as HISTORY.DAT holds it (mm-dd-yyyy), taken also as yyyy-mm-dd:
// `stored` receives the mm-dd-yyyy form. Years 1950 to 2049 only: the
// .PRN files and the charts give the year in two digits.
std::string dateProblem(std::string_view text, std::string& stored);

// `when`'s local date as mm-dd-yyyy.
std::string storedDate(std::time_t when);

// A symbol for a position: not blank, at most 7 characters, none of which
// the export could not put in a file name (\ / : * ? " < > |).
std::string symbolProblem(std::string_view text);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_ENTRY_CHECKS_H_
