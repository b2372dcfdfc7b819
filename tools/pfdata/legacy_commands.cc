/*
 * Reads record files in the original on-disk format through LegacyRecordFile, for the dump and
 * convert commands. isOriginalRecordFile tells such files apart by the signature in their first
 * four bytes. dumpOriginal lists records along a key, as CSV when the record length matches a
 * suite layout and as hex lines otherwise, writing in chunks of about 64 KiB. convertOriginal
 * copies every record in stored order into a new file through a record writer. It checks date
 * fields on the way and commits only at the end.
 */
#include "tools/pfdata/legacy_commands.h"

#include <filesystem>
#include <memory>

#include "platform/cp437.h"
#include "platform/quoted_value.h"
#include "recordmanager/legacy/legacy_record_file.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/record_layout.h"
#include "recordmanager/status_from_errno.h"
#include "tools/pfdata/record_dump.h"

namespace pf::pfdata {

using recordmanager::RecordLayout;
using recordmanager::Status;
using recordmanager::legacy::LegacyRecordFile;

namespace {

// The record length is the only thing used to pick a layout: suiteLayout compares it with these
// two, and history wins if they were ever equal.
constexpr std::size_t kHistoryLength = recordmanager::recordLengthOf(recordmanager::kHistoryFields);
constexpr std::size_t kPositionsLength =
    recordmanager::recordLengthOf(recordmanager::kPositionFields);
// Both record types begin with the symbol.
constexpr recordmanager::FieldPlace kSymbol =
    recordmanager::placeOf(recordmanager::kHistoryFields, "symbol");
// Guarantees that the symbol slice used in convert's messages is right for records of either
// layout.
static_assert(kSymbol.offset ==
                  recordmanager::placeOf(recordmanager::kPositionFields, "symbol").offset &&
              kSymbol.width ==
                  recordmanager::placeOf(recordmanager::kPositionFields, "symbol").width);

// The suite's layout for records of `length` bytes, if it is one of them.
std::unique_ptr<RecordLayout> suiteLayout(std::size_t length) {
  if (length == kHistoryLength)
    return std::make_unique<RecordLayout>(recordmanager::historyLayout());
  if (length == kPositionsLength) {
    return std::make_unique<RecordLayout>(recordmanager::positionsLayout());
  }
  return nullptr;
}

// Returns null and sets `error` with the status and the reader's own explanation when the file
// cannot be opened.
std::unique_ptr<LegacyRecordFile> openOriginal(const std::string& path, std::string& error) {
  Status status;
  std::string problem;
  auto file = recordmanager::legacy::openLegacyRecordFile(path, status, &problem);
  if (!file)
    error = "cannot read " + platform::quotedPath(path) + " (status " + std::to_string(status) +
            "): " + problem;
  return file;
}

// Two lowercase digits per byte, high nibble first: 'I' (0x49) becomes "49". Masking with 15 also
// gives the right low digit for bytes above 0x7f.
std::string hexLine(std::string_view record) {
  static const char kDigits[] = "0123456789abcdef";
  std::string line;
  for (char c : record) {
    line += kDigits[static_cast<unsigned char>(c) >> 4];
    line += kDigits[c & 15];
  }
  return line + "\n";
}

// True only when every byte was written.
bool writeAll(const std::string& text, std::FILE* out) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// Key -1 becomes the listing key of `layout` when the file has it, else 0.
int chosenKey(const LegacyRecordFile& file, const RecordLayout* layout, int keyNumber) {
  if (keyNumber >= 0) return keyNumber;
  return layout && layout->listingKey < file.keyCount() ? layout->listingKey : 0;
}

}  // namespace

bool isOriginalRecordFile(const std::string& path) {
  // A file shorter than four bytes is not an original file.
  std::string first;
  return recordmanager::readStartOfFile(path, 4, first) == recordmanager::kOk &&
         first.size() == 4 && recordmanager::legacy::hasLegacySignature(first);
}

bool dumpOriginal(const std::string& path, int keyNumber, std::FILE* out, std::string& notice,
                  std::string& error) {
  std::unique_ptr<LegacyRecordFile> file = openOriginal(path, error);
  if (!file) return false;
  std::unique_ptr<RecordLayout> layout = suiteLayout(file->recordLength());
  int key = chosenKey(*file, layout.get(), keyNumber);
  // A file without keys gets its own message; otherwise the message gives the valid range.
  if (key >= file->keyCount()) {
    error = file->keyCount() == 0 ? platform::quotedPath(path) + " has no key to list it by"
                                  : platform::quotedPath(path) + " has " +
                                        std::to_string(file->keyCount()) + " keys, numbered from 0";
    return false;
  }
  // Only a notice: the dump goes on with the fixed part of each record.
  if (file->variablePartLeftOut()) {
    notice =
        platform::quotedPath(path) + " has variable-length records: only their fixed part of " +
        std::to_string(file->recordLength()) + " bytes is listed, the variable part was left out";
  }
  // Hex listings have no header.
  std::string text = layout ? csvHeader(*layout) : std::string();
  std::string_view record, found;
  bool written = true;
  Status s = file->getFirst(key, record, found);
  for (; s == recordmanager::kOk && written; s = file->getNext(record, found)) {
    if (layout) {
      appendCsvRecord(*layout, record, text);
    } else {
      text += hexLine(record);
    }
    // Writes the buffer each time it passes 65536 bytes; the comma operator writes and then
    // clears, and a failed write ends the loop through `written`.
    if (text.size() > (1 << 16)) written = writeAll(text, out), text.clear();
  }
  // kEndOfFile is the normal end, and a read error is reported only if output had not already
  // failed.
  if (written && s != recordmanager::kEndOfFile) {
    error = "cannot read " + platform::quotedPath(path) + " by key " + std::to_string(key) +
            " (status " + std::to_string(s) + "): " + file->problem();
    return false;
  }
  // Writes what remains and flushes, so an error on the output is reported here rather than lost.
  if (!written || !writeAll(text, out) || std::fflush(out) != 0) {
    error = "cannot write the output";
    return false;
  }
  return true;
}

namespace {

// A value of an original record for a message: its code page 437 text,
// quoted and escaped.
std::string quotedField(std::string_view value) {
  return platform::quotedValue(platform::cp437ToUtf8(value));
}

// Why `record` cannot go into a file of `layout`, or empty.
std::string recordProblem(const RecordLayout& layout, std::string_view record) {
  // Only date fields are checked, and the first bad one is reported with its field name.
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const recordmanager::FieldDefinition& field = layout.fields[i];
    std::string_view value = record.substr(layout.fieldOffset(i), field.width);
    if (field.type == recordmanager::FieldType::kDate && !recordmanager::isCalendarDate(value)) {
      return field.name + " " + quotedField(value) + " is not a calendar date";
    }
  }
  return "";
}

}  // namespace

