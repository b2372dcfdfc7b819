#ifndef PF_TOOLS_PFDATA_DEMO_SUITE_H_
#define PF_TOOLS_PFDATA_DEMO_SUITE_H_

#include <string>

namespace pf::pfdata {

// Makes a complete demo suite in `dir` (created when missing): CONFIG.DAT
// naming dir/charts on drive C: (the host's root) as the export
// directory, that directory, PORT.DAT, HISTORY.DAT, and copies of the
// screen images STOCK11.SCR, KVRFILES.SCR and PFMENU.SCR from
// `screensDir`. A missing screen image is named in `warnings` and the
// rest is made all the same. On failure returns false and sets `error`.
//
// Only new files are made, each whole and never through a link: when
// anything is at one of those names in `dir` (a symbolic link, even one to
// nothing, included), `error` names it and nothing is written. A file that
// appears meanwhile is not replaced either: the run fails, or for a
// screen image names it in `warnings`.
bool makeDemoSuite(const std::string& dir, const std::string& screensDir, std::string& warnings,
                   std::string& error);

// Makes a new, empty suite in `dir` as makeDemoSuite does, with the same
// refusal: CONFIG.DAT (called PORTFOLIO SUITE, exporting to dir/charts),
// that directory, PORT.DAT and HISTORY.DAT without records, and the
// screen images.
bool makeEmptySuite(const std::string& dir, const std::string& screensDir, std::string& warnings,
                    std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_DEMO_SUITE_H_
