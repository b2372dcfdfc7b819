#ifndef PF_TOOLS_PFDATA_CSV_READER_H_
#define PF_TOOLS_PFDATA_CSV_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pf::pfdata {

// Reads CSV text as RFC 4180 has it: records end with CRLF or LF, fields
// are separated by commas, a field in double quotes may hold commas, line
// ends and doubled quotes. A line end at the very end adds no record.
class CsvReader {
 public:
  // `text` must outlive the reader.
  explicit CsvReader(std::string_view text);

  // Reads the next record into `fields`. Returns false at the end of the
  // text, or on malformed input, when `error` is set to a sentence.
  bool next(std::vector<std::string>& fields, std::string& error);

  // The line on which the record last read starts, counted from 1.
  std::size_t line() const { return recordLine_; }

 private:
  bool readField(std::string& field, std::string& error);
  bool readQuoted(std::string& field, std::string& error);
  bool atRecordEnd() const;
  void skipRecordEnd();

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t currentLine_ = 1;
  std::size_t recordLine_ = 0;
};

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_CSV_READER_H_
