/*
 * Shows a screen-image file through the same console the programs use, then reports key codes.
 * viewScreen changes into the file's directory and builds the terminal backend, display adapter,
 * drive table and file service into a Machine for a Console. It then shows the screen by its bare
 * file name and reads keys until Esc.
 */
#include "tools/scrtool/viewer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "console/console.h"
#include "console/display_detection.h"
#include "platform/host_file_service.h"
#include "platform/quoted_value.h"
#include "platform/terminal_backend.h"

namespace pf::scrtool {
namespace {

constexpr int kHintColumn = 5;

// "Key: 0 72" for the Up arrow: the codes of the key text's characters.
std::string describeKey(const std::string& key) {
  std::string text = "Key:";
  for (unsigned char c : key) text += " " + std::to_string(c);
  // Padding or cutting to 30 characters gives every description the same width on the message
  // line.
  text.resize(30, ' ');
  return text;
}

}  // namespace

void viewScreen(const std::string& path) {
  // The programs look their screen images up in the current directory.
  const std::filesystem::path file(path);
  std::error_code error;
  // With no parent path, the directory stays as it is and `error` stays clear. This change must
  // come before showScreen, which receives only the file name.
  if (file.has_parent_path()) std::filesystem::current_path(file.parent_path(), error);
  if (error) {
    std::fprintf(stderr, "scrtool: %s: %s\n", platform::quotedPath(path).c_str(),
                 error.message().c_str());
    std::exit(1);
  }
  auto backend = platform::TerminalBackend::start("scrtool");
  // The adapter receives true when the terminal cannot show colour. The display segment below is
  // then taken from the equipment byte that the adapter reports.
  platform::DisplayAdapter display(!backend->colourCapable());
  platform::DriveTable drives;
  platform::HostFileService files(drives);
  platform::Machine machine{display, *backend, files, drives};
  console::Console console(machine);
  console.setDisplaySegment(console::detectDisplay(display.equipmentByte()).displaySegment);

  console.showScreen(file.filename().string());
  console.setTextColor(7, 0);
  console.moveCursor(console::kMessageRow, kHintColumn, false);
  console.writeText("Esc ends the view; other keys show their codes here.", false);
  for (;;) {
    const std::string key = console.waitKey();
    if (key == platform::kEscKey) console.endProgram(0);
    // The message line is cleared and rewritten on each key, so only the latest key's codes
    // remain.
    console.setTextColor(15, 0);
    console.clearMessageLine();
    console.moveCursor(console::kMessageRow, kHintColumn);
    console.writeText(describeKey(key), false);
  }
}

}  // namespace pf::scrtool
