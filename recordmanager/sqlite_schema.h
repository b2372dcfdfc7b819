#ifndef PF_RECORDMANAGER_SQLITE_SCHEMA_H_
#define PF_RECORDMANAGER_SQLITE_SCHEMA_H_

#include <sqlite3.h>

#include <string>
#include <vector>

#include "recordmanager/record_layout.h"
#include "recordmanager/status.h"

namespace pf::recordmanager {

// The tables of a record file (see doc/record-files.md):
//   layout(record_type, record_length, listing_key)       one row
//   field(position, name, width, type)                     record order
//   key_segment(key_number, segment, start, length, type)  key definitions
//   record(id, data, key<N> for each stored key N)         the records
//   next_record(id)   one row, the id of the next record (made by the
//                     writer, on its first import into an older file)
//   and a view of the records with the fields as columns (recordViewName)
// data holds the record's bytes, key<N> the sort encoding of its key N
// (encodeKey), id counts the records in insertion order. Keys with the
// same segments share the lowest one's column (RecordLayout::storageKey).
// The record table is kept in the order of the listing key, the one the
// programs read the file by: its primary key is (key<listing>, id). Every
// other stored key has an index record_key<N> on (key<N>, id). So every
// key orders the records by key and, among equal keys, by insertion.

inline constexpr int kMaxKeyNumber = 23;
inline constexpr std::size_t kMaxRecordLength = 4000;
// The longest name of a record type or a field.
inline constexpr std::size_t kMaxNameLength = 32;

// Column and index names of the stored key `number`.
std::string keyColumn(int number);
std::string keyIndex(int number);

// Empty when `layout` is usable for a record file, else what is wrong.
std::string layoutProblem(const RecordLayout& layout);

// Creates the tables of a new record file with `layout` and marks the
// database as ours. Returns SQLite's result code.
// REQUIRES: layoutProblem(layout) is empty; `db` is an empty database.
int createSchema(sqlite3* db, const RecordLayout& layout);

// The view that shows the records of a file of `layout` as named text
// columns, for SQLite tools: "history" for HistoryRecord, "positions" for
// PositionRecord. The record manager does not use it.
std::string recordViewName(const RecordLayout& layout);

// Creates that view unless the file has it. Returns SQLite's result code.
int createRecordView(sqlite3* db, const RecordLayout& layout);

// Reads the layout stored in the record file `db`, checking that the file
// is one of ours and that its tables are what we create. On failure
// returns kNotRecordFile (or the status of an SQLite failure) and sets
// `problem` to a sentence.
Status loadLayout(sqlite3* db, RecordLayout& layout, std::string& problem);

}  // namespace pf::recordmanager

#endif  // PF_RECORDMANAGER_SQLITE_SCHEMA_H_
