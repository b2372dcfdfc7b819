#include "platform/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/pc_keys.h"
#include "platform/program_loader.h"
#include "platform/quoted_value.h"
#include "platform/terminal_check.h"
#include "platform/terminal_guard.h"
#include "platform/terminal_style.h"

namespace pf::platform {
namespace {

constexpr int kEscapeDelayMs = 50;
// A wait for a key blocks in the OS but wakes this often to look for a
// resize whose signal came between two reads.
constexpr int kWakeMs = 1000;

// A cell as last handed to the terminal library.
struct DrawnCell {
  wchar_t glyph = L' ';
  TerminalStyle style;
  bool operator==(const DrawnCell&) const = default;
};

// Makes wide characters work: the user's character set, or UTF-8 when the
// user's is not (the glyphs of code page 437 need it). Only the character
// type is taken from the locale: numbers in the programs' files keep their
// decimal point whatever the user's locale says.
void chooseLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// The Linux console sets its bell's pitch and length by escape sequence;
// other terminals ring a bell of their own.
bool isLinuxConsole() {
  const char* type = std::getenv("TERM");
  return type && std::strncmp(type, "linux", 5) == 0;
}

// Puts the Linux console's bell back to its own pitch and length.
constexpr std::string_view kDefaultBell = "\x1b[10]\x1b[11]";

// The Linux console's bell at `hertz` for `ticks` of the PC clock.
std::string linuxBell(int hertz, int ticks) {
  const int milliseconds = (ticks * 10000 + 91) / 182;  // 18.2 ticks a second
  return "\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(milliseconds) + "]\a";
}

void writeToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (wrote <= 0 && errno != EINTR) return;
    if (wrote > 0) bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

// A terminal capability's string, "" when the terminal has none.
std::string capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

// Whether the keyboard can give no more keys: the input hung up, or it is
// at its end (readable with nothing to read).
bool keyboardGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) <= 0) return false;
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  int waiting = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

// Whether the terminal's size differs from the one the library knows; if
// so, tells the library (which queues KEY_RESIZE).
bool resizedUnnoticed() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return false;
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resize_term(size.ws_row, size.ws_col);
  return true;
}

}  // namespace

struct TerminalBackend::State {
  std::string programName;
  SCREEN* screen = nullptr;
  bool active = false;  // the terminal is ours (not yet restored)
  bool colour = false;  // colours are in use
  int colours = 0;      // 8 or 16 colours drawn
  BrightBackground brightBackground = BrightBackground::kColour;
  ScreenPlacement placement = ScreenPlacement::kCentred;
  bool tooSmall = false;
  int top = 0;   // the terminal row of the screen's row 1, from 0
  int left = 0;  // the terminal column of the screen's column 1, from 0
  bool fullRedraw = true;
  bool linuxConsole = false;  // tones are sounded at their pitch
  const DisplayAdapter* lastDisplay = nullptr;
  std::uint64_t drawnGeneration = 0;
  Cursor drawnCursor{0, 0, true};  // the library starts with it shown
  std::array<wchar_t, 256> glyphs{};
  int drawnColumns = kColumns;  // the page `drawn` holds
  std::vector<DrawnCell> drawn = std::vector<DrawnCell>(kCellCount);
  bool resizeToHandOn = false;  // scan::kResized is due to the program

  void placeScreen();
  void initialiseColours();
  short pairFor(const TerminalStyle& style) const;
  TerminalStyle styleFor(const ShownColours& shown) const;
  void putCell(int index, const DrawnCell& cell);
  void drawChanges(const DisplayAdapter& display);
  void placeCursor(const Cursor& cursor);
  void showTooSmallNotice();
  void restore();
};

// Sets where the screen goes for the terminal's present size.
void TerminalBackend::State::placeScreen() {
  tooSmall = LINES < kRows || COLS < kColumns;
  const bool centred = placement == ScreenPlacement::kCentred && !tooSmall;
  top = centred ? (LINES - kRows) / 2 : 0;
  left = centred ? (COLS - kColumns) / 2 : 0;
}

