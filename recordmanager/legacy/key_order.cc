#include "recordmanager/legacy/key_order.h"

#include <algorithm>

namespace pf::recordmanager::legacy {

KeyOrder::KeyOrder(KeyCollation collation, const std::vector<std::string_view>& records,
                   const std::vector<std::uint32_t>& ranks)
    : collation_(std::move(collation)) {
  sortForms_.reserve(records.size() * collation_.sortLength());
  std::string raw;
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    collation_.rawKey(records[i], raw);
    collation_.appendSortForm(raw, sortForms_);
    if (!collation_.isNull(raw)) order_.push_back(i);
  }
  std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    int c = sortFormOf(a).compare(sortFormOf(b));
    if (c != 0) return c < 0;
    return ranks[a] != ranks[b] ? ranks[a] < ranks[b] : a < b;
  });
}

std::string_view KeyOrder::sortFormOf(std::uint32_t record) const {
  std::size_t length = collation_.sortLength();
  return std::string_view(sortForms_).substr(record * length, length);
}

std::size_t KeyOrder::lowerBound(std::string_view rawKey) const {
  std::string wanted;
  collation_.appendSortForm(rawKey, wanted);
  auto it = std::lower_bound(
      order_.begin(), order_.end(), wanted,
      [&](std::uint32_t record, const std::string& value) { return sortFormOf(record) < value; });
  return static_cast<std::size_t>(it - order_.begin());
}

}  // namespace pf::recordmanager::legacy
