#ifndef PF_PRNEXPORT_EXPORT_HISTORY_H_
#define PF_PRNEXPORT_EXPORT_HISTORY_H_

#include <cstddef>

namespace pf::prnexport {

struct ProgramState;

// Exports the price history of entry state.selectedIndex, or of every
// listed symbol for "**ALL**" (moving selectedIndex on), to one .PRN file
// per symbol in exportDrive:exportDir, one PrnLine per history record
// along key 2. Each file is announced on the message line with a beep.
//  - A symbol without history: skipped in all-symbols mode; otherwise
//    "No history for Stock/Bond " and the entry, and the end.
//  - A symbol that cannot name a file in the export directory: "Symbol ",
//    the entry and kBadSymbolText at (25, 1) with a beep, without a wait;
//    all-symbols mode goes on with the next symbol, otherwise the end.
//  - The first read of a symbol (Get Greater or Equal) failing with a
//    status other than 4 or 9: "ERROR on GET GREATER for HISTORY.DAT,
//    RC = " and the status, a wait for a key, and the end of the export.
//  - Get Next failing with a status other than 9: the same message for
//    GET NEXT, a wait for a key, the partial file closed under its name,
//    and the end of the export.
// Each file is written as a new file under a temporary name no one can
// guess (FileService::createTemporary, "IBM~q3ZkA9.PR~" for IBM.PRN),
// never through a file or link already there, made durable and then
// renamed over the .PRN file, whose mode it takes, so that an earlier
// file of the symbol stays whole until the new one is complete. A file
// with the extension .PR~ that is there already is never touched. The
// disk writes a file while the next ones are written: its write-back
// starts when it is whole; once half of kFilesInFlight files are whole,
// their syncs start, to run while the next half is written, after which
// they are renamed (before the export waits for a key, or ends, every
// file is made durable and renamed). Before the export returns, the
// export directory is written out once, so that every file it renamed is
// on the disk. Creating, writing, starting the write-back, starting and
// finishing the sync, closing, renaming and that directory sync go
// through the trap in force, each naming the .PRN file it is for; a
// failure that ends the program leaves no temporary file
// (discardUnfinishedExport).
void exportHistory(ProgramState& state);

// How many whole files may wait to be made durable and renamed; each keeps
// a file open until then. Even, as they go in halves.
inline constexpr std::size_t kFilesInFlight = 16;

// The message of a symbol that cannot name a file.
inline constexpr const char* kBadSymbolText = " cannot name a file, no .PRN file written";

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_EXPORT_HISTORY_H_
