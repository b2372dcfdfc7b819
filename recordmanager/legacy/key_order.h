#ifndef PF_RECORDMANAGER_LEGACY_KEY_ORDER_H_
#define PF_RECORDMANAGER_LEGACY_KEY_ORDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/legacy/key_collation.h"

namespace pf::recordmanager::legacy {

// The records of one key in that key's order: records with a null key left
// out, equal keys by insertion rank. Building takes O(n log n) time; it
// keeps 4 bytes per record and a prefix of each record's sort form of at
// most `prefixLimit` bytes (at least 16): a key whose sort form is longer
// compares the rest only where two prefixes are equal, so memory stays
// proportional to the records, however many segments the key has.
class KeyOrder {
 public:
  // `records[i]` is record i's fixed part, `ranks[i]` its place on its
  // duplicate chain (insertion_order.h); with no ranks, equal keys come in
  // record order. `collation` and `records` must outlive this object.
  // Throws FileProblem (damaged) when equal keys do not form whole chains
  // in chain order, or repeat in a key that allows no duplicates.
  KeyOrder(const KeyCollation& collation, const std::vector<std::string_view>& records,
           const std::vector<std::uint32_t>& ranks, std::size_t prefixLimit, int keyNumber);

  // Number of records in the order (those without a null key).
  std::size_t size() const { return order_.size(); }
  // Index of the record at `position` in key order. REQUIRES: position < size().
  std::uint32_t recordAt(std::size_t position) const { return order_[position]; }
  // The first position whose key is at least `rawKey` (keyLength() bytes
  // in the file's raw key layout); size() when there is none.
  std::size_t lowerBound(std::string_view rawKey) const;

 private:
  std::string_view prefixOf(std::uint32_t record) const;
  // The whole sort form of `record`, into `out`.
  void sortForm(std::uint32_t record, std::string& out) const;
  // <0, 0, >0 as the keys of `a` and `b` compare.
  int compare(std::uint32_t a, std::uint32_t b) const;
  void checkEqualKeys(const std::vector<std::uint32_t>& ranks, int keyNumber) const;

  const KeyCollation& collation_;
  const std::vector<std::string_view>& records_;
  std::size_t prefixLength_;
  std::string prefixes_;  // record i's prefix at i * prefixLength_
  std::vector<std::uint32_t> order_;
};

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_KEY_ORDER_H_
