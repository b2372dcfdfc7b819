/*
 * Maps each column name in a quote file's header line onto the history field it fills, using a
 * fixed table of lower-case names. Each header name is trimmed of spaces and lowered, then looked
 * up, and its field is recorded in that column's slot. A second column for a field that is already
 * taken fails with a message, and so does a missing date or quoteA field at the end.
 */
#include "tools/pfdata/quote_columns.h"

#include <algorithm>
#include <string_view>

#include "platform/quoted_value.h"

namespace pf::pfdata {

namespace {

struct QuoteName {
  std::string_view name;  // lower case
  std::string_view field;
};

constexpr QuoteName kQuoteNames[] = {
    {"date", "date"},     {"close", "quoteA"}, {"close/last", "quoteA"}, {"last", "quoteA"},
    {"price", "quoteA"},  {"open", "quoteB"},  {"high", "quoteD"},       {"low", "quoteE"},
    {"volume", "amount"}, {"vol", "amount"},   {"vol.", "amount"},
};

std::string lowerTrimmed(std::string_view text) {
  // Only spaces are trimmed, and only ASCII A to Z are lowered; an all-blank name becomes empty
  // and matches nothing.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string lower(text.substr(first, text.find_last_not_of(' ') + 1 - first));
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

}  // namespace

bool quoteColumns(const std::vector<std::string>& header, std::vector<std::string>& fields,
                  std::string& error) {
  fields.assign(header.size(), {});
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::string name = lowerTrimmed(header[column]);
    const auto* known = std::find_if(std::begin(kQuoteNames), std::end(kQuoteNames),
                                     [&](const QuoteName& quote) { return quote.name == name; });
    if (known == std::end(kQuoteNames)) continue;
    // Searches the fields filled by earlier columns; the index found is the column named in the
    // message, quoted with the header's own text.
    const auto same = std::find(fields.begin(), fields.end(), known->field);
    if (same != fields.end()) {
      error = "columns " + platform::quotedValue(header[same - fields.begin()]) + " and " +
              platform::quotedValue(header[column]) + " would both fill " +
              std::string(known->field);
      return false;
    }
    fields[column] = known->field;
  }
  // Date is checked first, so a header lacking both columns reports the missing Date column.
  for (std::string_view needed : {"date", "quoteA"}) {
    if (std::find(fields.begin(), fields.end(), needed) == fields.end()) {
      error = needed == "date" ? "a quote file needs a Date column"
                               : "a quote file needs a Close column (or Close/Last, Last, Price)";
      return false;
    }
  }
  return true;
}

}  // namespace pf::pfdata