void TerminalBackend::State::initialiseColours() {
  const char* noColour = std::getenv("NO_COLOR");
  if ((noColour && *noColour) || !has_colors()) return;
  start_color();
  // Pair 0 (the terminal's own colours) is then what a cleared screen has,
  // so clearing costs one sequence instead of 2000 painted blanks; every
  // cell is drawn with a pair of its own.
  use_default_colors();
  if (COLORS < 8) return;
  colour = true;
  colours = COLORS >= 16 && COLOR_PAIRS > 256 ? 16 : 8;
  for (int background = 0; background < colours; ++background) {
    for (int foreground = 0; foreground < colours; ++foreground) {
      const int pair = 1 + foreground + colours * background;
      if (pair < COLOR_PAIRS) {
        init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  }
}

short TerminalBackend::State::pairFor(const TerminalStyle& style) const {
  // A cell in the terminal's own colours (a light background shown in
  // reverse video) takes pair 0.
  if (!colour || style.foreground < 0) return 0;
  const int pair = 1 + style.foreground + colours * style.background;
  // Only a terminal of 64 pairs misses one: white on white, which shows no
  // text either way.
  return static_cast<short>(pair < COLOR_PAIRS ? pair : 1 + colours * style.background);
}

TerminalStyle TerminalBackend::State::styleFor(const ShownColours& shown) const {
  return colour ? colourStyleFor(shown, colours, brightBackground) : monochromeStyleFor(shown);
}

void TerminalBackend::State::putCell(int index, const DrawnCell& cell) {
  attr_t attributes = A_NORMAL;
  if (cell.style.bold) attributes |= A_BOLD;
  if (cell.style.blink) attributes |= A_BLINK;
  if (cell.style.reverse) attributes |= A_REVERSE;
  if (cell.style.underline) attributes |= A_UNDERLINE;
  const wchar_t text[2] = {cell.style.hidden ? L' ' : cell.glyph, L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, pairFor(cell.style), nullptr);
  mvadd_wchnstr(top + index / drawnColumns, left + index % drawnColumns, &character, 1);
}

// Hands the terminal library every cell that differs from what it was last
// given.
void TerminalBackend::State::drawChanges(const DisplayAdapter& display) {
  const auto memory = display.memory();
  const int columns = display.columns();
  for (int index = 0; index < static_cast<int>(drawn.size()); ++index) {
    const DrawnCell cell{glyphs[memory[2 * index]],
                         styleFor(display.shown(index / columns + 1, index % columns + 1))};
    if (cell == drawn[index]) continue;
    drawn[index] = cell;
    putCell(index, cell);
  }
}

void TerminalBackend::State::placeCursor(const Cursor& cursor) {
  if (cursor.visible != drawnCursor.visible) curs_set(cursor.visible ? 1 : 0);
  move(top + cursor.row - 1, left + cursor.column - 1);
  drawnCursor = cursor;
}

void TerminalBackend::State::showTooSmallNotice() {
  static constexpr const char* kLines[] = {"This program needs",          "a terminal of at least",
                                           "80 columns and 25 rows.",     "Please enlarge it, or",
                                           "press Esc to leave it",       "(as on its screen) or",
                                           "Ctrl-C or Ctrl-\\ to end it."};
  clear();
  attrset(A_NORMAL);
  int row = 0;
  for (const char* line : kLines) mvaddnstr(row++, 0, line, COLS);
  curs_set(0);
  drawnCursor.visible = false;
  refresh();
}

void TerminalBackend::State::restore() {
  if (!active) return;
  active = false;
  terminal_guard::disarm();
  endwin();
  std::fflush(stdout);
  if (linuxConsole) writeToTerminal(kDefaultBell);
}

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {}

TerminalBackend::~TerminalBackend() { state_->restore(); }

std::unique_ptr<TerminalBackend> TerminalBackend::start(std::string_view programName,
                                                        ScreenPlacement placement) {
  const std::string name(programName);
  if (!::isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: standard output is not a terminal; run it on a terminal\n",
                 name.c_str());
    std::exit(2);
  }
  const char* type = std::getenv("TERM");
  if (const std::string problem = unusableTerminal(name, type); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(1);
  }
  std::string colourProblem;
  const BrightBackground brightBackground =
      brightBackgroundChoice(std::getenv("PFSUITE_BRIGHT_BACKGROUND"), colourProblem);
  if (!colourProblem.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), colourProblem.c_str());
  chooseLocale();
  terminal_guard::arm(STDOUT_FILENO);
  // The library watches resizes only where SIGWINCH has its default
  // handling; a program started with it ignored would never redraw.
  std::signal(SIGWINCH, SIG_DFL);
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  State& state = *backend->state_;
  state.programName = name;
  state.placement = placement;
  state.brightBackground = brightBackground;
  state.screen = newterm(nullptr, stdout, stdin);
  if (state.screen == nullptr) {
    terminal_guard::disarm();
    std::fprintf(stderr, "%s: cannot use the terminal (TERM=%s)\n", name.c_str(),
                 quotedValue(type ? type : "").c_str());
    std::exit(1);
  }
  state.active = true;
  // A resize signalled before the library took SIGWINCH over went unseen;
  // the first screen is placed for the size the terminal has now.
  resizedUnnoticed();
  state.linuxConsole = isLinuxConsole();
  terminal_guard::setRestoreSequence(capability("sgr0") + capability("cnorm") + capability("rmkx") +
                                     capability("rmcup") +
                                     (state.linuxConsole ? std::string(kDefaultBell) : ""));
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // Keys typed ahead must not interrupt drawing: a new screen appears whole.
  typeahead(-1);
  state.initialiseColours();
  std::fill(state.drawn.begin(), state.drawn.end(),
            DrawnCell{L' ', state.styleFor(ShownColours{})});
  for (int byte = 0; byte < 256; ++byte) {
    const wchar_t glyph = static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(byte)));
    state.glyphs[byte] = ::wcwidth(glyph) == 1 ? glyph : L'?';
  }
  state.placeScreen();
  if (state.tooSmall) state.showTooSmallNotice();
  return backend;
}

