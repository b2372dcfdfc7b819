// PFMENU: the suite's menu. Starts prnexport, filescreen, pfchart and pfmain, which
// start it again when they end, so that the suite runs as a loop.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/command_line.h"
#include "menu/menu.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/program_loader.h"
#include "platform/terminal_backend.h"
#include "suite/restore_set.h"

namespace {

constexpr char kHelp[] =
    "usage: PFMENU [--help | --version]\n"
    "\n"
    "The menu of the Portfolio Series, run in the directory of the suite's\n"
    "data files (CONFIG.DAT, PORT.DAT, HISTORY.DAT) and screen images. Its\n"
    "entries start prnexport, filescreen, pfchart and pfmain (which sets a\n"
    "new suite up), which come back to it when they end. Choose with the\n"
    "arrows and Enter, a number or a first letter; Esc leaves the suite.\n";

// Carries a failed start's notice to the menu started again in its place.
constexpr char kNoticeVariable[] = "PFMENU_NOTICE";
constexpr std::size_t kLongestNotice = 200;

// The terminal is already given back when a start fails: the menu starts
// itself again and shows why on its message line.
[[noreturn]] void comeBackWithNotice(const std::string& notice) {
  ::setenv(kNoticeVariable, notice.c_str(), 1);
  std::fflush(nullptr);
  char name[] = "PFMENU";
  char* const argv[] = {name, nullptr};
  ::execv("/proc/self/exe", argv);
  std::fprintf(stderr, "%s\n", notice.c_str());
  std::exit(0);
}

// The notice left by a failed start, taken once so that the programs the
// menu starts do not inherit it.
std::string takeNotice() {
  const char* value = std::getenv(kNoticeVariable);
  std::string notice = value ? std::string(value).substr(0, kLongestNotice) : "";
  ::unsetenv(kNoticeVariable);
  return notice;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pf::platform;
  if (auto status = pf::cli::answerOptions(argc, argv, "PFMENU", kHelp)) return *status;
  const std::string notice = takeNotice();
  std::string problems;
  const DriveTable drives = DriveTable::fromSetting(problems);
  if (!problems.empty()) std::fprintf(stderr, "PFMENU: drive setting: %s\n", problems.c_str());
  setStartFailureHandler(comeBackWithNotice);
  const std::string ownDirectory = runningProgramDirectory();
  const auto canStart = [&ownDirectory](const std::string& name) {
    const char* searchPath = std::getenv("PATH");
    return findProgram(name, ownDirectory, searchPath ? searchPath : "").has_value();
  };
  pf::suite::finishInterruptedRestoreAtStart("PFMENU");
  auto backend = TerminalBackend::start("PFMENU");
  DisplayAdapter display(!backend->colourCapable());
  HostFileService files(drives);
  Machine machine{display, *backend, files, drives};
  pf::menu::runMenu(machine, canStart, notice);
}
