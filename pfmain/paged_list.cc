/*
 * Keeps a list cursor's index inside the entry count and moves it by a row, a page or to either
 * end on the navigation keys.
 */
#include "pfmain/paged_list.h"

#include "pfmain/keys.h"

namespace pf::pfmain {

void PagedList::resize(std::size_t count) {
  count_ = count;
  // Selecting the old index again clamps it: shrinking to 4 entries with the cursor on 7 leaves it
  // on 3.
  select(selected_);
}

std::string PagedList::pageLine(std::string_view entries) const {
  return "Page " + std::to_string(page()) + " of " + std::to_string(pages()) + "   " +
         std::to_string(count_) + " " + std::string(entries);
}

bool PagedList::move(std::string_view key) {
  if (count_ == 0) return false;
  const std::size_t last = count_ - 1;
  std::size_t next = selected_;
  if (key == kUpKey && selected_ > 0) next = selected_ - 1;
  if (key == kDownKey && selected_ < last) next = selected_ + 1;
  // PgUp goes to the first row of the previous page, and PgDn to the first row of the next page,
  // only when such a page exists.
  if (key == kPageUpKey && pageFirst() > 0) next = pageFirst() - rowsPerPage_;
  if (key == kPageDownKey && pageFirst() + rowsPerPage_ <= last) next = pageFirst() + rowsPerPage_;
  if (key == kHomeKey) next = 0;
  if (key == kEndKey) next = last;
  const bool moved = next != selected_;
  selected_ = next;
  return moved;
}

}  // namespace pf::pfmain
