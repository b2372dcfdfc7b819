#ifndef PF_TOOLS_PFDATA_CSV_READER_H_
#define PF_TOOLS_PFDATA_CSV_READER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf::pfdata {

// Reads CSV text as RFC 4180 has it: records end with CRLF or LF, fields
// are separated by commas, a field in double quotes may hold commas, line
// ends and doubled quotes. A line end at the very end adds no record. A
// byte order mark at the start is skipped.
//
// The text comes from a source in pieces and is never held whole, and a
// record (one line, or more when a quoted field holds line ends) longer
// than a limit is refused as soon as the limit is passed: an input that
// never ends, such as /dev/zero, costs no more memory than one record.
class CsvReader {
 public:
  // Fills `buffer` with up to `size` bytes of the text; returns how many,
  // 0 at its end, or -1 when reading failed (errno says why).
  using Source = std::function<long(char* buffer, std::size_t size)>;

  // The default limit of a record, far above the longest line of a valid
  // record file CSV: every field of a 4000-byte record in three-byte
  // characters with quotes fits.
  static constexpr std::size_t kMaxRecordBytes = 16384;

  explicit CsvReader(Source source, std::size_t maxRecordBytes = kMaxRecordBytes);

  // A source over `text`, which must outlive the reader.
  static Source textSource(std::string_view text);

  // Names for the fields in error messages ("field symbol"); fields
  // beyond them are named by number from 1 ("field 9").
  void setFieldNames(std::vector<std::string> names) { fieldNames_ = std::move(names); }

  // Reads the next record into `fields`. Returns false at the end of the
  // text, or on malformed input, when `error` is set to a sentence naming
  // the line and the field.
  bool next(std::vector<std::string>& fields, std::string& error);

  // The line on which the record last read starts, counted from 1.
  std::size_t line() const { return recordLine_; }

  // The name of field `index` (from 0) for messages.
  std::string fieldName(std::size_t index) const;

 private:
  static constexpr int kEnd = -1;
  // The next byte without taking it, kEnd at the end of the text or when
  // reading failed (readError_ then holds why).
  int peek();
  void take() { ++at_; }
  bool fill();
  bool readField(std::string& field, std::size_t index, std::string& error);
  bool readQuoted(std::string& field, std::size_t index, std::string& error);
  bool recordTooLong(std::size_t index, std::string& error);
  // Takes a line end (LF or CRLF) when one comes next.
  bool takeLineEnd();

  Source source_;
  std::size_t maxRecordBytes_;
  std::vector<std::string> fieldNames_;
  std::string buffer_;
  std::size_t at_ = 0;           // next byte in buffer_
  std::size_t recordStart_ = 0;  // bytes read before the current record
  std::size_t consumed_ = 0;     // bytes of buffer_ before at 0
  bool ended_ = false;
  bool started_ = false;
  std::string readError_;
  std::size_t currentLine_ = 1;
  std::size_t recordLine_ = 0;
};

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_CSV_READER_H_
