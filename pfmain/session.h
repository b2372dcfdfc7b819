#ifndef PF_PFMAIN_SESSION_H_
#define PF_PFMAIN_SESSION_H_

#include <functional>
#include <string_view>

#include "pfmain/pfmain.h"
#include "pfmain/records.h"
#include "pfmain/screen.h"

namespace pf::pfmain {

// What every section of pfmain works with.
struct Session {
  Session(platform::Machine& machine, console::Console& console,
          recordmanager::RecordService& records, const Settings& settings)
      : machine(machine), screen(console), service(&records), reader(service), settings(settings) {}

  platform::Machine& machine;
  Screen screen;
  recordmanager::RecordService* service;
  RecordReader reader;
  const Settings& settings;
};

// Saves `change` to the record file `file` (writeChange). A failure is
// shown on row 25; when the records were changed elsewhere, `showAgain`
// reads and shows them as they are now, and the message follows.
SaveResult saveChange(Session& session, std::string_view file,
                      const recordmanager::RecordLayout& layout, const RecordChange& change,
                      recordmanager::WriteCounts& counts, const std::function<void()>& showAgain);

// The sections. Each shows its screen, works until Esc and returns.
void runSuiteSection(Session& session);
void runPositionsSection(Session& session);
void runDayPricesSection(Session& session);
void runHistorySection(Session& session);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_SESSION_H_