TerminalSize TerminalBackend::terminalSize() const {
  if (!state_->active || state_->placement != ScreenPlacement::kWholeTerminal) return {};
  return {std::max(COLS, kColumns), std::max(LINES, kRows)};
}

bool TerminalBackend::colourCapable() const { return state_->colour; }

void TerminalBackend::present(const DisplayAdapter& display) {
  State& state = *state_;
  state.lastDisplay = &display;
  if (!state.active || state.tooSmall) return;
  const Cursor& cursor = display.cursor;
  const bool cursorMoved = cursor.row != state.drawnCursor.row ||
                           cursor.column != state.drawnCursor.column ||
                           cursor.visible != state.drawnCursor.visible;
  if (!state.fullRedraw) {
    // While the video signal is off the terminal keeps what it showed.
    if (!display.videoEnabled()) return;
    if (display.generation() == state.drawnGeneration && !cursorMoved) return;
  }
  terminal_guard::SignalBlock block;
  const std::size_t cells = static_cast<std::size_t>(display.columns()) * display.rows();
  if (display.columns() != state.drawnColumns || cells != state.drawn.size()) {
    // A page of another size: drawn anew.
    state.drawnColumns = display.columns();
    state.drawn.assign(cells, DrawnCell{L' ', state.styleFor(ShownColours{})});
    state.fullRedraw = true;
  }
  if (state.fullRedraw) {
    // After a resize the terminal may hold anything: repaint it whole.
    clear();
    for (int index = 0; index < static_cast<int>(state.drawn.size()); ++index) {
      state.putCell(index, state.drawn[index]);
    }
    state.fullRedraw = false;
  }
  if (display.videoEnabled()) {
    state.drawChanges(display);
    state.drawnGeneration = display.generation();
  }
  state.placeCursor(cursor);
  refresh();
}

void TerminalBackend::keepLastWords(std::string_view text) { terminal_guard::setLastWords(text); }

void TerminalBackend::handleResize() {
  State& state = *state_;
  state.placeScreen();
  if (state.tooSmall) {
    state.showTooSmallNotice();
  } else {
    state.fullRedraw = true;
    if (state.lastDisplay) present(*state.lastDisplay);
    // A program on the whole terminal draws its page anew for the size.
    state.resizeToHandOn = state.placement == ScreenPlacement::kWholeTerminal;
  }
}

std::string TerminalBackend::readKey(bool wait) {
  State& state = *state_;
  if (!state.active) return "";
  for (;;) {
    if (state.resizeToHandOn && !state.tooSmall) {
      state.resizeToHandOn = false;
      return extendedKey(scan::kResized);
    }
    timeout(wait ? kWakeMs : 0);
    wint_t character = 0;
    const int result = get_wch(&character);
    if (result == ERR) {
      if (!wait) return "";
      if (keyboardGone()) {
        const std::string notice = state.programName + ": the keyboard (standard input) is gone";
        endProgram(128 + SIGHUP, std::span(&notice, 1));
      }
      // A resize signalled while no read was under way is seen here.
      if (resizedUnnoticed()) handleResize();
      continue;
    }
    if (result == KEY_CODE_YES && character == KEY_RESIZE) {
      handleResize();
      if (!wait && !state.resizeToHandOn) return "";
      continue;
    }
    std::string key = decodeTerminalKey({result == KEY_CODE_YES, static_cast<int>(character)});
    // While the screen cannot be seen only the ways out are taken, so that
    // a person who cannot enlarge the terminal can still leave.
    if (state.tooSmall && !leavesTheProgram(key)) key.clear();
    if (!key.empty() || !wait) return key;
  }
}

void TerminalBackend::tone(int hertz, int ticks) {
  if (!state_->active) return;
  if (!state_->linuxConsole) {
    beep();
    return;
  }
  // Drawing is up to date (the console presents before a tone), so the
  // sequence cannot land inside one the library is writing.
  terminal_guard::SignalBlock block;
  std::fflush(stdout);
  writeToTerminal(linuxBell(hertz, ticks));
}

void TerminalBackend::startProgram(const std::string& name,
                                   std::span<const std::string> lastWords) {
  state_->restore();
  for (const auto& line : lastWords) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  replaceWithProgram(name);
}

void TerminalBackend::endProgram(int exitStatus, std::span<const std::string> lastWords) {
  state_->restore();
  for (const auto& line : lastWords) std::fprintf(stderr, "%s\n", line.c_str());
  std::exit(exitStatus);
}

}  // namespace pf::platform
