// Fuzzes key reading on any byte stream from the keyboard: the bytes go
// through the terminal library (which parses escape sequences and UTF-8,
// as on a terminal) into decodeTerminalKey. Every key text must be one
// byte, or character 0 and a scan code.
#include <curses.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/key_decoder.h"

namespace {

int keyboard = -1;  // the write end of the terminal library's input

void start() {
  int ends[2];
  if (::pipe(ends) != 0) std::abort();
  keyboard = ends[1];
  FILE* input = ::fdopen(ends[0], "r");
  FILE* output = std::fopen("/dev/null", "w");
  if (!newterm("xterm-256color", output, input)) std::abort();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(0);  // every byte is already there
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (keyboard < 0) start();
  if (size > 4096) return 0;  // stays below the pipe's capacity
  if (size > 0 && ::write(keyboard, data, size) != static_cast<ssize_t>(size)) std::abort();
  for (;;) {
    wint_t character = 0;
    const int result = get_wch(&character);
    if (result == ERR) break;
    const std::string key =
        pf::platform::decodeTerminalKey({result == KEY_CODE_YES, static_cast<int>(character)});
    if (key.size() > 2 || (key.size() == 2 && key[0] != '\0')) std::abort();
  }
  return 0;
}
