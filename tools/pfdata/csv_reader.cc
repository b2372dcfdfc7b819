#include "tools/pfdata/csv_reader.h"

namespace pf::pfdata {

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a byte order mark some editors write
}

bool CsvReader::next(std::vector<std::string>& fields, std::string& error) {
  error.clear();
  if (at_ >= text_.size()) return false;
  recordLine_ = currentLine_;
  std::size_t count = 0;
  for (;;) {
    if (fields.size() <= count) fields.emplace_back();
    if (!readField(fields[count++], error)) return false;
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      continue;
    }
    if (!atRecordEnd()) {
      error = "line " + std::to_string(currentLine_) + ": a quoted field is followed by text";
      return false;
    }
    skipRecordEnd();
    fields.resize(count);
    return true;
  }
}

bool CsvReader::atRecordEnd() const {
  return at_ >= text_.size() || text_[at_] == '\n' || text_.substr(at_).starts_with("\r\n");
}

void CsvReader::skipRecordEnd() {
  if (at_ >= text_.size()) return;
  at_ += text_[at_] == '\r' ? 2 : 1;
  ++currentLine_;
}

bool CsvReader::readField(std::string& field, std::string& error) {
  if (at_ < text_.size() && text_[at_] == '"') return readQuoted(field, error);
  std::size_t end = at_;
  while (end < text_.size() && text_[end] != ',' && text_[end] != '\n' &&
         !(text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n')) {
    ++end;
  }
  field.assign(text_.substr(at_, end - at_));
  at_ = end;
  return true;
}

bool CsvReader::readQuoted(std::string& field, std::string& error) {
  const std::size_t startLine = currentLine_;
  field.clear();
  for (++at_; at_ < text_.size(); ++at_) {
    char c = text_[at_];
    if (c == '"') {
      if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
        field += '"';
        ++at_;
        continue;
      }
      ++at_;
      return true;
    }
    if (c == '\n') ++currentLine_;
    field += c;
  }
  error = "line " + std::to_string(startLine) + ": a quoted field has no closing quote";
  return false;
}

}  // namespace pf::pfdata
