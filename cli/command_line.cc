/*
 * Answers the --help and --version options that the suite's full-screen programs share, and tells
 * the caller whether the program should go on to run. The version text comes from kSuiteVersion,
 * and any other argument list gets a usage line and status 2.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <string>

#include "cli/version.h"

namespace pf::cli {

std::string_view suiteVersion() { return kSuiteVersion; }

void printVersion(std::string_view name) {
  std::printf("%.*s (Portfolio Series) %.*s\n", static_cast<int>(name.size()), name.data(),
              static_cast<int>(suiteVersion().size()), suiteVersion().data());
}

std::optional<int> answerOptions(int argc, char** argv, std::string_view name,
                                 std::string_view help) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    printVersion(name);
    return 0;
  }
  // The copy gives printf a NUL-terminated name, which a string_view does not promise.
  const std::string program(name);
  std::fprintf(stderr, "%s: takes no arguments; usage: %s [--help | --version]\n", program.c_str(),
               program.c_str());
  return 2;
}

}  // namespace pf::cli
