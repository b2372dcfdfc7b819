#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "platform/pc_keys.h"
#include "tests/platform_test_util.h"

namespace pf::platform {
namespace {

// Runs `program` in a child process on a pseudo-terminal of `rows` x
// `columns` and lets the test read what it sends to the terminal, type,
// resize and signal it.
class PtyRun {
 public:
  PtyRun(int rows, int columns, const std::function<void()>& program) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::unsetenv("NO_COLOR");
      program();
      ::_exit(99);  // the program should have ended through its back end
    }
  }
  ~PtyRun() {
    if (child_ > 0 && !reaped_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  // Reads until the output from `from` on holds `text` or 5 s pass.
  bool readUntil(std::string_view text, std::size_t from = 0) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > limit || readSome(100) < 0) return false;
    }
    return true;
  }
  // Reads to the end and returns the child's wait status.
  int finish() {
    while (readSome(5000) > 0) {
    }
    int status = 0;
    ::waitpid(child_, &status, 0);
    reaped_ = true;
    return status;
  }
  void type(std::string_view keys) { (void)!::write(master_, keys.data(), keys.size()); }
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  void signal(int number) { ::kill(child_, number); }

  std::string output;

 private:
  // 1 when it read something, 0 when nothing came in time, -1 at the end.
  int readSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) == 0) return 0;
    char buffer[4096];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return -1;
    output.append(buffer, static_cast<std::size_t>(got));
    return 1;
  }

  int master_ = -1;
  pid_t child_ = -1;
  bool reaped_ = false;
};

// Marks a point in what the program sends, so that the test can cut the
// output into the parts each step sent.
void mark(char name) {
  const std::string text = std::string("<mark ") + name + ">";
  (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

std::string between(const std::string& output, char from, char to) {
  const std::string start = std::string("<mark ") + from + ">";
  const std::string end = std::string("<mark ") + to + ">";
  const auto a = output.find(start);
  const auto b = output.find(end);
  if (a == std::string::npos || b == std::string::npos) return "<missing mark>";
  return output.substr(a + start.size(), b - a - start.size());
}

// Display memory that holds an escape sequence and other control codes.
void fillWithControlCodes(DisplayAdapter& display) {
  const std::string hostile = "\x1b]0;PWNED\x07\r\x9b";
  std::vector<std::uint8_t> bytes;
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    bytes.push_back(static_cast<std::uint8_t>(hostile[cell % hostile.size()]));
    bytes.push_back(0x1E);
  }
  display.copyToMemory(kColourSegment, 0, bytes);
}

TEST(TerminalBackendTest, DrawsOnlyChangesAndNothingWhileVideoIsOff) {
  PtyRun run(25, 80, [] {
    auto backend = TerminalBackend::start("t");
    DisplayAdapter display(!backend->colourCapable());
    backend->present(display);
    mark('A');
    backend->present(display);  // nothing changed
    mark('B');
    display.writePort(kModeControlPort, 0x01);
    fillWithControlCodes(display);
    backend->present(display);  // video off
    mark('C');
    display.writePort(kModeControlPort, 0x29);
    backend->present(display);
    mark('D');
    display.putCharacter(20, 64, '<', 30, 12);  // blinking yellow on light red
    backend->present(display);
    mark('E');
    backend->endProgram(3, std::vector<std::string>{"last words"});
  });
  const int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(between(run.output, 'A', 'B'), "");
  EXPECT_EQ(between(run.output, 'B', 'C'), "");
  const std::string screen = between(run.output, 'C', 'D');
  // Every byte is drawn as its glyph: ← ] 0 ; P W N E D • ♪ ¢.
  EXPECT_NE(screen.find("←]0;PWNED•♪¢"), std::string::npos) << screen.substr(0, 200);
  EXPECT_EQ(screen.find("\x1b]0;"), std::string::npos);
  EXPECT_EQ(screen.find('\x07'), std::string::npos);
  // Yellow on blue.
  EXPECT_NE(screen.find("\x1b[93m"), std::string::npos);
  EXPECT_NE(screen.find("\x1b[44m"), std::string::npos);
  // One cell changed: a short update, its background bright and blinking on.
  const std::string cell = between(run.output, 'D', 'E');
  EXPECT_LT(cell.size(), 60u) << cell;
  EXPECT_NE(cell.find("\x1b[101m"), std::string::npos) << cell;
  EXPECT_NE(cell.find(";5m"), std::string::npos) << cell;
  const std::string end = run.output.substr(run.output.find("<mark E>"));
  EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);  // alternate screen left
  EXPECT_NE(end.find("last words"), std::string::npos);
}

