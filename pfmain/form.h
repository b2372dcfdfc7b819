#ifndef PF_PFMAIN_FORM_H_
#define PF_PFMAIN_FORM_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pfmain/screen.h"
#include "pfmain/text_field.h"

namespace pf::pfmain {

// One labelled field of a form: the label at (row, labelColumn), the
// field at (row, column), `width` columns wide.
struct FormField {
  std::string label;
  int row = 0;
  int labelColumn = 0;
  int column = 0;
  std::size_t width = 0;
  TextField text;
  bool bad = false;  // its value is refused: shown in kBadFieldColours
};

// Fields typed in one after another. Tab, Down and Enter go to the next
// field, Shift-Tab and Up to the one before (round the ends); the field
// under the cursor is drawn in kEditColours.
class Form {
 public:
  Form(Screen& screen, std::vector<FormField> fields)
      : screen_(screen), fields_(std::move(fields)) {}

  std::size_t size() const { return fields_.size(); }
  FormField& operator[](std::size_t index) { return fields_[index]; }
  const std::string& value(std::size_t index) const { return fields_[index].text.value(); }
  std::size_t current() const { return current_; }
  bool onLast() const { return current_ + 1 == fields_.size(); }

  void draw();
  void drawField(std::size_t index);
  void moveTo(std::size_t index);
  // Waits for a key with the cursor after the current field's text.
  std::string nextKey();
  // Moves or types for `key`: true when it was a key of the form
  // (Enter on the last field is not: the caller takes it as "save").
  // `edited` tells whether a value changed.
  bool handle(std::string_view key, bool& edited);

 private:
  Screen& screen_;
  std::vector<FormField> fields_;
  std::size_t current_ = 0;
};

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_FORM_H_
