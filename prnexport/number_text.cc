/*
 * Writes a number between a sign position and one trailing blank.
 */
#include "prnexport/number_text.h"

#include <cstdlib>

namespace pf::prnexport {

std::string numberText(int number) {
  return (number < 0 ? "-" : " ") + std::to_string(std::abs(number)) + " ";
}

}  // namespace pf::prnexport
