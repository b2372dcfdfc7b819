/*
 * Keeps a field's value within its maximum and edits it by typing: after enter(), the first
 * character typed replaces the value. When drawn, the end of a long value stays in sight.
 */
#include "pfmain/text_field.h"

#include "pfmain/keys.h"

namespace pf::pfmain {

void TextField::set(std::string_view value) {
  value_.assign(value.substr(0, maximum_));
  fresh_ = false;
}

bool TextField::edit(std::string_view key) {
  if (key == kBackspaceKey) {
    if (!value_.empty()) value_.pop_back();
    // Backspace ends the fresh state without clearing, so Backspace followed by typing edits the
    // old value.
    fresh_ = false;
    return true;
  }
  const char c = typedCharacter(key);
  if (c == '\0') return false;
  if (fresh_) value_.clear();
  fresh_ = false;
  if (value_.size() < maximum_) value_ += c;
  return true;
}

int TextField::draw(Screen& screen, int row, int column, std::size_t width, Colours colours) const {
  // A value of 60 characters in a width of 52 skips 8 and returns column + 52.
  const std::size_t skipped = value_.size() > width ? value_.size() - width : 0;
  const std::string_view shown = std::string_view(value_).substr(skipped);
  screen.writePadded(row, column, shown, width, colours);
  return column + static_cast<int>(shown.size());
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace pf::pfmain