TEST(TerminalBackendTest, TooSmallTerminalGetsANoticeUntilEnlarged) {
  PtyRun run(20, 60, [] {
    auto backend = TerminalBackend::start("t");
    DisplayAdapter display(!backend->colourCapable());
    display.putCharacter(1, 1, 0xC9, 14, 1);
    display.putCharacter(25, 80, 0xBC, 14, 1);
    backend->present(display);
    mark('A');
    const std::string key = backend->readKey(true);
    mark('B');
    backend->endProgram(key == "x" ? 0 : 1, {});
  });
  ASSERT_TRUE(run.readUntil("<mark A>"));
  EXPECT_NE(run.output.find("Please enlarge it"), std::string::npos);
  EXPECT_EQ(run.output.find("╔"), std::string::npos);
  run.type("y");  // not taken while the screen cannot be seen
  run.resize(25, 80);
  ASSERT_TRUE(run.readUntil("╝")) << run.output.substr(run.output.find("<mark A>"));
  EXPECT_NE(run.output.find("╔"), std::string::npos);
  run.type("x");
  const int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A person who cannot enlarge the terminal can still leave: Esc, Ctrl-C
// and Ctrl-\ come through at once, other keys do not, and the notice
// names them.
TEST(TerminalBackendTest, TooSmallTerminalStillHandsOnTheKeysThatLeave) {
  for (const std::string_view key : {"\x1b", "\x03", "\x1c"}) {
    PtyRun run(20, 60, [key] {
      auto backend = TerminalBackend::start("t");
      DisplayAdapter display(!backend->colourCapable());
      backend->present(display);
      mark('A');
      backend->endProgram(backend->readKey(true) == key ? 0 : 1, {});
    });
    ASSERT_TRUE(run.readUntil("<mark A>"));
    EXPECT_NE(run.output.find("press Esc to leave it"), std::string::npos);
    EXPECT_NE(run.output.find("Ctrl-C or Ctrl-\\ to end it."), std::string::npos);
    run.type("y");
    ::usleep(200 * 1000);
    run.type(key);
    ASSERT_TRUE(run.readUntil("\x1b[?1049l")) << "the key was not taken";
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << static_cast<int>(key[0]);
  }
}

// On a larger terminal the screen is centred, and centred again after a
// resize; a program that takes the whole terminal has it at the top left.
TEST(TerminalBackendTest, ScreenIsCentredOnALargerTerminalAndAgainAfterAResize) {
  struct Case {
    ScreenPlacement placement;
    std::string corners120x40;  // where the screen's corners (1, 1) and (25, 80) go
    std::string corners100x30;
  } cases[] = {
      {ScreenPlacement::kCentred, "\x1b[8;21H╔\x1b[32;100H╝", "\x1b[3;11H╔\x1b[27;90H╝"},
      {ScreenPlacement::kWholeTerminal, "╔\x1b[25;80H╝", "╔\x1b[25;80H╝"},
  };
  for (const auto& c : cases) {
    PtyRun run(40, 120, [&c] {
      ::setenv("NO_COLOR", "1",
               1);  // blank cells are then the terminal's own: only corners are sent
      auto backend = TerminalBackend::start("t", c.placement);
      const bool whole = c.placement == ScreenPlacement::kWholeTerminal;
      // A program on the whole terminal learns its size, and of a resize
      // by a key; a centred one has 80x25 and reads only the keys typed.
      const TerminalSize size = whole ? TerminalSize{120, 40} : TerminalSize{};
      if (!(backend->terminalSize() == size)) backend->endProgram(3, {});
      DisplayAdapter display(!backend->colourCapable());
      display.putCharacter(1, 1, 0xC9, 7, 0);
      display.putCharacter(25, 80, 0xBC, 7, 0);
      display.cursor.visible = false;
      backend->present(display);
      mark('A');
      std::string key = backend->readKey(true);
      if (whole) {
        const bool told =
            key == extendedKey(scan::kResized) && backend->terminalSize() == TerminalSize{100, 30};
        key = told ? backend->readKey(true) : "";
      }
      backend->endProgram(key == "x" ? 0 : 1, {});
    });
    ASSERT_TRUE(run.readUntil("<mark A>"));
    const std::size_t resized = run.output.size();
    EXPECT_NE(run.output.find(c.corners120x40), std::string::npos) << run.output;
    run.resize(30, 100);
    EXPECT_TRUE(run.readUntil(c.corners100x30, resized)) << run.output.substr(resized);
    run.type("x");
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// A terminal that cannot show a full screen ends the program with one line
// saying what is needed, before a single byte is sent to the terminal.
TEST(TerminalBackendTest, TerminalWithoutAFullScreenEndsWithOneLineAndStatusOne) {
  const std::string advice = "; run it in a terminal such as xterm, or set TERM=xterm-256color\r\n";
  struct Case {
    const char* term;  // null: TERM unset
    std::string line;
  } cases[] = {
      {"dumb", "t: this terminal (TERM=dumb) cannot show a full screen" + advice},
      {"nonesuch",
       "t: the terminal type TERM=nonesuch is not known here (no usable terminfo entry), so it "
       "cannot show a full screen" +
           advice},
      {"\x1b]0;x\a",
       "t: the terminal type TERM=\"\\x1B]0;x\\x07\" is not known here (no usable terminfo entry), "
       "so it cannot show a full screen" +
           advice},
      {nullptr, "t: TERM is not set, so the terminal cannot show a full screen" + advice},
  };
  for (const auto& c : cases) {
    PtyRun run(25, 80, [&c] {
      if (c.term) {
        ::setenv("TERM", c.term, 1);
      } else {
        ::unsetenv("TERM");
      }
      TerminalBackend::start("t");
    });
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status)) << c.line;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.line;
    EXPECT_EQ(run.output, c.line);
  }
}

TEST(TerminalBackendTest, KeysArriveAsPcKeyTextsInOrder) {
  PtyRun run(25, 80, [] {
    auto backend = TerminalBackend::start("t");
    std::string keys;
    mark('A');
    for (int i = 0; i < 5; ++i) keys += backend->readKey(true);
    // The answer goes out as the exit status: 0 when all came right.
    using namespace std::string_literals;
    backend->endProgram(keys == "a\0H\r\x1b\0;"s ? 0 : 1, {});
  });
  ASSERT_TRUE(run.readUntil("<mark A>"));
  run.type("a\x1bOA\r");  // a, Up, Enter typed ahead
  ::usleep(200 * 1000);
  run.type("\x1b");  // Esc alone
  ::usleep(200 * 1000);
  run.type("\x1bOP");  // F1
  const int status = run.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The console keeps its message line with the back end (keepLastWords).
TEST(TerminalBackendTest, SignalRestoresTheTerminalAndLeavesTheKeptLastWords) {
  PtyRun run(25, 80, [] {
    auto backend = TerminalBackend::start("t");
    DisplayAdapter display(!backend->colourCapable());
    backend->present(display);
    backend->keepLastWords("Printer not ready");
    mark('A');
    backend->readKey(true);
    backend->endProgram(0, {});
  });
  ASSERT_TRUE(run.readUntil("<mark A>"));
  run.signal(SIGTERM);
  const int status = run.finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  const std::string end = run.output.substr(run.output.find("<mark A>"));
  EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(end.find("Printer not ready\r\n"), std::string::npos);
}

// Ctrl-C and Ctrl-Break sent as signals (as kill does, or a terminal in
// its ordinary modes) end with status 130 and the terminal restored.
TEST(TerminalBackendTest, InterruptAndQuitSignalsEndWithStatus130) {
  for (int signal : {SIGINT, SIGQUIT}) {
    PtyRun run(25, 80, [] {
      auto backend = TerminalBackend::start("t");
      mark('A');
      backend->readKey(true);
      backend->endProgram(0, {});
    });
    ASSERT_TRUE(run.readUntil("<mark A>"));
    run.signal(signal);
    const int status = run.finish();
    const int shellStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    EXPECT_EQ(shellStatus, 130) << signal;
    EXPECT_FALSE(WCOREDUMP(status)) << signal;
    EXPECT_NE(run.output.find("\x1b[?1049l", run.output.find("<mark A>")), std::string::npos);
  }
}

TEST(TerminalBackendTest, TonesHaveTheirPitchOnlyOnTheLinuxConsole) {
  for (const char* term : {"linux", "xterm-256color"}) {
    PtyRun run(25, 80, [term] {
      ::setenv("TERM", term, 1);
      auto backend = TerminalBackend::start("t");
      mark('A');
      backend->tone(400, 2);
      mark('B');
      backend->endProgram(0, {});
    });
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status)) << term;
    const std::string tone = between(run.output, 'A', 'B');
    const std::string end = run.output.substr(run.output.find("<mark B>"));
    if (term == std::string("linux")) {
      EXPECT_EQ(tone, "\x1b[10;400]\x1b[11;110]\a");
      EXPECT_NE(end.find("\x1b[10]\x1b[11]"), std::string::npos);  // the console's own bell back
    } else {
      EXPECT_EQ(tone.back(), '\a');
      EXPECT_EQ(run.output.find("\x1b[10"), std::string::npos);
    }
  }
}

