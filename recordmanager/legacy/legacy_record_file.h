#ifndef PF_RECORDMANAGER_LEGACY_LEGACY_RECORD_FILE_H_
#define PF_RECORDMANAGER_LEGACY_LEGACY_RECORD_FILE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/legacy/collating_sequence.h"
#include "recordmanager/legacy/control_record.h"
#include "recordmanager/legacy/key_order.h"
#include "recordmanager/legacy/record_slots.h"
#include "recordmanager/record_file.h"

namespace pf::recordmanager::legacy {

// True when `firstBytes` (the file's first bytes, at least 4) carry the
// signature of a file written by the DOS record manager.
bool hasLegacySignature(std::string_view firstBytes);

// A file written by the DOS record manager (the older format or 6.x),
// read whole at open and served read-only from memory; the file on disk is
// not touched again. A key's order is built when the key is first read and
// kept while reading goes on by that key: one order at a time, so that
// memory stays proportional to the file whatever number of keys it has.
class LegacyRecordFile : public RecordFile {
 public:
  // Reads and checks the whole file and finds its live records. Throws
  // FileProblem; use openLegacyRecordFile, which turns that into a status.
  explicit LegacyRecordFile(FileBytes file);
  LegacyRecordFile(const LegacyRecordFile&) = delete;
  LegacyRecordFile& operator=(const LegacyRecordFile&) = delete;

  std::size_t recordLength() const override { return controlRecord_.recordLength; }
  std::size_t keyLength(int keyNumber) const override;
  // A search value shorter than the key is padded with zero bytes; a
  // longer one is cut to the key's length. A call that finds nothing keeps
  // the key, so that a following getNext also gives kEndOfFile. kIoError
  // when the key's order contradicts the file (problem() says how).
  Status getGreaterOrEqual(int keyNumber, std::string_view key, std::string_view& record,
                           std::string_view& foundKey) override;
  Status getNext(std::string_view& record, std::string_view& foundKey) override;
  // The first record in the order of key `keyNumber`, whatever its key:
  // the start of a full listing (a zero search value is not the lowest key
  // of a signed or descending key). Statuses as getGreaterOrEqual.
  Status getFirst(int keyNumber, std::string_view& record, std::string_view& foundKey);

  Format format() const { return controlRecord_.format; }
  std::uint16_t version() const { return controlRecord_.version; }
  std::uint32_t pageSize() const { return controlRecord_.pageSize; }
  std::size_t recordCount() const { return records_.size(); }
  // The fixed part of record `index` in slot order (for a file with no
  // keys, or a copy that needs no order). REQUIRES: index < recordCount().
  std::string_view record(std::size_t index) const { return records_[index]; }
  int keyCount() const { return static_cast<int>(collations_.size()); }
  // REQUIRES: 0 <= keyNumber < keyCount().
  const KeyDescriptor& keyDescriptor(int keyNumber) const;
  // True for a variable-length file: only the fixed part of each record is
  // served, the variable part is left out.
  bool variablePartLeftOut() const { return controlRecord_.variableLength; }
  // The name of the file's alternate collating sequence (the one segments
  // use that name no numbered sequence), empty when there is none.
  std::string collatingSequenceName() const;
  // Why the last read failed with kIoError.
  const std::string& problem() const { return problem_; }

 private:
  void readRecords();
  const CollatingSequence* sequenceOf(const SegmentDescriptor& segment) const;
  // The order of key `keyNumber`, built if it is not the one kept; null
  // when the file contradicts it (problem_ says how).
  const KeyOrder* orderOf(int keyNumber);
  Status deliver(std::string_view& record, std::string_view& foundKey);

  FileBytes file_;
  ControlRecord controlRecord_;
  // The collating sequences, by the logical page that holds them; the
  // file's own sequence under kFileSequence. The collations point into it.
  std::map<std::uint32_t, CollatingSequence> sequences_;
  std::vector<RecordSlot> slots_;          // of the live records, in slot order
  std::vector<std::string_view> records_;  // their fixed parts
  std::vector<KeyCollation> collations_;
  std::unique_ptr<KeyOrder> order_;  // of key orderKey_
  int orderKey_ = -1;
  std::string problem_;
  int currentKey_ = -1;
  std::size_t position_ = 0;
  std::string foundKey_;  // the key handed out last
};

// Opens a file written by the DOS record manager, read-only. On failure
// returns null, sets `status` and, when `problem` is given, a sentence
// naming what is wrong with the file:
//  - kFileNotFound: no such file; kIoError: it cannot be read;
//  - kNotRecordFile: not of these formats, or a variant that is not read
//    (version 7 and later, compressed records, an unknown key type);
//  - kIoError: a damaged file (live records not matching the record count,
//    a table or page reference outside the file, a slot past the end, a
//    key segment outside the record, keys beyond the format's limits, ...).
std::unique_ptr<LegacyRecordFile> openLegacyRecordFile(const std::string& path, Status& status,
                                                       std::string* problem = nullptr);

// The same for callers that need only the RecordFile interface.
std::unique_ptr<RecordFile> openLegacyFile(const std::string& path, Status& status,
                                           std::string* problem = nullptr);

// The same over the bytes of a file already in memory (tests, tools).
std::unique_ptr<LegacyRecordFile> openLegacyBytes(std::string bytes, Status& status,
                                                  std::string* problem = nullptr);

}  // namespace pf::recordmanager::legacy

#endif  // PF_RECORDMANAGER_LEGACY_LEGACY_RECORD_FILE_H_
