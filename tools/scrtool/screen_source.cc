#include "tools/scrtool/screen_source.h"

#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "platform/display_adapter.h"

namespace pf::scrtool {
namespace {

using platform::kColumns;
using platform::kRows;

// Keys tried in order when a source is written for an image: readable
// ones first, then any byte but the syntax's and byte 0 (a blank's glyph).
std::string keyChoices() {
  // Readable keys come first, so an image with few attributes gets keys from this list. The loop
  // then adds every remaining byte once, so no key appears twice.
  std::string keys =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "!\"$%&'()*+,-./:;<=>?@[\\]^_`{}~";
  for (int byte = 1; byte < 256; ++byte) {
    const bool unusable = byte == '|' || byte == ' ' || byte == '#';  // the source's syntax
    if (keys.find(static_cast<char>(byte)) == std::string::npos && !unusable) {
      keys += static_cast<char>(byte);
    }
  }
  return keys;
}

struct Parser {
  std::vector<std::string> lines;
  std::size_t at = 0;  // index of the next line
  std::string error;

  bool fail(std::string message) {
    error = "line " + std::to_string(at) + ": " + message;
    return false;
  }
  // The next line that is neither blank nor a comment.
  std::optional<std::string> nextLine() {
    while (at < lines.size()) {
      const std::string& line = lines[at++];
      const auto first = line.find_first_not_of(" \t\r");
      // Lines holding only spaces, tabs or a carriage return are skipped, and so are lines whose
      // first other character is '#'. Comments may therefore stand between rows too.
      if (first == std::string::npos || line[first] == '#') continue;
      return line;
    }
    return std::nullopt;
  }
};

// The part of `line` between its bars, or null when it is no row line.
std::optional<std::string_view> rowBody(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  // The line must start, after any indent, with a bar and end with one. "  |ab|" gives first 2 and
  // body "ab". A lone "|" is too short and is refused, while "||" gives an empty body.
  const auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || line[first] != '|' || line.size() < first + 2 ||
      line.back() != '|') {
    return std::nullopt;
  }
  return line.substr(first + 1, line.size() - first - 2);
}

// Reads "KEY FOREGROUND on BACKGROUND [blink]" lines up to the "text" line.
bool readColours(Parser& parser, std::map<char, std::uint8_t>& keys) {
  for (;;) {
    auto line = parser.nextLine();
    if (!line) return parser.fail("the \"text\" section is missing");
    std::istringstream words(*line);
    std::string key, on, blink;
    int foreground = -1, background = -1;
    words >> key;
    if (key == "text") return true;
    // A key may be written as its UTF-8 glyph, which converts to one code page 437 byte. A key
    // that fails to convert becomes empty and fails the size check below.
    key = platform::utf8ToCp437(key).value_or("");
    words >> foreground >> on >> background >> blink;
    if (key.size() != 1 || key == "|" || on != "on" || foreground < 0 || foreground > 15 ||
        background < 0 || background > 7 || (!blink.empty() && blink != "blink")) {
      return parser.fail(
          "expected \"KEY FOREGROUND(0-15) on BACKGROUND(0-7) [blink]\" (a background of 8-15 "
          "in an image is a blinking cell; write \"blink\" for that)");
    }
    // Bit 7 is blink, bits 4-6 the background and bits 0-3 the foreground. For example, "b 15 on 4
    // blink" gives 0x80 | 0x40 | 0x0F = 0xCF. A repeated key takes the value from its last line.
    keys[key[0]] =
        static_cast<std::uint8_t>((blink.empty() ? 0 : 0x80) | background << 4 | foreground);
  }
}

// Reads 25 row lines of 80 characters each; `cell` takes one character
// (a code page 437 byte, or a key) and says whether it is acceptable.
template <typename CellReader>
bool readRows(Parser& parser, std::string_view what, CellReader cell) {
  for (int row = 1; row <= kRows; ++row) {
    auto line = parser.nextLine();
    const auto body = line ? rowBody(*line) : std::nullopt;
    if (!body)
      return parser.fail(std::string(what) + " row " + std::to_string(row) + " is missing");
    std::size_t badOffset = 0;
    // The width check counts converted bytes, so a glyph that takes three UTF-8 bytes fills one
    // column.
    auto bytes = platform::utf8ToCp437(*body, &badOffset);
    if (!bytes) {
      return parser.fail("character at byte " + std::to_string(badOffset + 1) +
                         " has no code page 437 form");
    }
    if (bytes->size() != kColumns) {
      return parser.fail(std::string(what) + " row " + std::to_string(row) + " has " +
                         std::to_string(bytes->size()) + " characters, needs 80");
    }
    for (int column = 1; column <= kColumns; ++column) {
      if (!cell(row, column, static_cast<std::uint8_t>((*bytes)[column - 1]))) {
        return parser.fail("column " + std::to_string(column) + " holds an undefined key");
      }
    }
  }
  return true;
}

std::size_t cellIndex(int row, int column) {
  // Each cell is a character byte followed by its attribute byte. Row 1 column 1 is byte 0; row 25
  // column 80 is (24*80+79)*2 = 3998, with its attribute at 3999.
  return static_cast<std::size_t>(((row - 1) * kColumns + column - 1) * 2);
}

}  // namespace

