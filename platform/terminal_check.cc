#include "platform/terminal_check.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/quoted_value.h"

namespace pf::platform {
namespace {

constexpr std::string_view kAdvice =
    "; run it in a terminal such as xterm, or set TERM=xterm-256color";

// A TERM value in a message: as it is when it looks like a terminal type,
// else quoted, so that nothing in it reaches the terminal.
std::string shownType(std::string_view type) {
  const bool plain =
      type.size() <= kQuotedPrefixBytes && std::all_of(type.begin(), type.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
               c == '_';
      });
  return plain ? std::string(type) : quotedValue(type);
}

// Whether the terminal whose entry setupterm has just read can place the
// cursor: a cursor address, and neither a printing terminal nor a generic
// type.
bool placesCursor() {
  const char* address = tigetstr("cup");
  const bool hasAddress = address != nullptr && address != reinterpret_cast<const char*>(-1);
  return hasAddress && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
}

std::string problemWith(const char* type) {
  if (type == nullptr || *type == '\0') {
    return "TERM is not set, so the terminal cannot show a full screen";
  }
  int found = 0;
  if (setupterm(type, STDOUT_FILENO, &found) != OK) {
    return "the terminal type TERM=" + shownType(type) +
           " is not known here (no usable terminfo entry), so it cannot show a full screen";
  }
  const bool usable = placesCursor();
  del_curterm(cur_term);
  return usable ? "" : "this terminal (TERM=" + shownType(type) + ") cannot show a full screen";
}

}  // namespace

std::string unusableTerminal(std::string_view programName, const char* type) {
  const std::string problem = problemWith(type);
  if (problem.empty()) return "";
  return std::string(programName) + ": " + problem + std::string(kAdvice);
}

}  // namespace pf::platform
