/*
 * Draws a Form's labelled fields and moves between them: current_ picks the field drawn in edit
 * colours that keys go to, handle() turns a key into a move or an edit, and an edit clears the
 * field's bad mark so it is drawn in plain field colours again.
 */
#include "pfmain/form.h"

#include "pfmain/keys.h"

namespace pf::pfmain {

void Form::draw() {
  for (std::size_t index = 0; index < fields_.size(); ++index) drawField(index);
}

void Form::drawField(std::size_t index) {
  const FormField& field = fields_[index];
  if (!field.label.empty()) screen_.write(field.row, field.labelColumn, field.label, kLabelColours);
  // The field under the cursor shows edit colours even when it is marked bad.
  const Colours colours = index == current_ ? kEditColours
                          : field.bad       ? kBadFieldColours
                                            : kFieldColours;
  field.text.draw(screen_, field.row, field.column, field.width, colours);
}

void Form::moveTo(std::size_t index) {
  const std::size_t before = current_;
  current_ = index;
  fields_[current_].text.enter();
  // The old field is drawn first, so when index equals current_ the field ends drawn as current.
  drawField(before);
  drawField(current_);
}

std::string Form::nextKey() {
  const FormField& field = fields_[current_];
  const int column = field.text.draw(screen_, field.row, field.column, field.width, kEditColours);
  return screen_.nextKey(field.row, column);
}

bool Form::handle(std::string_view key, bool& edited) {
  edited = false;
  const std::size_t last = fields_.size() - 1;
  // Moves wrap: with three fields, Tab on the third goes to the first. Enter on the last field is
  // not taken, so handle() returns false and the caller saves.
  if (key == kTabKey || key == kDownKey || (key == kEnterKey && current_ < last)) {
    moveTo(current_ == last ? 0 : current_ + 1);
    return true;
  }
  if (key == kShiftTabKey || key == kUpKey) {
    moveTo(current_ == 0 ? last : current_ - 1);
    return true;
  }
  edited = fields_[current_].text.edit(key);
  if (edited) fields_[current_].bad = false;
  return edited;
}

}  // namespace pf::pfmain
