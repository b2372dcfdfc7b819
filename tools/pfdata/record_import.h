#ifndef PF_TOOLS_PFDATA_RECORD_IMPORT_H_
#define PF_TOOLS_PFDATA_RECORD_IMPORT_H_

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/record_layout.h"
#include "tools/pfdata/csv_reader.h"
#include "tools/pfdata/price_field.h"

namespace pf::pfdata {

// What an import put into a record file.
struct ImportResult {
  std::size_t added = 0;          // records whose key was not stored
  std::size_t replaced = 0;       // records put in place of the stored ones of their key
  std::size_t rounded = 0;        // decimal prices rounded to fit their field
  std::set<std::string> symbols;  // of history records: their symbols, blank-padded
};

// The records of a CSV, each value checked: well-formed UTF-8 without
// control characters, at most its field's width in code page 437, a
// calendar date in mm-dd-yyyy or yyyy-mm-dd form for a date field (stored
// as mm-dd-yyyy), and for history a price the export reads in quoteA,
// quoteD and quoteE and in quoteB and quoteC when they are not blank
// (priceFieldText: a long decimal is rounded to fit). Messages name the
// CSV line and the field and quote at most a short, escaped prefix of a
// value.
//
// The header names the layout's fields in record order; or, for history
// given `quoteSymbol`, it is the header of a quote file (quote_columns.h),
// whose records are all of that symbol: quoteD and quoteE are its High and
// Low or, without them, its Close; quoteC is blank, and the Volume, when
// given, a number.
class CsvRecords {
 public:
  // `layout` and `reader` must outlive this.
  CsvRecords(const recordmanager::RecordLayout& layout, CsvReader& reader,
             std::string quoteSymbol = {});

  // Reads and checks the header. On failure returns false and sets
  // `error`.
  bool readHeader(std::string& error);

  // The next record. Returns false at the end of the CSV (`error` empty)
  // or on a bad line (`error` set).
  bool next(std::string& record, std::string& error);

  // How many prices of the records so far were rounded to fit.
  std::size_t rounded() const { return rounded_; }

 private:
  enum class Check { kText, kDate, kPrice, kOptionalPrice, kNumber };
  // Where a field's value comes from: a column of the CSV, else the
  // quote file's symbol or nothing (blank).
  struct Source {
    int column = -1;
    std::string name;  // for messages: the field's or the column's name
    Check check = Check::kText;
    bool counted = true;  // false when it repeats a column counted already
  };

  bool quoteHeader(std::string& error);
  // Appends the bytes `value` is stored as to `record`.
  bool fieldValue(const Source& source, std::size_t width, std::string_view value,
                  std::string& record, std::string& why);

  const recordmanager::RecordLayout& layout_;
  CsvReader& reader_;
  std::string quoteSymbol_;
  std::vector<Source> sources_;  // one a field of the layout
  std::size_t columns_ = 0;
  std::vector<std::string> values_;
  std::size_t rounded_ = 0;
  PriceFields priceFields_;
  std::string text_;  // a field's text, made again for each
};

// Puts the records of the CSV that `reader` reads into the record file
// `path`, creating it when missing: all of them or, on any error, none.
// A record whose key is stored (history: symbol and date; positions:
// symbol) replaces the stored records of that key, so the same CSV
// imported twice leaves the file as after once. `quoteSymbol` as for
// CsvRecords. On failure returns false and sets `error` to a sentence
// that ends by saying whether anything was imported. With `readAhead`
// the CSV is read and checked on a thread of its own while the records
// go to the file; only for a source whose reads never wait for a person
// or another program, as the thread reads on until its read returns.
bool importCsv(const std::string& path, const recordmanager::RecordLayout& layout,
               CsvReader& reader, const std::string& quoteSymbol, ImportResult& result,
               std::string& error, bool readAhead = true);

// The same for CSV text in memory.
bool importCsv(const std::string& path, const recordmanager::RecordLayout& layout,
               std::string_view csv, const std::string& quoteSymbol, ImportResult& result,
               std::string& error);
bool importCsv(const std::string& path, const recordmanager::RecordLayout& layout,
               std::string_view csv, std::string& error);

// The same for the CSV file `csvPath` ("-" for standard input), which is
// read in pieces; messages begin with its name.
bool importCsvFile(const std::string& path, const recordmanager::RecordLayout& layout,
                   const std::string& csvPath, const std::string& quoteSymbol, ImportResult& result,
                   std::string& error);

// The one line that says what an import did: "\"HISTORY.DAT\": 3 added,
// 1 replaced, 0 prices rounded to fit"; without `prices` (positions hold
// none) the count of rounded prices is left out.
std::string importSummary(const std::string& path, const ImportResult& result, bool prices = true);

// The date field of `value`, written mm-dd-yyyy or yyyy-mm-dd, as it is
// stored (mm-dd-yyyy). False with `error` set to why when `value` is no
// calendar date in either form.
bool storedDate(std::string_view value, std::string& bytes, std::string& error);

// The text of `value` (UTF-8) for a field of `width` in code page 437,
// blank-padded. On failure returns false and sets `error` to why.
bool fieldBytes(std::string_view value, std::size_t width, std::string& bytes, std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_RECORD_IMPORT_H_
