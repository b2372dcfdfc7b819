/*
 * Turns CSV lines into fixed-width records and puts them into a record file, all or nothing.
 * CsvRecords maps each layout field to a Source that names its column and how its value is
 * checked; readHeader must run before next. Given a quote symbol, quoteHeader remaps the sources
 * to the columns of a quote file. importCsv opens the writer only after the header passes, then
 * feeds it records one by one or, with read-ahead, in batches that RecordBatches fills on a thread
 * of its own. It commits only when every record went in.
 */
#include "tools/pfdata/record_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/cp437.h"
#include "platform/quoted_value.h"
#include "platform/utf8.h"
#include "recordmanager/open_record_writer.h"
#include "tools/pfdata/price_field.h"
#include "tools/pfdata/quote_columns.h"

namespace pf::pfdata {

using platform::quotedValue;
using recordmanager::FieldType;
using recordmanager::RecordLayout;

namespace {

// Added to messages when the file was left without any new record.
constexpr const char* kNothingImported = "; nothing was imported";

// Space-separated uppercase hex, so the two bytes 0xC3 0x28 become "C3 28".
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
  // `character` is the 1-based character count used in messages; `at` is the byte offset, advanced
  // by each decoded length.
  for (std::size_t at = 0, character = 1; at < value.size(); ++character) {
    char32_t codePoint = 0;
    std::size_t length = platform::decodeUtf8(value, at, codePoint);
    // A length of 0 means no valid character starts at `at`.
    if (length == 0) {
      // Show the bytes that do not make a character: the lead byte and
      // the continuation bytes after it.
      std::size_t end = at + 1;
      while (end < value.size() && end < at + 4 && (value[end] & 0xC0) == 0x80) ++end;
      // Shows the lead byte plus at most three continuation bytes.
      return "invalid UTF-8 (bytes " + hexBytes(value.substr(at, end - at)) + ") at character " +
             std::to_string(character);
    }
    // Rejects the C0 controls, DEL and the C1 controls; a tab is reported as U+0009.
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

// Printable ASCII, the common case, needs neither check nor conversion.
bool isPrintableAscii(std::string_view value) {
  // Only bytes 0x20 to 0x7E pass. Where char is signed, bytes of 0x80 and above are negative and
  // fail the first test.
  return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

bool fieldBytes(std::string_view value, std::size_t width, std::string& bytes, std::string& error) {
  const bool printable = isPrintableAscii(value);
  // Printable ASCII skips the UTF-8 scan.
  if (std::string problem = printable ? std::string() : textProblem(value); !problem.empty()) {
    error = quotedValue(value) + " holds " + problem;
    return false;
  }
  // Once the scan has passed, bytes without the high bit are the same in code page 437, so they
  // are copied unconverted.
  bool ascii =
      printable || std::all_of(value.begin(), value.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    bytes.assign(value);
  } else {
    std::size_t bad = 0;
    // On failure `bad` is the byte offset of the first character that has no code page 437 form.
    std::optional<std::string> converted = platform::utf8ToCp437(value, &bad);
    if (!converted) {
      char32_t codePoint = 0;
      std::size_t length = platform::decodeUtf8(value, bad, codePoint);
      // Quotes just that character. The max with 1 shows at least one byte even when decoding
      // returns 0.
      error = quotedValue(value.substr(bad, std::max<std::size_t>(length, 1))) +
              " has no code page 437 form";
      return false;
    }
    bytes = std::move(*converted);
  }
  // The width check counts code page 437 bytes, one per character, so "é" counts 1, not its 2
  // UTF-8 bytes.
  if (bytes.size() > width) {
    error = quotedValue(value) + " is " + std::to_string(bytes.size()) +
            " characters long, at most " + std::to_string(width) + " fit";
    return false;
  }
  // Pads with blanks to exactly `width`: "IBM" at width 7 becomes "IBM" and four blanks.
  bytes.resize(width, ' ');
  return true;
}

namespace {

// The header line without its line end, as readHeader compares it.
std::string expectedHeader(const RecordLayout& layout) {
  std::string header;
  for (const auto& field : layout.fields) header += (header.empty() ? "" : ",") + field.name;
  return header;
}

// History is recognised by its record type, not by its field names.
bool isHistory(const RecordLayout& layout) {
  return layout.recordType == recordmanager::historyLayout().recordType;
}

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "  12 " gives "12"; a text of only blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// "1500", "1500.5": the numbers a volume is written as.
bool isNumber(std::string_view text) {
  // "1500.5", "1500." and ".5" pass; "." and "1.2.3" fail. Empty text passes, because allDigits of
  // nothing is true.
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return allDigits(text);
  return text.size() > 1 && allDigits(text.substr(0, point)) && allDigits(text.substr(point + 1));
}

constexpr std::string_view kPriceFields[] = {"quoteA", "quoteB", "quoteC", "quoteD", "quoteE"};

}  // namespace

bool storedDate(std::string_view value, std::string& bytes, std::string& why) {
  // Width 10 both checks the value's length and pads it, so the byte positions checked below
  // always exist.
  if (!fieldBytes(value, 10, bytes, why)) return false;
  // yyyy-mm-dd is stored as mm-dd-yyyy.
  if (bytes.size() == 10 && bytes[4] == '-' && bytes[7] == '-' &&
      allDigits(bytes.substr(0, 4) + bytes.substr(5, 2) + bytes.substr(8, 2))) {
    // Reorders bytes 5–6 and 8–9 before bytes 0–3, giving mm-dd-yyyy.
    bytes = bytes.substr(5, 2) + "-" + bytes.substr(8, 2) + "-" + bytes.substr(0, 4);
  }
  if (recordmanager::isCalendarDate(bytes)) return true;
  // Picks the message: mm-dd-yyyy dashes in place means a wrong day or month, otherwise a wrong
  // shape.
  const bool shaped = bytes[2] == '-' && bytes[5] == '-';
  why = quotedValue(value) +
        (shaped ? " is not a calendar date" : " is not a date in mm-dd-yyyy or yyyy-mm-dd form");
  return false;
}

CsvRecords::CsvRecords(const RecordLayout& layout, CsvReader& reader, std::string quoteSymbol)
    : layout_(layout), reader_(reader), quoteSymbol_(std::move(quoteSymbol)) {
  std::vector<std::string> names;
  const bool history = isHistory(layout_);
  for (const auto& field : layout_.fields) {
    names.push_back(field.name);
    // Each field first takes the CSV column at its own position, so a plain CSV maps columns to
    // fields in layout order.
    Source source{static_cast<int>(sources_.size()), field.name, Check::kText};
    if (field.type == FieldType::kDate) source.check = Check::kDate;
    const bool price = history && std::find(std::begin(kPriceFields), std::end(kPriceFields),
                                            field.name) != std::end(kPriceFields);
    // Only history prices are checked as prices. quoteB and quoteC may be blank; quoteA, quoteD
    // and quoteE may not.
    if (price)
      source.check =
          field.name == "quoteB" || field.name == "quoteC" ? Check::kOptionalPrice : Check::kPrice;
    sources_.push_back(std::move(source));
  }
  // The number of values every line must have.
  columns_ = sources_.size();
  reader_.setFieldNames(std::move(names));
}

bool CsvRecords::readHeader(std::string& error) {
  // A false return with no error means the CSV has no line at all.
  if (!reader_.next(values_, error)) {
    if (error.empty())
      error = "the CSV is empty; its first line must be the header " + expectedHeader(layout_);
    return false;
  }
  // With a symbol the header must be a quote file's, and the plain-header check is skipped.
  if (!quoteSymbol_.empty()) return quoteHeader(error);
  std::string header;
  // Names are rejoined by commas and compared untrimmed with the exact expected line.
  for (const std::string& name : values_) header += (header.empty() ? "" : ",") + name;
  if (header == expectedHeader(layout_)) return true;
  std::vector<std::string> quoteFields;
  std::string ignored;
  // A recognised quote-file header without --symbol gets a hint instead of the plain mismatch
  // message.
  if (isHistory(layout_) && quoteColumns(values_, quoteFields, ignored)) {
    error = "line 1: a quote file (" + quotedValue(header) +
            ") needs its symbol: give it with --symbol SYM";
    return false;
  }
  error = "line 1: the header must be " + expectedHeader(layout_) + ", not " + quotedValue(header);
  return false;
}

bool CsvRecords::quoteHeader(std::string& error) {
  std::string symbol;
  if (!isHistory(layout_)) {
    error = "only history is imported from a quote file";
    return false;
  }
  // The symbol must be non-blank and fit 7 bytes. For the blank case `error` is still empty, so
  // the message is built here; otherwise fieldBytes' reason is prefixed.
  if (trimmed(quoteSymbol_).empty() || !fieldBytes(quoteSymbol_, 7, symbol, error)) {
    error = "--symbol " + (error.empty() ? quotedValue(quoteSymbol_) + " is blank" : error);
    return false;
  }
  std::vector<std::string> fields;
  if (!quoteColumns(values_, fields, error)) {
    error = "line 1: " + error;
    return false;
  }
  // Messages name a column by its name in the header: as it stands when
  // it is one of the known names, quoted and escaped when it is not.
  std::vector<std::string> names;
  // Fields without a quote column become blank; in next() the first field takes the symbol.
  for (Source& source : sources_) source.column = -1;
  for (std::size_t column = 0; column < fields.size(); ++column) {
    // An empty entry in `fields` marks a column that feeds no field, so its header text is quoted.
    names.push_back(fields[column].empty() ? quotedValue(values_[column])
                                           : std::string(trimmed(values_[column])));
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
      if (layout_.fields[i].name == fields[column]) {
        sources_[i].column = static_cast<int>(column);
        sources_[i].name = names.back();
      }
    }
  }
  // Without High and Low, the range of a day is its close.
  const auto quoteA = std::find_if(layout_.fields.begin(), layout_.fields.end(),
                                   [](const auto& field) { return field.name == "quoteA"; });
  // A copy of quoteA's source, the close, which the loop below reuses.
  const Source close = sources_[quoteA - layout_.fields.begin()];
  for (Source& source : sources_) {
    // Only required prices (quoteD, quoteE) lacking a column take the close. Clearing `counted`
    // makes one rounded close count once, not three times.
    if (source.column < 0 && source.check == Check::kPrice) {
      source.column = close.column;
      source.name = close.name;
      source.counted = false;
    }
  }
  // The last field of the layout is checked as a number.
  sources_.back().check = Check::kNumber;  // amount, from the volume
  // From here each line must have as many values as the quote file's header.
  columns_ = fields.size();
  reader_.setFieldNames(std::move(names));
  return true;
}

namespace {

// Appends to `record` what fieldBytes() makes of `value`; printable ASCII
// that fits, the common case, as it stands.
bool appendFieldBytes(std::string_view value, std::size_t width, std::string& record,
                      std::string& why) {
  // Printable ASCII that fits is padded in place, with no temporary string.
  if (value.size() <= width && isPrintableAscii(value)) {
    record.append(value);
    record.append(width - value.size(), ' ');
    return true;
  }
  std::string bytes;
  if (!fieldBytes(value, width, bytes, why)) return false;
  record += bytes;
  return true;
}

}  // namespace

bool CsvRecords::fieldValue(const Source& source, std::size_t width, std::string_view value,
                            std::string& record, std::string& why) {
  switch (source.check) {
    case Check::kOptionalPrice:
      // A blank optional price is stored as blanks only.
      if (trimmed(value).empty()) return appendFieldBytes("", width, record, why);
      [[fallthrough]];
    case Check::kPrice: {
      bool rounded = false;
      // priceFields_ writes the stored text into text_ and reports whether it rounded.
      if (!priceFields_.text(value, text_, rounded, why)) {
        why = quotedValue(value) + " " + why;
        return false;
      }
      // Only counted sources add to the total.
      rounded_ += rounded && source.counted ? 1 : 0;
      return appendFieldBytes(text_, width, record, why);
    }
    case Check::kNumber:
      if (!isNumber(trimmed(value))) {
        why = quotedValue(value) + " is not a number";
        return false;
      }
      // Stores the number without its surrounding blanks, padded to the width.
      return appendFieldBytes(trimmed(value), width, record, why);
    case Check::kDate:
      // storedDate already gives exactly 10 padded bytes, appended as they are.
      if (!storedDate(value, text_, why)) return false;
      record += text_;
      return true;
    case Check::kText:
      break;
  }
  return appendFieldBytes(value, width, record, why);
}

bool CsvRecords::next(std::string& record, std::string& error) {
  if (!reader_.next(values_, error)) return false;
  // A line with, say, 5 values where 6 are expected is refused with both counts.
  if (values_.size() != columns_) {
    error = "line " + std::to_string(reader_.line()) + ": " + std::to_string(values_.size()) +
            " fields, " + std::to_string(columns_) + " expected";
    return false;
  }
  // Each field is appended in layout order, so every record is the sum of the field widths long.
  record.clear();
  std::string why;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const Source& source = sources_[i];
    // A source with a column reads it; otherwise field 0 gets the quote symbol and any other field
    // is blank.
    const std::string_view value = source.column >= 0 ? std::string_view(values_[source.column])
                                   : i == 0           ? std::string_view(quoteSymbol_)
                                                      : std::string_view();
    if (!fieldValue(source, layout_.fields[i].width, value, record, why)) {
      error = "line " + std::to_string(reader_.line()) + ", field " + source.name + ": " + why;
      return false;
    }
  }
  return true;
}

namespace {

// Reads and checks the records of a CSV on a thread of its own, some
// batches ahead of the one that takes them.
class RecordBatches {
 public:
  // The thread starts in the initializer; because thread_ is the last member, everything it uses
  // is built first.
  explicit RecordBatches(CsvRecords& records) : records_(records), thread_([this] { read(); }) {}
  // Setting stopped_ wakes a reader waiting for room so it can return, and join waits for its
  // current read to end.
  ~RecordBatches() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Sets `batch` to the next records, back to back; false at the end,
  // with `error` saying what ended them when it was not the end of the
  // CSV.
  bool next(std::string& batch, std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for a batch or for the end.
    changed_.wait(lock, [&] { return !queued_.empty() || ended_; });
    // Once ended and drained, error_ says why; it is empty at the end of the CSV.
    if (queued_.empty()) {
      error = error_;
      return false;
    }
    // The caller's old string, swapped into the queue slot, moves to spare_ so the reader can
    // reuse its capacity.
    batch.swap(queued_.front());
    spare_.push_back(std::move(queued_.front()));
    queued_.pop_front();
    lock.unlock();
    // Tells the reader a slot is free.
    changed_.notify_all();
    return true;
  }

