#ifndef PF_FILESCREEN_SCRIPTED_DOS_H_
#define PF_FILESCREEN_SCRIPTED_DOS_H_

#include <optional>
#include <string>

#include "platform/dos_interrupts.h"

namespace pf::filescreen {

// For tests: the stand-in DOS with answers a test chooses in place of the
// drive table's: the number of logical drives select disk reports, and
// what get current directory writes or that it refuses. What is not
// chosen is served as usual.
class ScriptedDos : public platform::DosInterrupts {
 public:
  explicit ScriptedDos(const platform::DriveTable& drives) : DosInterrupts(drives) {}

  std::optional<int> reportedDrives;
  // The path get current directory writes (without leading "\").
  std::optional<std::string> directory;
  bool refuseDirectory = false;

  void callInterrupt(platform::RegisterBlock& registers, std::span<char> dataSegment) override;
};

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_SCRIPTED_DOS_H_
