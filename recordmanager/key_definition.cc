#include "recordmanager/key_definition.h"

#include <algorithm>

namespace pf::recordmanager {

std::size_t KeyDefinition::length() const {
  std::size_t total = 0;
  for (const KeySegment& segment : segments) total += segment.length;
  return total;
}

void extractKey(const KeyDefinition& key, std::string_view record, std::string& out) {
  out.clear();
  for (const KeySegment& segment : key.segments) {
    out.append(record.substr(segment.offset, segment.length));
  }
}

namespace {

// yyyymmdd from mm-dd-yyyy: the year's digits lead, so bytewise order is
// calendar order for every well-formed date, and "00-00-0000" is lowest.
void appendDateEncoding(std::string& out, std::string_view date) {
  out.append(date.substr(6, 4));
  out.append(date.substr(0, 2));
  out.append(date.substr(3, 2));
}

}  // namespace

std::string encodeKey(const KeyDefinition& key, std::string_view value) {
  std::string padded(value.substr(0, std::min(value.size(), key.length())));
  padded.resize(key.length(), '\0');
  std::string encoded;
  encoded.reserve(padded.size());
  std::size_t at = 0;
  for (const KeySegment& segment : key.segments) {
    std::string_view part = std::string_view(padded).substr(at, segment.length);
    if (segment.type == SegmentType::kDate) {
      appendDateEncoding(encoded, part);
    } else {
      encoded.append(part);
    }
    at += segment.length;
  }
  return encoded;
}

bool isEncodedKeyOf(const KeyDefinition& key, std::string_view record, std::string_view encoded) {
  std::size_t at = 0;
  for (const KeySegment& segment : key.segments) {
    const bool date = segment.type == SegmentType::kDate;
    const std::size_t width = date ? 8 : segment.length;  // yyyymmdd for mm-dd-yyyy
    if (encoded.size() - at < width) return false;
    std::string_view part = record.substr(segment.offset, segment.length);
    std::string_view stored = encoded.substr(at, width);
    if (date) {
      if (stored.substr(0, 4) != part.substr(6, 4) || stored.substr(4, 2) != part.substr(0, 2) ||
          stored.substr(6, 2) != part.substr(3, 2))
        return false;
    } else if (stored != part) {
      return false;
    }
    at += width;
  }
  return at == encoded.size();
}

namespace {

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool isCalendarDate(std::string_view text) {
  if (text.size() != kDateLength || text[2] != '-' || text[5] != '-') return false;
  std::string_view mm = text.substr(0, 2), dd = text.substr(3, 2), yyyy = text.substr(6, 4);
  if (!allDigits(mm) || !allDigits(dd) || !allDigits(yyyy)) return false;
  int month = number(mm), day = number(dd), year = number(yyyy);
  if (year < 1 || month < 1 || month > 12) return false;
  return day >= 1 && day <= daysInMonth(month, year);
}

}  // namespace pf::recordmanager
