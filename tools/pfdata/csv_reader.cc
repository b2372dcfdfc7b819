/*
 * Parses CSV by pulling pieces of up to kPiece bytes from the source into one buffer and scanning
 * that buffer in place. next reads each field through readField or readQuoted, which peek and take
 * bytes and call fill when the buffer runs out. fill drops the bytes already taken, so consumed_ +
 * at_ is always the absolute offset of the next byte. recordTooLong compares that offset with
 * recordStart_. Lines are counted as line ends are taken, including line ends inside quoted
 * fields.
 */
#include "tools/pfdata/csv_reader.h"

#include <cerrno>
#include <cstring>

namespace pf::pfdata {

namespace {

constexpr std::size_t kPiece = 1 << 16;

}  // namespace

CsvReader::CsvReader(Source source, std::size_t maxRecordBytes)
    : source_(std::move(source)), maxRecordBytes_(maxRecordBytes) {}

CsvReader::Source CsvReader::textSource(std::string_view text) {
  return [text, at = std::size_t{0}](char* buffer, std::size_t size) mutable -> long {
    std::size_t count = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, count);
    at += count;
    return static_cast<long>(count);
  };
}

std::string CsvReader::fieldName(std::size_t index) const {
  return index < fieldNames_.size() ? fieldNames_[index] : std::to_string(index + 1);
}

bool CsvReader::fill() {
  if (ended_) return false;
  // Keep only what is not taken yet; the buffer never holds more than one
  // piece and the bytes left of the last.
  consumed_ += at_;
  buffer_.erase(0, at_);
  at_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kPiece);
  long count = 0;
  do {
    count = source_(buffer_.data() + kept, kPiece);
  } while (count < 0 && errno == EINTR);
  buffer_.resize(kept + static_cast<std::size_t>(count > 0 ? count : 0));
  if (count < 0) readError_ = std::strerror(errno);
  // Once ended_ is set, the source is never called again, whether the cause was the end of the
  // text or an error.
  if (count <= 0) ended_ = true;
  return count > 0;
}

int CsvReader::peek() {
  if (at_ == buffer_.size() && !fill()) return kEnd;
  return static_cast<unsigned char>(buffer_[at_]);
}

bool CsvReader::recordTooLong(std::size_t index, std::string& error) {
  if (consumed_ + at_ - recordStart_ <= maxRecordBytes_) return false;
  error = "line " + std::to_string(recordLine_) + ", field " + fieldName(index) +
          ": the line is longer than " + std::to_string(maxRecordBytes_) +
          " bytes, which no record needs";
  return true;
}

bool CsvReader::takeLineEnd() {
  int c = peek();
  if (c == '\n') {
    take();
  } else if (c == '\r') {
    if (at_ + 1 == buffer_.size()) fill();  // keeps the CR, so at_ stays valid
    // A CR that is followed by something other than LF, or that is the last byte, is not a line
    // end here, and the caller reports it.
    if (at_ + 1 >= buffer_.size() || buffer_[at_ + 1] != '\n') return false;
    at_ += 2;
  } else {
    return false;
  }
  ++currentLine_;
  return true;
}

bool CsvReader::next(std::vector<std::string>& fields, std::string& error) {
  error.clear();
  if (!started_) {
    started_ = true;
    // At least three bytes are gathered first, so a byte order mark split across small pieces is
    // still recognised.
    while (buffer_.size() < 3 && fill()) {
    }
    // recordStart_ is set after this point, so the skipped mark does not count against the first
    // record's limit.
    if (std::string_view(buffer_).starts_with("\xEF\xBB\xBF")) at_ = 3;
  }
  // A final line end is taken together with the record before it, so the end of the text shows up
  // here and no empty record is added.
  if (peek() == kEnd) {
    if (!readError_.empty()) error = "reading failed: " + readError_;
    return false;
  }
  recordLine_ = currentLine_;
  recordStart_ = consumed_ + at_;
  std::size_t count = 0;
  for (;;) {
    // The fields vector is reused between calls: its strings are overwritten and the vector is
    // shrunk at the end, so their storage is kept.
    if (fields.size() <= count) fields.emplace_back();
    if (!readField(fields[count], count, error)) return false;
    ++count;
    int c = peek();
    if (c == ',') {
      take();
      continue;
    }
    // The end of the text ends a record just as a line end does, unless a failed read caused it.
    if (c == kEnd && !readError_.empty()) {
      error = "reading failed: " + readError_;
      return false;
    }
    if (c != kEnd && !takeLineEnd()) {
      error = "line " + std::to_string(currentLine_) + ", field " + fieldName(count - 1) +
              ": a quoted field is followed by text";
      return false;
    }
    fields.resize(count);
    return true;
  }
}

bool CsvReader::readField(std::string& field, std::size_t index, std::string& error) {
  field.clear();
  if (peek() == '"') return readQuoted(field, index, error);
  for (;;) {
    // Take the bytes up to the next comma or line end in one go.
    std::size_t end = at_;
    // The scan runs directly over the buffered bytes, so a long field is appended once per piece
    // instead of byte by byte.
    while (end < buffer_.size() && buffer_[end] != ',' && buffer_[end] != '\n' &&
           buffer_[end] != '\r') {
      ++end;
    }
    field.append(buffer_, at_, end - at_);
    at_ = end;
    // Because the check runs after each stretch, a line with no separators is refused within one
    // piece of passing the limit.
    if (recordTooLong(index, error)) return false;
    int c = peek();
    if (c == kEnd || c == ',' || c == '\n') return true;
    if (c == '\r') {
      // A CR at the end of the buffer needs the next piece to tell CRLF from a lone CR, and fill
      // keeps the CR because at_ still points at it.
      if (at_ + 1 == buffer_.size()) fill();
      if (at_ + 1 < buffer_.size() && buffer_[at_ + 1] == '\n') return true;
      field += '\r';  // a CR alone is part of the value
      take();
    }
  }
}

bool CsvReader::readQuoted(std::string& field, std::size_t index, std::string& error) {
  const std::size_t startLine = currentLine_;
  take();
  for (int c; (c = peek()) != kEnd;) {
    take();
    if (recordTooLong(index, error)) return false;
    if (c == '"') {
      // A quote not followed by a second quote closes the field, and next checks whatever comes
      // after it. A doubled quote adds one quote to the field.
      if (peek() != '"') return true;
      take();
    } else if (c == '\n') {
      ++currentLine_;
    }
    field += static_cast<char>(c);
  }
  // The message names the line where the quote opened, not the line where the text ran out.
  error = readError_.empty() ? "line " + std::to_string(startLine) + ", field " + fieldName(index) +
                                   ": a quoted field has no closing quote"
                             : "reading failed: " + readError_;
  return false;
}

}  // namespace pf::pfdata
