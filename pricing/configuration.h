#ifndef PF_PRICING_CONFIGURATION_H_
#define PF_PRICING_CONFIGURATION_H_

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/file_service.h"
#include "suite/configuration_items.h"
#include "suite/suite_files.h"

namespace pf::pricing {

// The five items of CONFIG.DAT in file order. Items 1 to 3 are read and
// not used.
struct Configuration {
  std::array<std::string, suite::kConfigurationItems> items;

  const std::string& exportDrive() const { return items[3]; }  // letter, no colon
  const std::string& exportDir() const { return items[4]; }    // no "\" at the end
};

// Reads the first five items of CONFIG.DAT (current directory) into
// `configuration` under the console's trap in force, and closes the file,
// by the rules of suite::ConfigurationItemReader. Reading an item at the
// end of the text fails with kInputPastEnd; a missing file with
// kFileNotFound; an item that runs on for more than
// suite::kMostItemCharacters (blanks included) with kBadFileMode, the
// trap's subject naming its line and item. While the file is open its
// handle is in `openFile`, for a trap that ends the reading to close.
void readConfiguration(console::Console& console, Configuration& configuration,
                       std::optional<platform::FileHandle>& openFile);

}  // namespace pf::pricing

#endif  // PF_PRICING_CONFIGURATION_H_
