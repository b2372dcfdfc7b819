#ifndef PF_TOOLS_PFDATA_RECORD_CONVERT_H_
#define PF_TOOLS_PFDATA_RECORD_CONVERT_H_

#include <cstddef>
#include <string>

namespace pf::pfdata {

// Copies every record of `sourcePath`, one of our record files (an SQLite
// file, or a table on a PostgreSQL server that a pointer file there
// names), to `targetPath`, all or nothing: into the table a pointer file
// at `targetPath` names (made when the server has none by that name) or
// into the SQLite file there, or into a new SQLite file when nothing is at
// `targetPath`. A target that already holds records is refused, so a
// record is never copied twice. On failure the source is untouched and
// the target holds no record of it; returns false with `error` set.
// `copied` is how many records went.
bool convertRecordFile(const std::string& sourcePath, const std::string& targetPath,
                       std::size_t& copied, std::string& error);

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_RECORD_CONVERT_H_
