/*
 * Writes a record file out as CSV. openListedFile opens the file together with the layout it
 * carries. dumpCsv walks the records in the order of the layout's listing key, starting from the
 * smallest key. appendCsvRecord cuts each record into its fixed-width fields, trims their pad
 * blanks, converts them from code page 437 to UTF-8 and quotes them through csvField. Output
 * gathers in a string that goes to the stream in chunks of a little over 64 KiB.
 */
#include "tools/pfdata/record_dump.h"

#include <memory>

#include "platform/cp437.h"
#include "platform/quoted_value.h"
#include "recordmanager/open_record_file.h"

namespace pf::pfdata {

using recordmanager::RecordLayout;
using recordmanager::Status;

std::string csvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  // Each quote is doubled inside the added quotes, so a"b becomes "a""b".
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string csvHeader(const RecordLayout& layout) {
  std::string header;
  for (const auto& field : layout.fields) header += (header.empty() ? "" : ",") + field.name;
  return header + "\r\n";
}

void appendCsvRecord(const RecordLayout& layout, std::string_view record, std::string& out) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    // Fields lie back to back at their widths: with widths 7 and 10, the second field is bytes 7
    // to 16.
    std::string_view value = record.substr(offset, layout.fields[i].width);
    offset += layout.fields[i].width;
    std::size_t end = value.find_last_not_of(' ');
    // A value of only blanks becomes an empty CSV field.
    value = end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1);
    if (i > 0) out += ',';
    out += csvField(platform::cp437ToUtf8(value));
  }
  out += "\r\n";
}

namespace {

bool flush(std::string& pending, std::FILE* out) {
  bool written = std::fwrite(pending.data(), 1, pending.size(), out) == pending.size();
  pending.clear();
  return written;
}

}  // namespace

std::unique_ptr<recordmanager::RecordFile> openListedFile(const std::string& path,
                                                          const RecordLayout*& layout,
                                                          std::string& error) {
  Status status;
  std::string problem;
  std::unique_ptr<recordmanager::RecordFile> file =
      recordmanager::openRecordFileWithLayout(path, status, problem, layout);
  if (!file) {
    error = "cannot read " + platform::quotedPath(path) + " (status " + std::to_string(status) +
            "): " + problem;
  }
  return file;
}

bool dumpCsv(const std::string& path, std::FILE* out, std::string& error) {
  const RecordLayout* layout = nullptr;
  std::unique_ptr<recordmanager::RecordFile> file = openListedFile(path, layout, error);
  if (!file) return false;
  Status status;
  std::string pending = csvHeader(*layout);
  std::string_view record, key;
  bool written = true;
  // The empty lower bound starts at the first record of the listing key. The loop ends at the
  // first status other than kOk or after a failed write.
  for (status = file->getGreaterOrEqual(layout->listingKey, "", record, key);
       status == recordmanager::kOk && written; status = file->getNext(record, key)) {
    appendCsvRecord(*layout, record, pending);
    // Flushing each time the buffer passes 65536 bytes keeps memory bounded for any file size.
    if (pending.size() > (1 << 16)) written = flush(pending, out);
  }
  // Write failures are reported before the read status, since a broken output makes the read
  // result moot.
  if (!written || !flush(pending, out) || std::fflush(out) != 0) {
    error = "cannot write the output";
    return false;
  }
  // kEndOfFile is the normal end of the walk; any other status means reading stopped early.
  if (status == recordmanager::kEndOfFile) return true;
  error = "reading " + platform::quotedPath(path) + " failed with status " + std::to_string(status);
  return false;
}

}  // namespace pf::pfdata
