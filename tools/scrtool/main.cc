// scrtool: builds screen-image files from their text sources, shows them
// as text for review, and views them on the terminal as the programs do.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/command_line.h"
#include "console/screen_image.h"
#include "platform/display_adapter.h"
#include "platform/host_files.h"
#include "platform/quoted_value.h"
#include "tools/scrtool/screen_source.h"
#include "tools/scrtool/screen_text.h"
#include "tools/scrtool/viewer.h"

namespace {

constexpr const char* kUsage =
    "usage: scrtool build SOURCE OUT.SCR     build a screen image from its text source\n"
    "       scrtool show [--colour] FILE.SCR print the image as text (with ANSI colours)\n"
    "       scrtool source FILE.SCR          print the text source of an image\n"
    "       scrtool view FILE.SCR            show the image on this terminal; Esc ends\n"
    "       scrtool --help | --version\n";

// Reads at most `maximum` bytes of the file at `path`; `whole` tells
// whether that was all of it. On failure returns false and sets `why`.
bool readFile(const std::string& path, std::size_t maximum, std::string& contents, bool& whole,
              std::string& why) {
  switch (pf::platform::readRegularFile(path, maximum, contents, whole)) {
    case pf::platform::FileRead::kRead:
      return true;
    case pf::platform::FileRead::kNotRegularFile:
      why = "not a regular file";
      return false;
    case pf::platform::FileRead::kFailed:
      break;
  }
  why = std::strerror(errno);
  return false;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "scrtool: %s\n", message.c_str());
  return 1;
}

int build(const std::string& sourcePath, const std::string& outPath) {
  std::string source, image, error;
  bool whole = false;
  if (!readFile(sourcePath, pf::scrtool::kMaxSourceBytes, source, whole, error)) {
    return fail(pf::platform::quotedPath(sourcePath) + ": cannot be read: " + error);
  }
  if (!whole) {
    return fail(pf::platform::quotedPath(sourcePath) + ": larger than " +
                std::to_string(pf::scrtool::kMaxSourceBytes) + " bytes; no screen source is");
  }
  if (!pf::scrtool::compileScreenSource(source, image, error))
    return fail(pf::platform::quotedPath(sourcePath) + ": " + error);
  // Written whole or not at all: the programs must never meet half an image.
  if (int failure = pf::platform::replaceFile(outPath, pf::console::buildScreenImage(image)))
    return fail(pf::platform::quotedPath(outPath) +
                ": cannot be written: " + std::strerror(failure));
  return 0;
}

// Reads the image of a screen-image file as the programs would.
bool readImage(const std::string& path, std::string& file, std::string_view& image) {
  std::string problem, why;
  pf::console::ScreenImageHeader header;
  bool whole = false;  // bytes after the largest image are not part of it
  if (!readFile(path, pf::console::kScreenImageFileMaximum, file, whole, why)) {
    problem = ": cannot be read: " + why;
  } else if (pf::console::parseScreenImage(file, header, image) != pf::platform::kNoError) {
    problem = ": not a screen image (marker, length or size wrong)";
  }
  if (!problem.empty()) fail(pf::platform::quotedPath(path) + problem);
  return problem.empty();
}

int show(const std::string& path, bool colours) {
  std::string file;
  std::string_view image;
  if (!readImage(path, file, image)) return 1;
  std::cout << pf::scrtool::screenAsText(image, colours);
  return 0;
}

int source(const std::string& path) {
  std::string file;
  std::string_view image;
  if (!readImage(path, file, image)) return 1;
  std::string full(image);
  full.resize(pf::platform::kDisplayBytes, '\0');
  const auto text = pf::scrtool::decompileScreenImage(full);
  if (!text)
    return fail(pf::platform::quotedPath(path) +
                ": uses more attributes than the text form has keys for");
  std::cout << *text;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if ((command == "--help" || command == "-h") && argc == 2) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version" && argc == 2) {
    pf::cli::printVersion("scrtool");
    return 0;
  }
  if (command == "build" && argc == 4) return build(argv[2], argv[3]);
  if (command == "show" && argc == 3) return show(argv[2], false);
  if (command == "show" && argc == 4 && std::string(argv[2]) == "--colour")
    return show(argv[3], true);
  if (command == "source" && argc == 3) return source(argv[2]);
  if (command == "view" && argc == 3) pf::scrtool::viewScreen(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