TEST(TerminalBackendTest, AnEndPastTheBackEndRestoresTheTerminalToo) {
  for (bool viaExit : {true, false}) {
    PtyRun run(25, 80, [viaExit] {
      auto backend = TerminalBackend::start("t");
      mark('A');
      if (viaExit) std::exit(5);
      std::abort();
    });
    const int status = run.finish();
    if (viaExit) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 5);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGABRT);
    }
    const auto mark = run.output.find("<mark A>");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_NE(run.output.find("\x1b[?1049l", mark), std::string::npos) << viaExit;
  }
}

TEST(TerminalBackendTest, ColourOnlyWhereTheTerminalHasItAndNoColorIsUnset) {
  struct Case {
    const char* term;
    const char* noColour;
    bool colour;
  } cases[] = {
      {"xterm-256color", nullptr, true},
      {"xterm", nullptr, true},
      {"xterm-256color", "1", false},
      {"vt100", nullptr, false},
  };
  for (const auto& c : cases) {
    PtyRun run(25, 80, [&c] {
      ::setenv("TERM", c.term, 1);
      if (c.noColour) ::setenv("NO_COLOR", c.noColour, 1);
      auto backend = TerminalBackend::start("t");
      backend->endProgram(backend->colourCapable() ? 10 : 20, {});
    });
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.colour ? 10 : 20) << c.term << " " << (c.noColour != nullptr);
  }
}

