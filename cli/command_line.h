#ifndef PF_CLI_COMMAND_LINE_H_
#define PF_CLI_COMMAND_LINE_H_

#include <optional>
#include <string_view>

namespace pf::cli {

// The suite's version, the same for every program.
std::string_view suiteVersion();

// "NAME (Portfolio Series) VERSION" and a line end, as --version prints it.
void printVersion(std::string_view name);

// For a full-screen program that takes no arguments but --help and
// --version. Returns the exit status when the arguments say the program
// should not run: 0 after printing `help` (for --help or -h) or the version
// to stdout; 2 after a one-line usage on stderr for anything else. Returns
// nothing when there are no arguments.
std::optional<int> answerOptions(int argc, char** argv, std::string_view name,
                                 std::string_view help);

}  // namespace pf::cli

#endif  // PF_CLI_COMMAND_LINE_H_
