#ifndef PF_SUITE_NEW_SUITE_H_
#define PF_SUITE_NEW_SUITE_H_

#include <array>
#include <string>
#include <vector>

#include "recordmanager/record_layout.h"
#include "suite/configuration_items.h"

namespace pf::suite {

// Making a suite's files where they are missing: the record files, the
// screen images and CONFIG.DAT. Each file is made new (exclusively, under
// an unguessable name, then linked into place) and never replaces
// anything, so two programs making the same suite at once cannot undo one
// another.

// CONFIG.DAT's five items, in file order.
using ConfigurationItems = std::array<std::string, kConfigurationItems>;

// Why a new suite may not be made in the host directory `dir`: the first
// of the suite's data files and screen images at which anything is (a
// symbolic link, even one to nothing, included) as "\"NAME\" already
// exists", or the failure to look; empty when nothing is there.
std::string suiteFileIn(const std::string& dir);

// Where the screen images are for a program in `programDir`: that
// directory when it holds them (a build tree), else the installed data
// directory programDir/../share/pfsuite when that holds them, else
// `programDir`.
std::string screenImageDirectory(const std::string& programDir);

// Copies into `dir` each screen image of the suite that is missing there,
// from `screensDir`. One that cannot be copied (missing, not a regular
// file, too large, or made meanwhile) is named in `warnings`, one line
// each, and the rest are copied all the same.
void copyMissingScreenImages(const std::string& screensDir, const std::string& dir,
                             std::string& warnings);

// Makes the new record file `path` of `layout` holding `records` (none
// for an empty file), whole, or fails with `error` set and makes nothing;
// anything at `path` is refused.
bool createRecordFile(const std::string& path, const recordmanager::RecordLayout& layout,
                      const std::vector<std::string>& records, std::string& error);

// The CONFIG.DAT text of `items`: one item a line, ending CR LF, each as
// the programs read it back (in double quotes when it holds a comma or
// starts or ends with a blank). Empty when an item cannot be written so:
// one holding a double quote, a line end or the byte 1Ah, or longer than
// kMostItemCharacters.
std::string configurationText(const ConfigurationItems& items);

// The items of a new suite called `title` exporting into the host
// directory `chartsDir` (absolute), on drive C, the host's root: the
// title, "USER", "1.0", "C" and the path as it stands.
ConfigurationItems newSuiteItems(const std::string& title, const std::string& chartsDir);

// Writes CONFIG.DAT in the host directory `dir` with `items`, in place of
// the one there (keeping its mode) or as a new file, under the suite's
// lock on `dir`. False with `error` set (a sentence naming the file) when
// the items cannot be written or the file cannot be replaced; then the
// file is as it was.
bool writeConfiguration(const std::string& dir, const ConfigurationItems& items,
                        std::string& error);

}  // namespace pf::suite

#endif  // PF_SUITE_NEW_SUITE_H_