 private:
  // 64 KiB per batch. The 4 KiB of reserve slack covers the last record crossing the limit.
  static constexpr std::size_t kBatchBytes = 64 << 10;
  // At most 16 batches, about 1 MiB, wait unread.
  static constexpr std::size_t kBatchesAhead = 16;

  void read() {
    std::string batch, record, error;
    for (bool more = true; more;) {
      batch.clear();
      batch.reserve(kBatchBytes + (4 << 10));
      while (batch.size() < kBatchBytes && (more = records_.next(record, error))) batch += record;
      std::unique_lock<std::mutex> lock(mutex_);
      // Waits for room. When stopped, the batch is dropped without being queued.
      changed_.wait(lock, [&] { return stopped_ || queued_.size() < kBatchesAhead; });
      if (stopped_) return;
      // A batch left empty because the CSV ended on a batch boundary is not queued.
      if (!batch.empty()) queued_.push_back(std::move(batch));
      if (!spare_.empty()) {
        batch = std::move(spare_.back());
        spare_.pop_back();
      }
      // ended_ is set under the same lock as the last push, so next() hands out that batch before
      // reporting the end.
      if (!more) {
        ended_ = true;
        error_ = error;
      }
      lock.unlock();
      changed_.notify_all();
    }
  }

  CsvRecords& records_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queued_;
  std::vector<std::string> spare_;  // batches taken, to be filled again
  bool ended_ = false;              // no more batches come
  std::string error_;               // why, when not at the end of the CSV
  bool stopped_ = false;            // the taker wants no more
  std::thread thread_;              // last: it starts once the rest is made
};

}  // namespace

bool importCsv(const std::string& path, const RecordLayout& layout, CsvReader& reader,
               const std::string& quoteSymbol, ImportResult& result, std::string& error,
               bool readAhead) {
  CsvRecords records(layout, reader, quoteSymbol);
  // The key the writer matches records by: the day key for history, the symbol key for positions.
  const int key =
      isHistory(layout) ? recordmanager::kHistoryDayKey : recordmanager::kPositionSymbolKey;
  std::unique_ptr<recordmanager::RecordWriter> writer;
  // The symbols met, looked up without a copy: most records repeat one.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  // The transparent hash and equal_to<> let contains() take a string_view without building a
  // string.
  std::unordered_set<std::string, Hash, std::equal_to<>> symbols;
  const bool history = isHistory(layout);
  // The writer is opened only after the header passes, so a bad header never reaches the record
  // file.
  bool done = records.readHeader(error) &&
              (writer = recordmanager::openRecordWriter(path, layout, error)) != nullptr;
  auto put = [&](std::string_view record) {
    // The first 7 bytes of a history record are its symbol, the width the quote symbol is checked
    // to.
    if (history && !symbols.contains(record.substr(0, 7))) symbols.emplace(record.substr(0, 7));
    return writer->put(record, key, error);
  };
  if (done && readAhead) {
    // Every record has the layout's length.
    const std::size_t length = layout.recordLength();
    // Leaving this scope destroys the batches, stopping and joining the thread even when put fails
    // early.
    RecordBatches batches(records);
    for (std::string batch; done && batches.next(batch, error);) {
      for (std::size_t at = 0; done && at < batch.size(); at += length)
        done = put(std::string_view(batch.data() + at, length));
    }
  }
  // Without read-ahead, records go straight from the CSV to the writer.
  for (std::string record; done && !readAhead && records.next(record, error);) done = put(record);
  // Returning before commit() leaves the file as it was.
  if (done && error.empty() && writer->commit(error)) {
    const recordmanager::WriteCounts counts = writer->counts();
    // The symbols are sorted into a set for the result.
    result = {counts.added, counts.replaced, records.rounded(),
              std::set<std::string>(symbols.begin(), symbols.end())};
    return true;
  }
  // The suffix is added only when no writer was opened or added() is false.
  if (!writer || !writer->added()) error += kNothingImported;
  return false;
}

bool importCsv(const std::string& path, const RecordLayout& layout, std::string_view csv,
               const std::string& quoteSymbol, ImportResult& result, std::string& error) {
  // Text in memory never waits, so read-ahead stays on by default.
  CsvReader reader(CsvReader::textSource(csv));
  return importCsv(path, layout, reader, quoteSymbol, result, error);
}

bool importCsv(const std::string& path, const RecordLayout& layout, std::string_view csv,
               std::string& error) {
  // The result is discarded and no quote symbol is used.
  ImportResult ignored;
  return importCsv(path, layout, csv, {}, ignored, error);
}

bool importCsvFile(const std::string& path, const RecordLayout& layout, const std::string& csvPath,
                   const std::string& quoteSymbol, ImportResult& result, std::string& error) {
  // "-" means standard input, which is never closed here.
  const bool standardInput = csvPath == "-";
  const std::string name = standardInput ? "standard input" : platform::quotedPath(csvPath);
  int fd = standardInput ? STDIN_FILENO : ::open(csvPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  // errno comes from whichever of open or fstat failed.
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = "cannot read " + name + ": " + std::strerror(errno) + kNothingImported;
    if (fd >= 0 && !standardInput) ::close(fd);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    if (!standardInput) ::close(fd);
    error = name + " is a directory, not a CSV file" + kNothingImported;
    return false;
  }
  CsvReader reader(
      [fd](char* buffer, std::size_t size) -> long { return ::read(fd, buffer, size); });
  // A regular file's reads never wait on anyone.
  bool imported =
      importCsv(path, layout, reader, quoteSymbol, result, error, S_ISREG(info.st_mode));
  if (!standardInput) ::close(fd);
  // Every message then starts with the CSV's name.
  if (!imported) error = name + ": " + error;
  return imported;
}

std::string importSummary(const std::string& path, const ImportResult& result, bool prices) {
  std::string summary = platform::quotedPath(path) + ": " + std::to_string(result.added) +
                        " added, " + std::to_string(result.replaced) + " replaced";
  if (!prices) return summary;
  // One rounded price reads "1 price rounded to fit"; any other count uses "prices".
  return summary + ", " + std::to_string(result.rounded) +
         (result.rounded == 1 ? " price" : " prices") + " rounded to fit";
}

}  // namespace pf::pfdata
