#ifndef PF_PFMAIN_PFMAIN_H_
#define PF_PFMAIN_PFMAIN_H_

#include <ctime>
#include <string>

#include "platform/machine.h"
#include "recordmanager/record_service.h"

namespace pf::pfmain {

// What pfmain needs beside the machine.
struct Settings {
  // Where the screen images are copied from into a suite that lacks them.
  std::string screensDir;
  // The host path of the current directory, the suite's.
  std::string currentDirectory;
  // The day the day's prices default to.
  std::time_t today = 0;
};

// The program: PFMAIN.SCR (a plain screen while the suite has none) with
// its first screen, from which the suite's set-up, the positions, a day's
// prices and a symbol's history are reached. Reads the record files
// through `records` and changes them through the record files' writer.
// Esc on the first screen blanks row 25 and starts PFMENU; Ctrl-C ends
// the program at any key. Never returns.
[[noreturn]] void runPfmain(platform::Machine& machine, recordmanager::RecordService& records,
                            const Settings& settings);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_PFMAIN_H_
