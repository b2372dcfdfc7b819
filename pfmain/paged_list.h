#ifndef PF_PFMAIN_PAGED_LIST_H_
#define PF_PFMAIN_PAGED_LIST_H_

#include <cstddef>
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

  // Moves the cursor for Up, Down, PgUp, PgDn, Home or End; false for any
  // other key, or when the cursor cannot move that way.
  bool move(std::string_view key);

 private:
  std::size_t rowsPerPage_;
  std::size_t count_ = 0;
  std::size_t selected_ = 0;
};

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_PAGED_LIST_H_
