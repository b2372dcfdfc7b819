#ifndef PF_RECORDMANAGER_RECORD_FILE_H_
#define PF_RECORDMANAGER_RECORD_FILE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "recordmanager/status.h"

namespace pf::recordmanager {

// One open keyed record file, read-only. The record manager keeps one of
// these per open position block. Two kinds exist: our own files (SQLite
// databases, sqlite_record_file.h) and files written by the DOS record
// manager (legacy/legacy_record_file.h); open_record_file.h opens either.
//
// A RecordFile remembers the key of the last positioning call and its
// place along that key, so that getNext continues in that key's order.
class RecordFile {
 public:
  virtual ~RecordFile() = default;

  // Length of the fixed part of every record.
  virtual std::size_t recordLength() const = 0;

  // Length of key `keyNumber`, or 0 when the file has no such key.
  virtual std::size_t keyLength(int keyNumber) const = 0;

  // Finds the first record whose key `keyNumber` is at least `key` (a key
  // of keyLength() bytes; a shorter search value is compared as a prefix
  // padded with the lowest byte value). On kOk points `record` at the
  // record and `foundKey` at its key, in storage the file owns: both stay
  // valid until the next call on this file or its end, and a caller that
  // keeps them longer copies them. kEndOfFile when no record is at or
  // after `key`; kInvalidKeyNumber for an unknown key. On failure neither
  // is changed.
  virtual Status getGreaterOrEqual(int keyNumber, std::string_view key, std::string_view& record,
                                   std::string_view& foundKey) = 0;

  // The record after the current one along the key of the previous
  // positioning call, handed out as getGreaterOrEqual does.
  // kInvalidPositioning when there was none, kEndOfFile after the last
  // record.
  virtual Status getNext(std::string_view& record, std::string_view& foundKey) = 0;
};

// Forwards every call to the file it wraps. A test derives from it and
// overrides the one call that should fail, so that a fault is named by
// file and call ("the third getNext of HISTORY.DAT") and everything else
// stays real; see RecordFileOpener in open_record_file.h.
class RecordFileWrapper : public RecordFile {
 public:
  explicit RecordFileWrapper(std::unique_ptr<RecordFile> target) : target_(std::move(target)) {}

  std::size_t recordLength() const override { return target_->recordLength(); }
  std::size_t keyLength(int keyNumber) const override { return target_->keyLength(keyNumber); }
  Status getGreaterOrEqual(int keyNumber, std::string_view key, std::string_view& record,
                           std::string_view& foundKey) override {
    return target_->getGreaterOrEqual(keyNumber, key, record, foundKey);
  }
  Status getNext(std::string_view& record, std::string_view& foundKey) override {
    return target_->getNext(record, foundKey);
  }

 protected:
  std::unique_ptr<RecordFile> target_;
};

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_RECORD_FILE_H_
