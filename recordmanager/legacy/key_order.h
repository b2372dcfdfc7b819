#ifndef PF_RECORDMANAGER_LEGACY_KEY_ORDER_H_
#define PF_RECORDMANAGER_LEGACY_KEY_ORDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/legacy/key_collation.h"

namespace pf::recordmanager::legacy {

// The records of one key in that key's order, built once at open:
// records with a null key left out, equal keys by insertion rank, then by
// slot order. Building takes O(n log n) time and O(n * key length) memory.
class KeyOrder {
 public:
  // `records[i]` is record i's fixed part, `ranks[i]` its insertion rank
  // (insertion_order.h). REQUIRES: both of the same size.
  KeyOrder(KeyCollation collation, const std::vector<std::string_view>& records,
           const std::vector<std::uint32_t>& ranks);

  const KeyCollation& collation() const { return collation_; }
  // Number of records in the order (those without a null key).
  std::size_t size() const { return order_.size(); }
  // Index of the record at `position` in key order. REQUIRES: position < size().
  std::uint32_t recordAt(std::size_t position) const { return order_[position]; }
  // The first position whose key is at least `rawKey` (keyLength() bytes
  // in the file's raw key layout); size() when there is none.
  std::size_t lowerBound(std::string_view rawKey) const;

 private:
  std::string_view sortFormOf(std::uint32_t record) const;

  KeyCollation collation_;
  std::string sortForms_;  // record i's sort form at i * sortLength()
  std::vector<std::uint32_t> order_;
};

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_KEY_ORDER_H_