TEST(TerminalBackendTest, StartsTheNextProgramAfterRestoringTheTerminal) {
  testing::ScopedTempDir dir;
  dir.writeFile("PFMENU", "#!/bin/sh\necho \"menu started\"\n");
  ::chmod((dir.path() + "/PFMENU").c_str(), 0755);
  for (const char* name : {"PFMENU", "PFNOSUCH"}) {
    PtyRun run(25, 80, [&] {
      ::setenv("PATH", (dir.path() + ":/usr/bin:/bin").c_str(), 1);
      auto backend = TerminalBackend::start("t");
      mark('A');
      backend->startProgram(name, std::vector<std::string>{"Message line"});
    });
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status)) << name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << name;
    const std::string end = run.output.substr(run.output.find("<mark A>"));
    const auto restored = end.find("\x1b[?1049l");
    const auto words = end.find("Message line");
    const auto next =
        end.find(name == std::string("PFMENU") ? "menu started" : "PFNOSUCH: program not found");
    EXPECT_NE(restored, std::string::npos) << name;
    EXPECT_LT(restored, words) << name;
    EXPECT_LT(words, next) << name;
    EXPECT_NE(next, std::string::npos) << end;
  }
}

TEST(TerminalBackendDeathTest, StandardOutputNotATerminalEndsWithStatusTwo) {
  EXPECT_EXIT(
      {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        TerminalBackend::start("prog");
      },
      ::testing::ExitedWithCode(2), "prog: standard output is not a terminal");
}

}  // namespace
}  // namespace pf::platform
