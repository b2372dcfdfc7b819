#include "tools/pfdata/record_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "platform/quoted_value.h"
#include "platform/utf8.h"
#include "recordmanager/open_record_writer.h"

namespace pf::pfdata {

using platform::quotedValue;
using recordmanager::FieldType;
using recordmanager::RecordLayout;

namespace {

constexpr const char* kNothingImported = "; nothing was imported";

std::string hexBytes(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ",
                  static_cast<unsigned char>(c));
    text += hex;
  }
  return text;
}

// Empty when `value` is well-formed UTF-8 without control characters,
// else what is wrong.
std::string textProblem(std::string_view value) {
  for (std::size_t at = 0, character = 1; at < value.size(); ++character) {
    char32_t codePoint = 0;
    std::size_t length = platform::decodeUtf8(value, at, codePoint);
    if (length == 0) {
      // Show the bytes that do not make a character: the lead byte and
      // the continuation bytes after it.
      std::size_t end = at + 1;
      while (end < value.size() && end < at + 4 && (value[end] & 0xC0) == 0x80) ++end;
      return "invalid UTF-8 (bytes " + hexBytes(value.substr(at, end - at)) + ") at character " +
             std::to_string(character);
    }
    if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F)) {
      char name[8];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
      return std::string("a control character (") + name + ") at character " +
             std::to_string(character);
    }
    at += length;
  }
  return {};
}

}  // namespace

bool fieldBytes(std::string_view value, std::size_t width, std::string& bytes, std::string& error) {
  if (std::string problem = textProblem(value); !problem.empty()) {
    error = quotedValue(value) + " holds " + problem;
    return false;
  }
  bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    bytes.assign(value);
  } else {
    std::size_t bad = 0;
    std::optional<std::string> converted = platform::utf8ToCp437(value, &bad);
    if (!converted) {
      char32_t codePoint = 0;
      std::size_t length = platform::decodeUtf8(value, bad, codePoint);
      error = quotedValue(value.substr(bad, std::max<std::size_t>(length, 1))) +
              " has no code page 437 form";
      return false;
    }
    bytes = std::move(*converted);
  }
  if (bytes.size() > width) {
    error = quotedValue(value) + " is " + std::to_string(bytes.size()) +
            " characters long, at most " + std::to_string(width) + " fit";
    return false;
  }
  bytes.resize(width, ' ');
  return true;
}

namespace {

std::string expectedHeader(const RecordLayout& layout) {
  std::string header;
  for (const auto& field : layout.fields) header += (header.empty() ? "" : ",") + field.name;
  return header;
}

bool valueProblem(const recordmanager::FieldDefinition& field, std::string_view value,
                  std::string& bytes, std::string& why) {
  if (!fieldBytes(value, field.width, bytes, why)) return true;
  if (field.type != FieldType::kDate || recordmanager::isCalendarDate(bytes)) return false;
  bool shaped = bytes.size() == 10 && bytes[2] == '-' && bytes[5] == '-';
  why = quotedValue(value) +
        (shaped ? " is not a calendar date" : " is not a date in mm-dd-yyyy form");
  return true;
}

}  // namespace

CsvRecords::CsvRecords(const RecordLayout& layout, CsvReader& reader)
    : layout_(layout), reader_(reader) {
  std::vector<std::string> names;
  for (const auto& field : layout_.fields) names.push_back(field.name);
  reader_.setFieldNames(std::move(names));
}

bool CsvRecords::readHeader(std::string& error) {
  if (!reader_.next(values_, error)) {
    if (error.empty())
      error = "the CSV is empty; its first line must be the header " + expectedHeader(layout_);
    return false;
  }
  std::string header;
  for (const std::string& name : values_) header += (header.empty() ? "" : ",") + name;
  if (header == expectedHeader(layout_)) return true;
  error = "line 1: the header must be " + expectedHeader(layout_) + ", not " + quotedValue(header);
  return false;
}

bool CsvRecords::next(std::string& record, std::string& error) {
  if (!reader_.next(values_, error)) return false;
  const std::string line = "line " + std::to_string(reader_.line());
  if (values_.size() != layout_.fields.size()) {
    error = line + ": " + std::to_string(values_.size()) + " fields, " +
            std::to_string(layout_.fields.size()) + " expected";
    return false;
  }
  record.clear();
  std::string bytes, why;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (valueProblem(layout_.fields[i], values_[i], bytes, why)) {
      error = line + ", field " + layout_.fields[i].name + ": " + why;
      return false;
    }
    record += bytes;
  }
  return true;
}

bool importCsv(const std::string& path, const RecordLayout& layout, CsvReader& reader,
               std::string& error) {
  CsvRecords records(layout, reader);
  std::unique_ptr<recordmanager::RecordWriter> writer;
  std::string record;
  bool done = records.readHeader(error) &&
              (writer = recordmanager::openRecordWriter(path, layout, error)) != nullptr;
  while (done && records.next(record, error)) done = writer->add(record, error);
  // Returning before commit() leaves the file as it was.
  if (done && error.empty() && writer->commit(error)) return true;
  if (!writer || !writer->added()) error += kNothingImported;
  return false;
}

bool importCsv(const std::string& path, const RecordLayout& layout, std::string_view csv,
               std::string& error) {
  CsvReader reader(CsvReader::textSource(csv));
  return importCsv(path, layout, reader, error);
}

bool importCsvFile(const std::string& path, const RecordLayout& layout, const std::string& csvPath,
                   std::string& error) {
  int fd = ::open(csvPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = "cannot read " + platform::quotedPath(csvPath) + ": " + std::strerror(errno) +
            kNothingImported;
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = platform::quotedPath(csvPath) + " is a directory, not a CSV file" + kNothingImported;
    return false;
  }
  CsvReader reader(
      [fd](char* buffer, std::size_t size) -> long { return ::read(fd, buffer, size); });
  bool imported = importCsv(path, layout, reader, error);
  ::close(fd);
  if (!imported) error = platform::quotedPath(csvPath) + ": " + error;
  return imported;
}

}  // namespace pf::pfdata