bool compileScreenSource(std::string_view source, std::string& image, std::string& error) {
  Parser parser;
  if (source.size() > kMaxSourceBytes) {
    error = "larger than " + std::to_string(kMaxSourceBytes) + " bytes; no screen source is";
    return false;
  }
  while (!source.empty()) {
    // A last line without a newline is still kept. Line length is checked during splitting, so an
    // overlong comment line is refused as well.
    const std::size_t end = source.find('\n');
    parser.lines.emplace_back(source.substr(0, end));
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (parser.lines.back().size() > kMaxSourceLine) {
      parser.at = parser.lines.size();
      parser.fail("longer than " + std::to_string(kMaxSourceLine) + " bytes");
      error = parser.error;
      return false;
    }
  }
  std::map<char, std::uint8_t> keys;
  image.assign(platform::kDisplayBytes, '\0');
  auto heading = parser.nextLine();
  // Only the start of the line is compared, so words may follow "colours".
  bool ok = heading && heading->rfind("colours", 0) == 0;
  if (!ok) parser.fail("expected the \"colours\" section first");
  // Each step runs only if the steps before it succeeded, so the error kept comes from the first
  // fault.
  ok = ok && readColours(parser, keys) &&
       readRows(parser, "text", [&](int row, int column, std::uint8_t byte) {
         image[cellIndex(row, column)] = static_cast<char>(byte);
         return true;
       });
  if (ok) {
    heading = parser.nextLine();
    ok = heading && heading->rfind("attributes", 0) == 0;
    if (!ok) parser.fail("expected the \"attributes\" section");
  }
  ok = ok && readRows(parser, "attributes", [&](int row, int column, std::uint8_t key) {
         auto it = keys.find(static_cast<char>(key));
         if (it == keys.end()) return false;
         image[cellIndex(row, column) + 1] = static_cast<char>(it->second);
         return true;
       });
  if (!ok) error = parser.error;
  return ok;
}

std::optional<std::string> decompileScreenImage(std::string_view image) {
  // Keys are given out in order of first appearance among the attribute bytes at odd offsets: the
  // first attribute met gets 'a', the next 'b'.
  const std::string choices = keyChoices();
  std::map<std::uint8_t, char> keyOf;
  for (std::size_t i = 1; i < image.size(); i += 2) {
    const auto attribute = static_cast<std::uint8_t>(image[i]);
    if (keyOf.count(attribute)) continue;
    if (keyOf.size() == choices.size()) return std::nullopt;
    keyOf[attribute] = choices[keyOf.size()];
  }
  std::string out = "colours\n";
  // The map yields attributes in ascending order, so the list is sorted by attribute, not by key.
  // 0x1E is written as "14 on 1".
  for (const auto& [attribute, key] : keyOf) {
    out += "  " + platform::cp437ToUtf8(std::string(1, key)) + " " +
           std::to_string(attribute & 0x0F) + " on " + std::to_string((attribute >> 4) & 0x07) +
           ((attribute & 0x80) ? " blink" : "") + "\n";
  }
  out += "text\n";
  for (int row = 1; row <= kRows; ++row) {
    std::string bytes;
    for (int column = 1; column <= kColumns; ++column) bytes += image[cellIndex(row, column)];
    // The text form has one character per glyph; byte 0 reads back as a blank.
    out += "|" + platform::cp437ToUtf8(bytes) + "|\n";
  }
  out += "attributes\n";
  for (int row = 1; row <= kRows; ++row) {
    std::string keys;
    for (int column = 1; column <= kColumns; ++column) {
      keys += keyOf[static_cast<std::uint8_t>(image[cellIndex(row, column) + 1])];
    }
    out += "|" + platform::cp437ToUtf8(keys) + "|\n";
  }
  return out;
}

}  // namespace pf::scrtool
