#ifndef PF_TOOLS_PFDATA_QUOTE_COLUMNS_H_
#define PF_TOOLS_PFDATA_QUOTE_COLUMNS_H_

#include <string>
#include <vector>

namespace pf::pfdata {

// The history field (a name of kHistoryFields) that each column of a
// quote file fills, by the column's name in the header line, any case,
// blanks around it ignored:
//
//   Date                            date
//   Close, Close/Last, Last, Price  quoteA (the price the chart draws)
//   Open                            quoteB
//   High                            quoteD
//   Low                             quoteE
//   Volume, Vol, Vol.               amount
//
// Other columns (Adj Close, Change %, ...) fill nothing. Returns one
// entry a column, empty for a column that fills nothing. Returns false
// with `error` set when Date or Close is missing or two columns fill one
// field.
bool quoteColumns(const std::vector<std::string>& header, std::vector<std::string>& fields,
                  std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_QUOTE_COLUMNS_H_
