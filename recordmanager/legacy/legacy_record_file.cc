#include "recordmanager/legacy/legacy_record_file.h"

#include <optional>

#include "recordmanager/legacy/file_problem.h"
#include "recordmanager/legacy/insertion_order.h"
#include "recordmanager/legacy/page_map.h"
#include "recordmanager/legacy/record_slots.h"

namespace pf::recordmanager::legacy {

namespace {

constexpr std::size_t kVariablePointer = 4;
constexpr std::size_t kLinkPairSize = 8;

// The collating sequence of the file, when a key uses one: 6.x keeps it on
// the first collating-sequence page. For the older format we look right
// after the last key segment descriptor in the control record (no sample shows
// it); a file that does not hold it there is refused rather than read in a
// wrong order.
std::unique_ptr<CollatingSequence> readFileCollatingSequence(const FileBytes& file,
                                                             const ControlRecord& fcr,
                                                             const PageMap& pages) {
  bool needed = false;
  for (const KeyDefinition& key : fcr.keys) {
    for (const KeySegment& s : key.segments) needed = needed || s.usesCollatingSequence();
  }
  if (!needed) return nullptr;
  if (fcr.format == Format::kOlder) {
    std::uint64_t at = fcr.olderCollatingOffset;
    if (at + kCollatingSequenceSize > fcr.pageSize || file.u8(at) != kCollatingSequenceMarker) {
      refuseUnsupported("the alternate collating sequence is not where it was looked for");
    }
    return std::make_unique<CollatingSequence>(readCollatingSequence(file, at));
  }
  if (pages.collatingPages.empty()) refuseDamaged("a key uses a collating sequence the file lacks");
  return std::make_unique<CollatingSequence>(
      readCollatingSequence(file, pages.collatingPages.front() + 6));
}

// Where the duplicate links of key `keyNumber` sit in a slot, when the slot
// length shows the layout: [usage counter] record [variable pointer] links.
std::optional<std::size_t> linkOffset(const ControlRecord& fcr, std::size_t keyNumber) {
  if (!fcr.keys[keyNumber].duplicates()) return std::nullopt;
  std::size_t before = 0, total = 0;
  for (std::size_t k = 0; k < fcr.keys.size(); ++k) {
    if (!fcr.keys[k].duplicates()) continue;
    before += k < keyNumber;
    ++total;
  }
  std::size_t links =
      fcr.recordInSlot() + fcr.recordLength + (fcr.variableLength ? kVariablePointer : 0);
  if (links + total * kLinkPairSize != fcr.slotLength) return std::nullopt;
  return links + before * kLinkPairSize;
}

}  // namespace

bool hasLegacySignature(std::string_view firstBytes) {
  if (firstBytes.size() < 4) return false;
  return firstBytes.substr(0, 4) == std::string_view("\0\0\0\0", 4) ||
         firstBytes.substr(0, 4) == std::string_view("FC\0\0", 4);
}

LegacyRecordFile::LegacyRecordFile(FileBytes file)
    : file_(std::move(file)), fcr_(readControlRecord(file_)) {
  buildKeyOrders();
}

void LegacyRecordFile::buildKeyOrders() {
  PageMap pages = readPageMap(file_, fcr_);
  acs_ = readFileCollatingSequence(file_, fcr_, pages);
  std::vector<RecordSlot> slots = findLiveRecords(file_, fcr_, pages);
  records_.reserve(slots.size());
  for (const RecordSlot& slot : slots) {
    records_.push_back(file_.bytes(slot.offset + fcr_.recordInSlot(), fcr_.recordLength));
  }
  for (std::size_t k = 0; k < fcr_.keys.size(); ++k) {
    keys_.emplace_back(KeyCollation(fcr_.keys[k], acs_.get()), records_,
                       insertionRanks(file_, slots, linkOffset(fcr_, k)));
  }
}

std::size_t LegacyRecordFile::keyLength(int keyNumber) const {
  if (keyNumber < 0 || keyNumber >= keyCount()) return 0;
  return keys_[keyNumber].collation().keyLength();
}

const KeyDefinition& LegacyRecordFile::keyDefinition(int keyNumber) const {
  return keys_[keyNumber].collation().key();
}

Status LegacyRecordFile::getGreaterOrEqual(int keyNumber, std::string_view key, std::string& record,
                                           std::string& foundKey) {
  if (keyNumber < 0 || keyNumber >= keyCount()) return kInvalidKeyNumber;
  std::string search(key.substr(0, keyLength(keyNumber)));
  search.resize(keyLength(keyNumber), '\0');
  currentKey_ = keyNumber;
  position_ = keys_[keyNumber].lowerBound(search);
  return deliver(record, foundKey);
}

Status LegacyRecordFile::getFirst(int keyNumber, std::string& record, std::string& foundKey) {
  if (keyNumber < 0 || keyNumber >= keyCount()) return kInvalidKeyNumber;
  currentKey_ = keyNumber;
  position_ = 0;
  return deliver(record, foundKey);
}

Status LegacyRecordFile::getNext(std::string& record, std::string& foundKey) {
  if (currentKey_ < 0) return kInvalidPositioning;
  if (position_ < keys_[currentKey_].size()) ++position_;
  return deliver(record, foundKey);
}

Status LegacyRecordFile::deliver(std::string& record, std::string& foundKey) {
  const KeyOrder& order = keys_[currentKey_];
  if (position_ >= order.size()) return kEndOfFile;
  std::string_view found = records_[order.recordAt(position_)];
  record.assign(found);
  order.collation().rawKey(found, foundKey);
  return kOk;
}

std::unique_ptr<LegacyRecordFile> openLegacyBytes(std::string bytes, Status& status,
                                                  std::string* problem) {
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
  status = readWholeFile(path, bytes);
  if (status != kOk) {
    if (problem) *problem = status == kFileNotFound ? "no such file" : "the file cannot be read";
    return nullptr;
  }
  return openLegacyBytes(std::move(bytes), status, problem);
}

std::unique_ptr<RecordFile> openLegacyFile(const std::string& path, Status& status,
                                           std::string* problem) {
  return openLegacyRecordFile(path, status, problem);
}

}  // namespace pf::recordmanager::legacy
