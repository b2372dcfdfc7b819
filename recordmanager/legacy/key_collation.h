#ifndef PF_RECORDMANAGER_LEGACY_KEY_COLLATION_H_
#define PF_RECORDMANAGER_LEGACY_KEY_COLLATION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/legacy/collating_sequence.h"
#include "recordmanager/legacy/key_descriptor.h"

namespace pf::recordmanager::legacy {

// How one key of a file orders its records. Each segment's bytes are
// turned into a sort form of fixed length that compares with memcmp as
// the record manager compares that segment (type, collating sequence,
// descending); a key's sort form is its segments' forms in order.
class KeyCollation {
 public:
  // `sequences[i]` is the collating sequence of segment i, null for a
  // segment that uses none; each must outlive this object. REQUIRES: one
  // entry per segment.
  KeyCollation(KeyDescriptor key, std::vector<const CollatingSequence*> sequences);

  const KeyDescriptor& key() const { return key_; }
  std::size_t keyLength() const { return key_.length(); }
  std::size_t sortLength() const { return sortLength_; }

  // Sets `out` to the key of `record` in its raw layout: the segments'
  // bytes in order. REQUIRES: every segment lies within `record` (checked
  // at open).
  void rawKey(std::string_view record, std::string& out) const;
  // True when the key rule leaves a record with this raw key out.
  bool isNull(std::string_view rawKey) const;
  // Appends the sort form of `rawKey` (keyLength() bytes) to `out`.
  void appendSortForm(std::string_view rawKey, std::string& out) const;

 private:
  KeyDescriptor key_;
  std::vector<const CollatingSequence*> sequences_;
  std::size_t sortLength_;
};

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_KEY_COLLATION_H_