bool convertOriginal(const std::string& originalPath, const std::string& newPath,
                     std::string& error) {
  std::error_code ignored;
  // symlink_status, so that a link, even one to nothing, counts as existing and is refused.
  if (std::filesystem::exists(std::filesystem::symlink_status(newPath, ignored))) {
    error = platform::quotedPath(newPath) + " already exists; convert makes a new file";
    return false;
  }
  std::unique_ptr<LegacyRecordFile> file = openOriginal(originalPath, error);
  if (!file) return false;
  std::unique_ptr<RecordLayout> layout = suiteLayout(file->recordLength());
  // Neither suite length: the message names the two lengths convert accepts.
  if (!layout) {
    error = platform::quotedPath(originalPath) + " has records of " +
            std::to_string(file->recordLength()) +
            " bytes; convert takes history (63) and positions (60) files";
    return false;
  }
  // kNewFileOnly, so the writer also refuses a file that appears after the check above.
  auto writer = recordmanager::openRecordWriter(newPath, *layout, error,
                                                recordmanager::WriteTarget::kNewFileOnly);
  if (!writer) return false;
  // Records go in stored order by index, not along any key.
  for (std::size_t i = 0; i < file->recordCount(); ++i) {
    std::string_view record = file->record(i);
    if (std::string why = recordProblem(*layout, record); !why.empty()) {
      // The record number counts from 1, and the symbol is shown from the slice both layouts
      // share.
      error = "record " + std::to_string(i + 1) + " (symbol " +
              quotedField(record.substr(kSymbol.offset, kSymbol.width)) + "): " + why;
      return false;
    }
    if (!writer->add(record, error)) return false;
  }
  // Returning before commit() leaves no file behind.
  return writer->commit(error);
}

}  // namespace pf::pfdata
