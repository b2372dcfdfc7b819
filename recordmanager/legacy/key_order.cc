/*
 * Builds one key's record order once and answers positioned lookups in it. The constructor
 * computes every record's sort form, keeps only a fixed-length prefix of it in prefixes_, and
 * collects the indices of records with a non-null key in order_. It sorts them by key, then rank,
 * then index, and then checks the runs of equal keys. compare and lowerBound look at stored
 * prefixes first and rebuild whole sort forms through sortForm only when two prefixes tie and the
 * prefix is shorter than the form.
 */
#include "recordmanager/legacy/key_order.h"

#include <algorithm>

#include "recordmanager/legacy/file_problem.h"

namespace pf::recordmanager::legacy {

namespace {
// The floor on the prefix length, so even short records keep up to 16 bytes of each sort form.
constexpr std::size_t kShortestPrefix = 16;
}  // namespace

KeyOrder::KeyOrder(const KeyCollation& collation, const std::vector<std::string_view>& records,
                   const std::vector<std::uint32_t>& ranks, std::size_t prefixLimit, int keyNumber)
    : collation_(collation),
      records_(records),
      prefixLength_(std::min(collation.sortLength(), std::max(prefixLimit, kShortestPrefix))) {
  // Every record gets a prefix slot, null keys included, because prefixOf finds a prefix by record
  // index. Example: a sortLength of 40 with a prefixLimit of 6 gives min(40, max(6, 16)) = 16; a
  // sortLength of 10 gives 10, the whole form.
  prefixes_.reserve(records.size() * prefixLength_);
  std::string raw, form;
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    collation_.rawKey(records[i], raw);
    form.clear();
    collation_.appendSortForm(raw, form);
    prefixes_.append(form, 0, prefixLength_);
    if (!collation_.isNull(raw)) order_.push_back(i);
  }
  // Ties on key fall to the insertion rank and then to the record index, so the order is total and
  // the same on every build. checkEqualKeys relies on equal keys sitting in rank order.
  std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (int c = compare(a, b); c != 0) return c < 0;
    if (!ranks.empty() && ranks[a] != ranks[b]) return ranks[a] < ranks[b];
    return a < b;
  });
  checkEqualKeys(ranks, keyNumber);
}

std::string_view KeyOrder::prefixOf(std::uint32_t record) const {
  return std::string_view(prefixes_).substr(record * prefixLength_, prefixLength_);
}

void KeyOrder::sortForm(std::uint32_t record, std::string& out) const {
  std::string raw;
  collation_.rawKey(records_[record], raw);
  out.clear();
  collation_.appendSortForm(raw, out);
}

int KeyOrder::compare(std::uint32_t a, std::uint32_t b) const {
  // A prefix that is the whole form settles the comparison even when the prefixes are equal.
  if (int c = prefixOf(a).compare(prefixOf(b)); c != 0 || prefixLength_ == collation_.sortLength())
    return c;
  std::string formA, formB;
  sortForm(a, formA);
  sortForm(b, formB);
  return formA.compare(formB);
}

// The record manager links every record of one key value into a chain
// and lets a key without duplicates hold each value once. Equal keys that
// break either rule mean the file contradicts itself: its order cannot be
// trusted, so it is not listed.
void KeyOrder::checkEqualKeys(const std::vector<std::uint32_t>& ranks, int keyNumber) const {
  std::string key = "key " + std::to_string(keyNumber);
  for (std::size_t i = 0; i < order_.size(); ++i) {
    bool sameAsBefore = i > 0 && compare(order_[i - 1], order_[i]) == 0;
    if (sameAsBefore && !collation_.key().duplicates()) {
      refuseDamaged(key + " allows no duplicates, yet records " +
                    std::to_string(order_[i - 1] + 1) + " and " + std::to_string(order_[i] + 1) +
                    " have the same value");
    }
    if (ranks.empty()) continue;
    // Within a run of equal keys the ranks must go 0, 1, 2 and so on. Ranks 0 then 0 (two heads)
    // or 0 then 2 (a gap) fail at the second record. Record numbers in messages are one-based.
    std::uint32_t expected = sameAsBefore ? ranks[order_[i - 1]] + 1 : 0;
    if (ranks[order_[i]] != expected) {
      refuseDamaged("the duplicate links of " + key +
                    " do not chain the records of its value at record " +
                    std::to_string(order_[i] + 1));
    }
  }
}

std::size_t KeyOrder::lowerBound(std::string_view rawKey) const {
  std::string wanted, form;
  collation_.appendSortForm(rawKey, wanted);
  std::string_view wantedPrefix = std::string_view(wanted).substr(0, prefixLength_);
  auto it = std::lower_bound(order_.begin(), order_.end(), wanted,
                             [&](std::uint32_t record, const std::string& value) {
                               int c = prefixOf(record).compare(wantedPrefix);
                               // Here the prefixes tie and are shorter than the form, so the
                               // record's full form is rebuilt into the shared buffer and compared
                               // with the searched form.
                               if (c != 0 || prefixLength_ == wanted.size()) return c < 0;
                               sortForm(record, form);
                               return form < value;
                             });
  return static_cast<std::size_t>(it - order_.begin());
}

}  // namespace pf::recordmanager::legacy
