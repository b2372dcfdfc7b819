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

bool isContiguous(const KeyDefinition& key, std::size_t& start) {
  start = key.segments.empty() ? 0 : key.segments.front().offset;
  std::size_t next = start;
  for (const KeySegment& segment : key.segments) {
    if (segment.offset != next) return false;
    next += segment.length;
  }
  return true;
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
  // A value shorter than the key is padded with zeros (copied only then).
  std::string padding;
  std::string_view padded = value.substr(0, std::min(value.size(), key.length()));
  if (padded.size() < key.length()) {
    padding.assign(padded);
    padding.resize(key.length(), '\0');
    padded = padding;
  }
  std::string encoded;
  encoded.reserve(padded.size());
  std::size_t at = 0;
  for (const KeySegment& segment : key.segments) {
    std::string_view part = padded.substr(at, segment.length);
    if (segment.type == SegmentType::kDate) {
      appendDateEncoding(encoded, part);
    } else {
      encoded.append(part);
    }
    at += segment.length;
  }
  return encoded;
}

KeyRange prefixRange(const KeyDefinition& key, std::string_view leadingSegments) {
  // The length of the sort form of the leading segments (a date's ten
  // bytes sort as eight); none when they are not whole segments.
  std::size_t taken = 0, encoded = 0;
  for (const KeySegment& segment : key.segments) {
    if (taken == leadingSegments.size()) break;
    taken += segment.length;
    encoded += segment.type == SegmentType::kDate ? 8 : segment.length;
  }
  KeyRange range;
  if (taken != leadingSegments.size() || encoded == 0) return range;
  range.low = encodeKey(key, leadingSegments);
  range.low.resize(encoded);
  // Every key that begins with `low` lies from low up to its last byte
  // that can be raised, raised, exclusive.
  range.high = range.low;
  while (!range.high.empty() && static_cast<unsigned char>(range.high.back()) == 0xff)
    range.high.pop_back();
  if (!range.high.empty()) ++range.high.back();
  return range;
}

namespace {

template <typename Word>
Word load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// memcmp() == 0 for the few bytes of a key segment, without the call:
// eight bytes at a time with the last eight overlapping those before, or
// the first and last four of four to seven bytes.
bool sameBytes(const char* a, const char* b, std::size_t count) {
  if (count >= 8) {
    for (std::size_t at = 0; at + 8 < count; at += 8) {
      if (load<std::uint64_t>(a + at) != load<std::uint64_t>(b + at)) return false;
    }
    return load<std::uint64_t>(a + count - 8) == load<std::uint64_t>(b + count - 8);
  }
  if (count >= 4) {
    return ((load<std::uint32_t>(a) ^ load<std::uint32_t>(b)) |
            (load<std::uint32_t>(a + count - 4) ^ load<std::uint32_t>(b + count - 4))) == 0;
  }
  for (std::size_t at = 0; at < count; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

// The sort form of a date, yyyymmdd, against the date mm-dd-yyyy.
bool sameDate(const char* encoded, const char* date) {
  const std::uint32_t year = load<std::uint32_t>(date + 6) ^ load<std::uint32_t>(encoded);
  const std::uint16_t month = load<std::uint16_t>(date) ^ load<std::uint16_t>(encoded + 4);
  const std::uint16_t day = load<std::uint16_t>(date + 3) ^ load<std::uint16_t>(encoded + 6);
  return (year | month | day) == 0;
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
