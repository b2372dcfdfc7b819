/*
 * Opens a file of the original record manager from its bytes and reads it by key. The constructor
 * reads the control record; readRecords then reads the page map, the collating sequences, the live
 * slots and a view of each record. It also gives each key a KeyCollation whose sequence pointers
 * point into sequences_. A key's order is built on first use by orderOf and cached for one key at
 * a time. getFirst and getGreaterOrEqual set currentKey_ and position_, getNext steps on, and
 * deliver hands out the record and its key. Problems thrown while opening become a status in
 * openLegacyBytes; a key whose order fails leaves the file open with kIoError.
 */
#include "recordmanager/legacy/legacy_record_file.h"

#include <optional>

#include "recordmanager/legacy/file_problem.h"
#include "recordmanager/legacy/insertion_order.h"
#include "recordmanager/legacy/page_map.h"
#include "recordmanager/legacy/record_slots.h"

namespace pf::recordmanager::legacy {

namespace {

// Bytes taken by the variable pointer that follows the record in a slot of a variable-length file.
constexpr std::size_t kVariablePointer = 4;
// Bytes of link space that each key allowing duplicates takes at the end of a slot.
constexpr std::size_t kLinkPairSize = 8;

// Where the file's own sequence is kept in LegacyRecordFile::sequences_:
// no logical page is 0.
constexpr std::uint32_t kFileSequence = 0;
constexpr std::size_t kVersion6SequenceOffset = 6;

// The collating sequence of the file, when a segment uses one without
// naming a numbered one: 6.x keeps it on the first collating-sequence page.
// For the older format we look right after the last key segment descriptor
// in the control record (no sample shows it); a file that does not hold it
// there is refused rather than read in a wrong order.
void readFileSequence(const FileBytes& file, const ControlRecord& controlRecord,
                      const PageMap& pages, std::map<std::uint32_t, CollatingSequence>& sequences) {
  // Only a segment that uses a sequence without naming a numbered one needs the file-wide
  // sequence; if no segment does, nothing is read or checked.
  bool needed = false;
  for (const KeyDescriptor& key : controlRecord.keys) {
    for (const SegmentDescriptor& segment : key.segments)
      needed = needed || (segment.usesCollatingSequence() && !segment.numberedCollatingSequence());
  }
  if (!needed) return;
  if (controlRecord.format == Format::kOlder) {
    std::uint64_t at = controlRecord.olderCollatingOffset;
    // The sequence must fit within the control record's page size and start with the sequence
    // marker; otherwise the file is refused as unsupported.
    if (at + kCollatingSequenceSize > controlRecord.pageSize ||
        file.u8(at) != kCollatingSequenceMarker) {
      refuseUnsupported("the alternate collating sequence is not where it was looked for");
    }
    sequences[kFileSequence] = readCollatingSequence(file, at);
    return;
  }
  if (pages.collatingPages.empty()) refuseDamaged("a key uses a collating sequence the file lacks");
  // 6.x keeps the file sequence kVersion6SequenceOffset bytes into a collating-sequence page, and
  // the first entry of collatingPages supplies it.
  sequences[kFileSequence] =
      readCollatingSequence(file, pages.collatingPages.begin()->second + kVersion6SequenceOffset);
}

// 6.x: the numbered sequences that segments name, each read once.
void readNumberedSequences(const FileBytes& file, const ControlRecord& controlRecord,
                           const PageMap& pages,
                           std::map<std::uint32_t, CollatingSequence>& sequences) {
  for (std::size_t k = 0; k < controlRecord.keys.size(); ++k) {
    for (std::size_t i = 0; i < controlRecord.keys[k].segments.size(); ++i) {
      const SegmentDescriptor& segment = controlRecord.keys[k].segments[i];
      // A page named by several segments is read only once; later segments share its entry.
      if (!segment.numberedCollatingSequence() || sequences.count(segment.collatingPage)) continue;
      auto page = pages.collatingPages.find(segment.collatingPage);
      if (page == pages.collatingPages.end()) {
        refuseDamaged("key " + std::to_string(k) + " segment " + std::to_string(i) +
                      " names logical page " + std::to_string(segment.collatingPage) +
                      " for its collating sequence, which is not a collating-sequence page");
      }
      sequences[segment.collatingPage] =
          readCollatingSequence(file, page->second + kVersion6SequenceOffset);
    }
  }
}

// Where the duplicate links of key `keyNumber` sit in a slot, when the slot
// length shows the layout: [usage counter] record [variable pointer] links.
std::optional<std::size_t> linkOffset(const ControlRecord& controlRecord, std::size_t keyNumber) {
  if (!controlRecord.keys[keyNumber].duplicates()) return std::nullopt;
  std::size_t before = 0, total = 0;
  for (std::size_t k = 0; k < controlRecord.keys.size(); ++k) {
    if (!controlRecord.keys[k].duplicates()) continue;
    before += k < keyNumber;
    ++total;
  }
  // Example: with no usage counter, 6-byte fixed-length records and one key allowing duplicates,
  // the links start at 6 and the slot must be 14 bytes. With two such keys the slot must be 22
  // bytes and the second key's links start at 14. Any other slot length gives nullopt.
  std::size_t links = controlRecord.recordInSlot() + controlRecord.recordLength +
                      (controlRecord.variableLength ? kVariablePointer : 0);
  if (links + total * kLinkPairSize != controlRecord.slotLength) return std::nullopt;
  return links + before * kLinkPairSize;
}

}  // namespace

bool hasLegacySignature(std::string_view firstBytes) {
  if (firstBytes.size() < 4) return false;
  // Fewer than four bytes never match; otherwise the first four must equal one of the two
  // signatures.
  return firstBytes.substr(0, 4) == std::string_view("\0\0\0\0", 4) ||
         firstBytes.substr(0, 4) == std::string_view("FC\0\0", 4);
}

LegacyRecordFile::LegacyRecordFile(FileBytes file)
    : file_(std::move(file)), controlRecord_(readControlRecord(file_)) {
  readRecords();
}

void LegacyRecordFile::readRecords() {
  PageMap pages = readPageMap(file_, controlRecord_);
  // Sequences are read before the collations are built, because sequenceOf hands out addresses of
  // sequences_ entries. std::map entries keep their address as other entries are added.
  readFileSequence(file_, controlRecord_, pages, sequences_);
  readNumberedSequences(file_, controlRecord_, pages, sequences_);
  slots_ = findLiveRecords(file_, controlRecord_, pages);
  records_.reserve(slots_.size());
  for (const RecordSlot& slot : slots_) {
    // Each record is a view into file_ at the slot offset plus the slot's lead-in, recordLength
    // bytes long, so it lives only as long as file_.
    records_.push_back(
        file_.bytes(slot.offset + controlRecord_.recordInSlot(), controlRecord_.recordLength));
  }
  for (const KeyDescriptor& key : controlRecord_.keys) {
    std::vector<const CollatingSequence*> sequences;
    for (const SegmentDescriptor& segment : key.segments) sequences.push_back(sequenceOf(segment));
    collations_.emplace_back(key, std::move(sequences));
  }
}

const CollatingSequence* LegacyRecordFile::sequenceOf(const SegmentDescriptor& segment) const {
  if (!segment.usesCollatingSequence()) return nullptr;
  // A numbered sequence is looked up by its page and the file-wide one under kFileSequence; one
  // that was never read gives null.
  auto it =
      sequences_.find(segment.numberedCollatingSequence() ? segment.collatingPage : kFileSequence);
  return it == sequences_.end() ? nullptr : &it->second;
}

std::string LegacyRecordFile::collatingSequenceName() const {
  auto it = sequences_.find(kFileSequence);
  return it == sequences_.end() ? std::string() : it->second.name;
}

const KeyOrder* LegacyRecordFile::orderOf(int keyNumber) {
  // Only one order is cached. Switching keys drops the previous order before the new one is built,
  // so at most one order's memory is held.
  if (orderKey_ == keyNumber) return order_.get();
  order_.reset();
  orderKey_ = -1;
  try {
    // The fixed record length serves as the prefix limit, so each record keeps at most
    // max(recordLength, 16) prefix bytes.
    order_ = std::make_unique<KeyOrder>(
        collations_[keyNumber], records_,
        insertionRanks(file_, slots_, linkOffset(controlRecord_, keyNumber)),
        controlRecord_.recordLength, keyNumber);
  } catch (const FileProblem& p) {
    // orderKey_ stays -1, so the next call for this key tries the build again.
    problem_ = p.message;
    return nullptr;
  }
  orderKey_ = keyNumber;
  return order_.get();
}

std::size_t LegacyRecordFile::keyLength(int keyNumber) const {
  if (keyNumber < 0 || keyNumber >= keyCount()) return 0;
  return collations_[keyNumber].keyLength();
}

const KeyDescriptor& LegacyRecordFile::keyDescriptor(int keyNumber) const {
  return collations_[keyNumber].key();
}

Status LegacyRecordFile::getGreaterOrEqual(int keyNumber, std::string_view key,
                                           std::string_view& record, std::string_view& foundKey) {
  if (keyNumber < 0 || keyNumber >= keyCount()) return kInvalidKeyNumber;
  std::string search(key.substr(0, keyLength(keyNumber)));
  // The search key is cut or padded with zero bytes to the key length. With a 4-byte key, "ab"
  // searches for "ab\0\0" and "abcdef" for "abcd".
  search.resize(keyLength(keyNumber), '\0');
  const KeyOrder* order = orderOf(keyNumber);
  // A failed build clears currentKey_, so getNext returns kInvalidPositioning rather than using
  // the order_ that was just reset.
  currentKey_ = order ? keyNumber : -1;
  if (!order) return kIoError;
  position_ = order->lowerBound(search);
  return deliver(record, foundKey);
}

Status LegacyRecordFile::getFirst(int keyNumber, std::string_view& record,
                                  std::string_view& foundKey) {
  if (keyNumber < 0 || keyNumber >= keyCount()) return kInvalidKeyNumber;
  const KeyOrder* order = orderOf(keyNumber);
  currentKey_ = order ? keyNumber : -1;
  if (!order) return kIoError;
  position_ = 0;
  return deliver(record, foundKey);
}

Status LegacyRecordFile::getNext(std::string_view& record, std::string_view& foundKey) {
  if (currentKey_ < 0) return kInvalidPositioning;
  // position_ stops at size(), so every getNext after the end returns kEndOfFile.
  if (position_ < order_->size()) ++position_;
  return deliver(record, foundKey);
}

Status LegacyRecordFile::deliver(std::string_view& record, std::string_view& foundKey) {
  if (position_ >= order_->size()) return kEndOfFile;
  record = records_[order_->recordAt(position_)];
  collations_[currentKey_].rawKey(record, foundKey_);
  // foundKey views foundKey_, which the next deliver overwrites; a caller that keeps the key must
  // copy it first.
  foundKey = foundKey_;
  return kOk;
}

std::unique_ptr<LegacyRecordFile> openLegacyBytes(std::string bytes, Status& status,
                                                  std::string* problem) {
  // Any FileProblem from reading the control record, pages, sequences or slots ends up here as a
  // status; the problem pointer may be null.
  try {
    auto file = std::make_unique<LegacyRecordFile>(FileBytes(std::move(bytes)));
    status = kOk;
    return file;
  } catch (const FileProblem& p) {
    status = p.status;
    if (problem) *problem = p.message;
    return nullptr;
  }
}

std::unique_ptr<LegacyRecordFile> openLegacyRecordFile(const std::string& path, Status& status,
                                                       std::string* problem) {
  std::string bytes;
  status = readFileBytes(path, bytes);
  if (status != kOk) {
    // kNotRecordFile from readFileBytes means the path is not a regular file.
    if (problem) {
      *problem = status == kFileNotFound    ? "no such file"
                 : status == kNotRecordFile ? "it is not a regular file"
                                            : "the file cannot be read";
    }
    return nullptr;
  }
  return openLegacyBytes(std::move(bytes), status, problem);
}

std::unique_ptr<RecordFile> openLegacyFile(const std::string& path, Status& status,
                                           std::string* problem) {
  return openLegacyRecordFile(path, status, problem);
}

}  // namespace pf::recordmanager::legacy
