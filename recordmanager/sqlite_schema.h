#ifndef PF_RECORDMANAGER_SQLITE_SCHEMA_H_
#define PF_RECORDMANAGER_SQLITE_SCHEMA_H_

#include <sqlite3.h>

#include <string>

#include "recordmanager/record_layout.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// The tables of a record file (see doc/record-files.md):
//   layout(record_type, record_length, listing_key)       one row
//   field(position, name, width, type)                     record order
//   key_segment(key_number, segment, start, length, type)  key definitions
//   record(id, data, key<N> for each key N)                the records
// with one index record_key<N> on record(key<N>) per key. data holds the
// record's bytes; key<N> the sort encoding of its key N (encodeKey), so
// that the index orders the records by key and, among equal keys, by id,
// which is insertion order.

inline constexpr int kMaxKeyNumber = 23;
inline constexpr std::size_t kMaxRecordLength = 4000;

// Column and index names of key `number`.
std::string keyColumn(int number);
std::string keyIndex(int number);

// Empty when `layout` is usable for a record file, else what is wrong.
std::string layoutProblem(const RecordLayout& layout);

// Creates the tables of a new record file with `layout` and marks the
// database as ours. Returns SQLite's result code.
// REQUIRES: layoutProblem(layout) is empty; `db` is an empty database.
int createSchema(sqlite3* db, const RecordLayout& layout);

// Reads the layout stored in the record file `db`, checking that the file
// is one of ours and that its tables are what we create. On failure
// returns kNotRecordFile (or the status of an SQLite failure) and sets
// `problem` to a sentence.
Status loadLayout(sqlite3* db, RecordLayout& layout, std::string& problem);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_SCHEMA_H_
