#ifndef PF_PRNEXPORT_EXPORT_PATH_H_
#define PF_PRNEXPORT_EXPORT_PATH_H_

#include <string>
#include <string_view>

#include "prnexport/configuration.h"

namespace pf::prnexport {

// Whether `symbol` (a 7-character list entry) can name a file inside the
// export directory. Its trailing blanks are dropped as the file system
// drops them; what is left must not be empty, hold "\", "/", ":", "*",
// "?", '"', "<", ">", "|" or a control character, or be only dots.
bool symbolNamesFile(std::string_view symbol);

// The DOS path of a symbol's export file: exportDrive, ":", exportDir,
// "\", the entry and ".PRN", without the blanks that fill the entry, as
// the file system drops them (IBM -> C:\CHARTS\IBM.PRN). An exportDir
// written with "/" is joined with "/" (C:/home/ann/charts/IBM.PRN).
// Written into `path`, whose storage is reused from call to call.
void exportPath(const Configuration& configuration, std::string_view symbol, std::string& path);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_EXPORT_PATH_H_
