#ifndef PF_PFMAIN_TEXT_FIELD_H_
#define PF_PFMAIN_TEXT_FIELD_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "pfmain/screen.h"

namespace pf::pfmain {

// A value typed into a field of a screen, up to `maximum` characters of
// printable ASCII. The first character typed after the cursor came to the
// field replaces its value whole, as in the suite's other prompts; after
// that characters are added at the end and Backspace takes back the last.
class TextField {
 public:
  explicit TextField(std::size_t maximum = 0, std::string value = {})
      : maximum_(maximum), value_(std::move(value)) {}

  const std::string& value() const { return value_; }
  std::size_t maximum() const { return maximum_; }
  // Sets the value, cut to the maximum.
  void set(std::string_view value);
  // The cursor comes to the field: the next character typed replaces it.
  void enter() { fresh_ = true; }

  // Acts on `key` if it is a typing key (a printable character or
  // Backspace); false for any other key, which changes nothing.
  bool edit(std::string_view key);

  // Draws the field at (row, column), `width` columns wide: its value, or
  // the end of it when it is longer, padded with blanks. Returns the
  // column after the last character shown (past the field when it is
  // full), where the cursor belongs.
  int draw(Screen& screen, int row, int column, std::size_t width, Colours colours) const;

 private:
  std::size_t maximum_;
  std::string value_;
  bool fresh_ = false;
};

// `text` without blanks at either end.
std::string_view trimmed(std::string_view text);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_TEXT_FIELD_H_
