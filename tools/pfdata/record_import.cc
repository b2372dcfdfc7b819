#include "tools/pfdata/record_import.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "recordmanager/sqlite_record_writer.h"
#include "tools/pfdata/csv_reader.h"

namespace pf::pfdata {

using recordmanager::FieldType;
using recordmanager::RecordLayout;

namespace {

std::size_t utf8Length(char lead) {
  unsigned char byte = static_cast<unsigned char>(lead);
  return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

}  // namespace

bool fieldBytes(std::string_view value, std::size_t width, std::string& bytes, std::string& error) {
  bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    bytes.assign(value);
  } else {
    std::size_t bad = 0;
    std::optional<std::string> converted = platform::utf8ToCp437(value, &bad);
    if (!converted) {
      error = "\"" + std::string(value.substr(bad, utf8Length(value[bad]))) +
              "\" is not UTF-8 or has no code page 437 form";
      return false;
    }
    bytes = std::move(*converted);
  }
  if (bytes.size() > width) {
    error = "\"" + std::string(value) + "\" is " + std::to_string(bytes.size()) +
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

bool checkHeader(CsvReader& reader, const RecordLayout& layout, std::string& error) {
  std::vector<std::string> names;
  if (!reader.next(names, error)) {
    if (error.empty())
      error = "the CSV is empty; its first line must be the header " + expectedHeader(layout);
    return false;
  }
  std::string header;
  for (const std::string& name : names) header += (header.empty() ? "" : ",") + name;
  if (header == expectedHeader(layout)) return true;
  error = "line 1: the header must be " + expectedHeader(layout);
  return false;
}

bool valueProblem(const recordmanager::FieldDefinition& field, std::string_view value,
                  std::string& bytes, std::string& why) {
  if (!fieldBytes(value, field.width, bytes, why)) return true;
  if (field.type != FieldType::kDate || recordmanager::isCalendarDate(bytes)) return false;
  bool shaped = bytes.size() == 10 && bytes[2] == '-' && bytes[5] == '-';
  why = "\"" + std::string(value) +
        (shaped ? "\" is not a calendar date" : "\" is not a date in mm-dd-yyyy form");
  return true;
}

// The record of one CSV line, or false with `error` set.
bool buildRecord(const RecordLayout& layout, const std::vector<std::string>& values,
                 std::size_t line, std::string& record, std::string& error) {
  if (values.size() != layout.fields.size()) {
    error = "line " + std::to_string(line) + ": " + std::to_string(values.size()) + " fields, " +
            std::to_string(layout.fields.size()) + " expected";
    return false;
  }
  record.clear();
  std::string bytes, why;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (valueProblem(layout.fields[i], values[i], bytes, why)) {
      error = "line " + std::to_string(line) + ", field " + layout.fields[i].name + ": " + why;
      return false;
    }
    record += bytes;
  }
  return true;
}

}  // namespace

bool importCsv(const std::string& path, const RecordLayout& layout, std::string_view csv,
               std::string& error) {
  CsvReader reader(csv);
  if (!checkHeader(reader, layout, error)) return false;
  std::unique_ptr<recordmanager::SqliteRecordWriter> writer =
      recordmanager::SqliteRecordWriter::open(path, layout, error);
  if (!writer) return false;
  std::vector<std::string> values;
  std::string record;
  while (reader.next(values, error)) {
    if (!buildRecord(layout, values, reader.line(), record, error)) return false;
    if (!writer->add(record, error)) return false;
  }
  // Returning before commit() leaves the file as it was.
  return error.empty() && writer->commit(error);
}

}  // namespace pf::pfdata
