#include "recordmanager/key_definition.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pf::recordmanager {

std::size_t KeyDefinition::length() const {
  std::size_t total = 0;
  for (const KeySegment& segment : segments) total += segment.length;
  return total;
}

void extractKey(const KeyDefinition& key, std::string_view record, std::string& out) {
  out.clear();
  // Segments that follow each other in the record are copied as one, as
  // the history's symbol and date are on every read.
  std::size_t start = 0, length = 0;
  for (const KeySegment& segment : key.segments) {
    if (length > 0 && segment.offset == start + length) {
      length += segment.length;
      continue;
    }
    if (length > 0) out.append(record.substr(start, length));
    start = segment.offset;
    length = segment.length;
  }
  if (length > 0) out.append(record.substr(start, length));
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

namespace {

// memcmp() == 0 for the few bytes of a key segment, without the call:
// eight bytes at a time, then four, two and one.
bool sameBytes(const char* a, const char* b, std::size_t count) {
  for (; count >= 8; a += 8, b += 8, count -= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  if (count & 4) {
    std::uint32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    if (x != y) return false;
    a += 4, b += 4;
  }
  if (count & 2) {
    std::uint16_t x, y;
    std::memcpy(&x, a, 2);
    std::memcpy(&y, b, 2);
    if (x != y) return false;
    a += 2, b += 2;
  }
  return (count & 1) == 0 || *a == *b;
}

// The sort form of a date, yyyymmdd, against the date mm-dd-yyyy.
bool sameDate(const char* encoded, const char* date) {
  std::uint32_t year, storedYear;
  std::uint16_t month, storedMonth, day, storedDay;
  std::memcpy(&year, date + 6, 4);
  std::memcpy(&storedYear, encoded, 4);
  std::memcpy(&month, date, 2);
  std::memcpy(&storedMonth, encoded + 4, 2);
  std::memcpy(&day, date + 3, 2);
  std::memcpy(&storedDay, encoded + 6, 2);
  return year == storedYear && month == storedMonth && day == storedDay;
}

}  // namespace

bool isEncodedKeyOf(const KeyDefinition& key, std::string_view record, std::string_view encoded) {
  const char* stored = encoded.data();
  const char* const end = stored + encoded.size();
  for (const KeySegment& segment : key.segments) {
    const char* part = record.data() + segment.offset;
    if (segment.type == SegmentType::kDate) {
      // yyyymmdd for mm-dd-yyyy
      if (end - stored < 8 || !sameDate(stored, part)) return false;
      stored += 8;
    } else {
      if (static_cast<std::size_t>(end - stored) < segment.length ||
          !sameBytes(stored, part, segment.length))
        return false;
      stored += segment.length;
    }
  }
  return stored == end;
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
