/*
 * Builds the headless test machine and reads its screen cells back as text.
 */
#include "tests/test_util.h"

namespace pf::testing {

// The display adapter's flag is the opposite of colour, while the backend takes colour as given.
TestMachine::TestMachine(bool colour) : display(!colour), backend(colour) {}

std::string TestMachine::text(int row, int column, int length) const {
  std::string out;
  // Columns count from 1, and a length that runs past the last column is cut short.
  for (int c = column; c < column + length && c <= display.columns(); ++c) {
    out += static_cast<char>(display.cell(row, c).character);
  }
  return out;
}

std::string TestMachine::row(int row) const {
  std::string out = text(row, 1, display.columns());
  // For an all-blank row, npos + 1 wraps to 0, so the whole string is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string filledScreenImage(char fill, std::uint8_t attribute) {
  std::string image;
  for (std::size_t i = 0; i < platform::kCellCount; ++i) {
    image += fill;
    image += static_cast<char>(attribute);
  }
  return image;
}

}  // namespace pf::testing
