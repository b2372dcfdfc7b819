#ifndef PF_PRNEXPORT_NUMBER_TEXT_H_
#define PF_PRNEXPORT_NUMBER_TEXT_H_

#include <string>

namespace pf::prnexport {

// A number as messages write it: one blank before the digits (a minus
// sign in its place when negative) and one blank after: 22 -> " 22 ".
std::string numberText(int number);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_NUMBER_TEXT_H_
