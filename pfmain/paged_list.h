#ifndef PF_PFMAIN_PAGED_LIST_H_
#define PF_PFMAIN_PAGED_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pf::pfmain {

// The place of the cursor in a list shown a page at a time: the entry
// under it, and from that the page and the row on the page.
class PagedList {
 public:
  explicit PagedList(std::size_t rowsPerPage) : rowsPerPage_(rowsPerPage) {}

  // A list of `count` entries; the cursor stays where it was, or on the
  // last entry when the list got shorter.
  void resize(std::size_t count);
  void select(std::size_t index) {
    selected_ = count_ == 0 ? 0 : (index < count_ ? index : count_ - 1);
  }

  std::size_t count() const { return count_; }
  std::size_t selected() const { return selected_; }
  std::size_t pageFirst() const { return selected_ / rowsPerPage_ * rowsPerPage_; }
  std::size_t page() const { return selected_ / rowsPerPage_ + 1; }
  std::size_t pages() const { return count_ == 0 ? 1 : (count_ - 1) / rowsPerPage_ + 1; }
  std::size_t rowOnPage() const { return selected_ - pageFirst(); }

  // "Page 2 of 3   37 positions": where the page stands, and how many
  // `entries` there are.
  std::string pageLine(std::string_view entries) const;

  // Moves the cursor for Up, Down, PgUp, PgDn, Home or End; false for any
  // other key, or when the cursor cannot move that way.
  bool move(std::string_view key);
  // Moves as move() does, then redraws what changed on the screen: the
  // row the cursor left and the row it came to (`drawRow(index)`), or the
  // whole page (`drawPage()`) when the page changed.
  template <typename DrawRow, typename DrawPage>
  bool moveAndDraw(std::string_view key, DrawRow drawRow, DrawPage drawPage) {
    const std::size_t page = pageFirst(), before = selected_;
    if (!move(key)) return false;
    if (pageFirst() != page) {
      drawPage();
    } else {
      drawRow(before);
      drawRow(selected_);
    }
    return true;
  }

 private:
  std::size_t rowsPerPage_;
  std::size_t count_ = 0;
  std::size_t selected_ = 0;
};

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_PAGED_LIST_H_
