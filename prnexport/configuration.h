#ifndef PF_PRNEXPORT_CONFIGURATION_H_
#define PF_PRNEXPORT_CONFIGURATION_H_

#include <array>
#include <string>

namespace pf::prnexport {

struct ProgramState;

// The five items of CONFIG.DAT in file order. Items 1 to 3 are read and
// not used.
struct Configuration {
  std::array<std::string, 5> items;

  const std::string& exportDrive() const { return items[3]; }  // letter, no colon
  const std::string& exportDir() const { return items[4]; }    // no "\" at the end
};

inline constexpr const char* kConfigurationFile = "CONFIG.DAT";
// Far more than any item needs: the export directory is a path, and a
// host path is at most 4096 bytes.
inline constexpr std::size_t kMostItemCharacters = 4096;

// Reads the first five items of CONFIG.DAT (current directory) into
// state.configuration under the trap in force, and closes the file.
// Items are separated by commas or line ends (CR, LF or CR LF); blanks
// around an item are dropped, and an item in double quotes is taken as
// quoted. The byte 1Ah ends the text as the end of the file does. Reading
// an item at the end of the text fails with kInputPastEnd; a missing file
// with kFileNotFound; an item that runs on for more than
// kMostItemCharacters (blanks included) with kBadFileMode, the trap's
// subject naming its line and item. While the file is open its handle is
// in state.configFile.
void readConfiguration(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_CONFIGURATION_H_
