#ifndef PF_PRNEXPORT_CONFIGURATION_H_
#define PF_PRNEXPORT_CONFIGURATION_H_

#include "pricing/configuration.h"
#include "suite/suite_files.h"

namespace pf::prnexport {

struct ProgramState;

using pricing::Configuration;
inline constexpr std::string_view kConfigurationFile = suite::kConfigurationFile;

// pricing::readConfiguration into state.configuration, with the file's
// handle in state.configFile while it is open, so that the start-up trap
// can close it.
void readConfiguration(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_CONFIGURATION_H_
