#include "recordmanager/sqlite_schema.h"

#include <algorithm>
#include <functional>
#include <set>

#include "recordmanager/sqlite_handle.h"

namespace pf::recordmanager {

// For example, stored key 3 gets column "key3" and index "record_key3".
std::string keyColumn(int number) { return "key" + std::to_string(number); }
std::string keyIndex(int number) { return "record_key" + std::to_string(number); }

namespace {

// Anything but a date is stored as "text"; readType accepts exactly these two words back.
const char* typeName(SegmentType type) { return type == SegmentType::kDate ? "date" : "text"; }
const char* typeName(FieldType type) { return type == FieldType::kDate ? "date" : "text"; }

// Returns the first problem found, or an empty string when the key is usable.
std::string keyProblem(const KeyDefinition& key, std::size_t recordLength) {
  if (key.number < 0 || key.number > kMaxKeyNumber) return "a key number is out of range";
  if (key.segments.empty()) return "key " + std::to_string(key.number) + " has no segments";
  for (const KeySegment& segment : key.segments) {
    // The offset is checked first, so recordLength - offset cannot wrap; with recordLength 20,
    // offset 15 and length 6 the segment is refused because 6 > 5.
    if (segment.length == 0 || segment.offset >= recordLength ||
        segment.length > recordLength - segment.offset) {
      return "a segment of key " + std::to_string(key.number) + " lies outside the record";
    }
    if (segment.type == SegmentType::kDate && segment.length != kDateLength) {
      return "a date segment of key " + std::to_string(key.number) + " is not 10 bytes";
    }
  }
  return {};
}

// Names come out of the file into messages and into the header of a
// listing: letters, digits and underscores only, and not many.
bool isPlainName(const std::string& name) {
  // The letter ranges are spelled out rather than using isalnum, so the locale cannot widen what
  // counts as a plain name.
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_';
         });
}

std::string fieldProblem(const FieldDefinition& field) {
  if (!isPlainName(field.name)) return "a field's name is not a plain name";
  // Each width is bounded on its own here; layoutProblem checks their sum.
  if (field.width == 0 || field.width > kMaxRecordLength)
    return "field " + field.name + " has a bad width";
  if (field.type == FieldType::kDate && field.width != kDateLength) {
    return "date field " + field.name + " is not 10 bytes";
  }
  return {};
}

}  // namespace

// The checks run in order and the first failure is returned; the record length needs valid field
// widths and the key checks need that length, so the order matters.
std::string layoutProblem(const RecordLayout& layout) {
  if (layout.recordType.empty() || layout.fields.empty()) return "the layout is empty";
  if (!isPlainName(layout.recordType)) return "the record type is not a plain name";
  for (const FieldDefinition& field : layout.fields) {
    if (std::string problem = fieldProblem(field); !problem.empty()) return problem;
  }
  if (layout.recordLength() > kMaxRecordLength) return "the record is too long";
  std::set<int> numbers;
  for (const KeyDefinition& key : layout.keys) {
    if (std::string problem = keyProblem(key, layout.recordLength()); !problem.empty())
      return problem;
    // std::set::insert reports false for a key number it already holds.
    if (!numbers.insert(key.number).second) return "a key is defined twice";
  }
  // The listing key must be one of the defined keys, since tableSql clusters the record table by
  // its storage key.
  if (layout.key(layout.listingKey) == nullptr) return "the listing key is not defined";
  return {};
}

namespace {

std::string quoted(const std::string& text) {
  // %Q makes a single-quoted SQL literal with inner quotes doubled. If the allocation fails, NULL
  // is written instead, and the NOT NULL columns then reject the insert.
  char* raw = sqlite3_mprintf("%Q", text.c_str());
  std::string result(raw ? raw : "NULL");
  sqlite3_free(raw);
  return result;
}

// Columns outside a WITHOUT ROWID table's primary key say NOT NULL as a
// CHECK: SQLite 3.40's integrity check misreads the NOT NULL constraint of
// such columns and would call every record file damaged.
std::string requiredColumn(const std::string& name, const char* type) {
  return name + " " + type + " CHECK(" + name + " IS NOT NULL)";
}

std::string identifier(const std::string& name) {
  // %w doubles any double quote, so the name is always a quoted identifier, even when it is an SQL
  // keyword.
  char* raw = sqlite3_mprintf("\"%w\"", name.c_str());
  std::string result(raw ? raw : "\"\"");
  sqlite3_free(raw);
  return result;
}

std::string tableSql(const RecordLayout& layout) {
  // Only the primary key columns of key_segment go without the CHECK form, because a WITHOUT ROWID
  // primary key already refuses NULL.
  std::string sql =
      "CREATE TABLE layout(record_type TEXT NOT NULL, record_length INTEGER NOT NULL,"
      " listing_key INTEGER NOT NULL);"
      "CREATE TABLE field(position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
      " width INTEGER NOT NULL, type TEXT NOT NULL);"
      "CREATE TABLE key_segment(key_number INTEGER NOT NULL, segment INTEGER NOT NULL, " +
      requiredColumn("start", "INTEGER") + ", " + requiredColumn("length", "INTEGER") + ", " +
      requiredColumn("type", "TEXT") +
      ", PRIMARY KEY(key_number, segment)) WITHOUT ROWID;"
      "CREATE TABLE record(id INTEGER NOT NULL, " +
      requiredColumn("data", "BLOB");
  // Keys with the same segments share one column, so the listing key may be stored under a lower
  // key's number.
  const int clustering = layout.storageKey(layout.listingKey);
  for (int number : storedKeys(layout)) {
    // The clustering column is part of the primary key, so it keeps a plain NOT NULL; the other
    // key columns use the CHECK form.
    sql += ", " + (number == clustering ? keyColumn(number) + " BLOB NOT NULL"
                                        : requiredColumn(keyColumn(number), "BLOB"));
  }
  // Putting id after the key keeps records with equal keys in insertion order.
  sql += ", PRIMARY KEY(" + keyColumn(clustering) + ", id)) WITHOUT ROWID;";
  for (int number : storedKeys(layout)) {
    if (number == clustering) continue;
    // For example, with stored keys 1 and 2 and listing key 2, key2 is the primary key column and
    // only record_key1 on record(key1, id) is created.
    sql += "CREATE INDEX " + keyIndex(number) + " ON record(" + keyColumn(number) + ", id);";
  }
  return sql;
}

std::string layoutRowsSql(const RecordLayout& layout) {
  // The record length is stored alongside the fields, and loadLayout compares it with their sum.
  std::string sql = "INSERT INTO layout VALUES(" + quoted(layout.recordType) + ", " +
                    std::to_string(layout.recordLength()) + ", " +
                    std::to_string(layout.listingKey) + ");";
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldDefinition& field = layout.fields[i];
    // The position is the vector index, and readFields orders by it to rebuild the fields in the
    // same order.
    sql += "INSERT INTO field VALUES(" + std::to_string(i) + ", " + quoted(field.name) + ", " +
           std::to_string(field.width) + ", '" + typeName(field.type) + "');";
  }
  for (const KeyDefinition& key : layout.keys) {
    for (std::size_t i = 0; i < key.segments.size(); ++i) {
      const KeySegment& segment = key.segments[i];
      // The segment is numbered within its key, and readKeys orders by (key_number, segment) to
      // rebuild each key's segment order.
      sql += "INSERT INTO key_segment VALUES(" + std::to_string(key.number) + ", " +
             std::to_string(i) + ", " + std::to_string(segment.offset) + ", " +
             std::to_string(segment.length) + ", '" + typeName(segment.type) + "');";
    }
  }
  return sql;
}

}  // namespace

int createSchema(sqlite3* db, const RecordLayout& layout) {
  std::string sql = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                    "; PRAGMA user_version = " + std::to_string(kFormatVersion) + ";";
  return execute(db, sql + tableSql(layout) + layoutRowsSql(layout));
}

std::string recordViewName(const RecordLayout& layout) {
  // Other record types share the name "records".
  if (layout.recordType == "HistoryRecord") return "history";
  if (layout.recordType == "PositionRecord") return "positions";
  return "records";
}

int createRecordView(sqlite3* db, const RecordLayout& layout) {
  std::string columns;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldDefinition& field = layout.fields[i];
    columns += i == 0 ? " " : ", ";
    // substr counts from 1, so a field at offset 7 with width 10 becomes substr(data, 8, 10). The
    // cast turns the blob bytes into text, and rtrim drops the blank padding.
    columns += "rtrim(CAST(substr(data, " + std::to_string(layout.fieldOffset(i) + 1) + ", " +
               std::to_string(field.width) + ") AS TEXT), ' ') AS " + identifier(field.name);
  }
  // IF NOT EXISTS lets this run on a file that already has the view.
  return execute(db, "CREATE VIEW IF NOT EXISTS " + recordViewName(layout) + " AS SELECT" +
                         columns + " FROM record;");
}

namespace {

// Runs `sql` and calls `onRow` for each row; `onRow` returns false to
// reject the row, which makes the query fail with SQLITE_MISMATCH.
int eachRow(sqlite3* db, const char* sql, const std::function<bool(sqlite3_stmt*)>& onRow) {
  int rc = SQLITE_OK;
  Statement statement = prepare(db, sql, rc);
  // A failed prepare returns its own code without stepping.
  if (!statement) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!onRow(statement.get())) return SQLITE_MISMATCH;
  }
  // A normal end is reported as SQLITE_OK; any other step error is returned unchanged.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string text(sqlite3_stmt* statement, int column) {
  const unsigned char* raw = sqlite3_column_text(statement, column);
  // A NULL column becomes the empty string, which isPlainName and readType then refuse.
  return raw ? std::string(reinterpret_cast<const char*>(raw)) : std::string();
}

// A column that must hold a small whole number; -1 otherwise.
long long smallNumber(sqlite3_stmt* statement, int column) {
  // The storage type is checked first, so a text "12" or a real 12.0 is refused rather than
  // converted; -1 marks both a wrong type and a value outside 0..kMaxRecordLength.
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return -1;
  long long value = sqlite3_column_int64(statement, column);
  return value >= 0 && value <= static_cast<long long>(kMaxRecordLength) ? value : -1;
}

bool readType(const std::string& name, SegmentType& type) {
  if (name != "text" && name != "date") return false;
  // Fields reuse SegmentType here, and readFields converts it to FieldType.
  type = name == "date" ? SegmentType::kDate : SegmentType::kText;
  return true;
}

int readHeader(sqlite3* db, std::size_t& recordLength, RecordLayout& layout) {
  int rows = 0;
  // The members are assigned before the row is judged, but a rejected row makes the whole read
  // fail.
  int rc = eachRow(db, "SELECT record_type, record_length, listing_key FROM layout",
                   [&](sqlite3_stmt* row) {
                     layout.recordType = text(row, 0);
                     long long length = smallNumber(row, 1), listing = smallNumber(row, 2);
                     recordLength = static_cast<std::size_t>(length);
                     layout.listingKey = static_cast<int>(listing);
                     // The counter rejects a second row as soon as it is read. The length must be
                     // positive, and smallNumber has already turned a bad value into -1.
                     return ++rows == 1 && length > 0 && listing >= 0;
                   });
  // No row at all leaves rc at SQLITE_OK, so that case is turned into SQLITE_MISMATCH here.
  return rc == SQLITE_OK && rows != 1 ? SQLITE_MISMATCH : rc;
}

int readFields(sqlite3* db, RecordLayout& layout) {
  return eachRow(
      db, "SELECT name, width, type FROM field ORDER BY position", [&](sqlite3_stmt* row) {
        long long width = smallNumber(row, 1);
        SegmentType type;
        // Every field is a byte at least: more rows than that cannot fit.
        if (width <= 0 || layout.fields.size() == kMaxRecordLength || !readType(text(row, 2), type))
          return false;
        // The width is positive here, so the cast to size_t cannot wrap.
        layout.fields.push_back({text(row, 0), static_cast<std::size_t>(width),
                                 type == SegmentType::kDate ? FieldType::kDate : FieldType::kText});
        return true;
      });
}

int readKeys(sqlite3* db, RecordLayout& layout) {
  const char* sql =
      "SELECT key_number, start, length, type FROM key_segment ORDER BY key_number, segment";
  // The rows come ordered by key number, so each key's segments are consecutive and a new
  // KeyDefinition starts only when the number changes.
  return eachRow(db, sql, [&](sqlite3_stmt* row) {
    long long number = smallNumber(row, 0), start = smallNumber(row, 1),
              length = smallNumber(row, 2);
    KeySegment segment{static_cast<std::size_t>(start), static_cast<std::size_t>(length)};
    // A -1 from smallNumber fails here, and key numbers above kMaxKeyNumber are refused.
    if (number < 0 || number > kMaxKeyNumber || start < 0 || length < 0) return false;
    if (!readType(text(row, 3), segment.type)) return false;
    if (layout.keys.empty() || layout.keys.back().number != number) {
      layout.keys.push_back({static_cast<int>(number), {}});
    }
    // A key longer than a record orders nothing a record does not.
    if (layout.keys.back().length() + segment.length > kMaxRecordLength) return false;
    layout.keys.back().segments.push_back(segment);
    return true;
  });
}

// The names of the database's tables and of the indexes on table record.
int readObjects(sqlite3* db, std::set<std::string>& tables, std::set<std::string>& indexes) {
  // The type column tells tables from indexes, and tbl_name limits the indexes collected to those
  // on record.
  return eachRow(db, "SELECT type, name, tbl_name FROM sqlite_schema", [&](sqlite3_stmt* row) {
    std::string type = text(row, 0);
    if (type == "table") tables.insert(text(row, 1));
    if (type == "index" && text(row, 2) == "record") indexes.insert(text(row, 1));
    return true;
  });
}

int pragmaValue(sqlite3* db, const char* sql, long long& value) {
  return eachRow(db, sql, [&](sqlite3_stmt* row) {
    value = sqlite3_column_int64(row, 0);
    return true;
  });
}

Status fail(int rc, std::string& problem, const std::string& why) {
  problem = why;
  // SQLITE_OK and SQLITE_MISMATCH mean the file was read but its contents are wrong, so they
  // become kNotRecordFile. Other codes go to statusFromSqlite with kNotRecordFile as its second
  // argument.
  return rc == SQLITE_OK || rc == SQLITE_MISMATCH ? kNotRecordFile
                                                  : statusFromSqlite(rc, kNotRecordFile);
}

std::string missingObject(const RecordLayout& layout, const std::set<std::string>& tables,
                          const std::set<std::string>& indexes) {
  // next_record is not required, because the writer adds it to older files.
  for (const char* table : {"layout", "field", "key_segment", "record"}) {
    if (!tables.count(table)) return std::string("table ") + table + " is missing";
  }
  for (int number : storedKeys(layout)) {
    // The clustering key has no index, since the table itself is ordered by it.
    if (number != layout.storageKey(layout.listingKey) && !indexes.count(keyIndex(number))) {
      return "the index of key " + std::to_string(number) + " is missing";
    }
  }
  return {};
}

}  // namespace

Status loadLayout(sqlite3* db, RecordLayout& layout, std::string& problem) {
  long long applicationId = 0, version = 0;
  int rc = pragmaValue(db, "PRAGMA application_id", applicationId);
  if (rc == SQLITE_OK) rc = pragmaValue(db, "PRAGMA user_version", version);
  // This code is reported with its own sentence, which says the journal needs a writer to undo it.
  if (rc == SQLITE_READONLY_ROLLBACK) {
    return fail(rc, problem, "an interrupted write left a journal that only a writer can undo");
  }
  if (rc != SQLITE_OK) return fail(rc, problem, "the file cannot be read as a database");
  // rc is SQLITE_OK here, so a database without our id, such as a fresh one whose id is 0, yields
  // kNotRecordFile.
  if (applicationId != kApplicationId)
    return fail(rc, problem, "the database is not a record file");
  if (version != kFormatVersion)
    return fail(rc, problem, "the record file's format version is unknown");

  // The object names are read before the layout, so missingObject can compare them with the keys
  // afterwards.
  std::set<std::string> tables, indexes;
  std::size_t recordLength = 0;
  rc = readObjects(db, tables, indexes);
  if (rc == SQLITE_OK) rc = readHeader(db, recordLength, layout);
  if (rc == SQLITE_OK) rc = readFields(db, layout);
  if (rc == SQLITE_OK) rc = readKeys(db, layout);
  // On any failure, layout keeps whatever rows had been read by then.
  if (rc != SQLITE_OK) return fail(rc, problem, "the record file's layout tables are damaged");
  // These are the same rules createSchema requires of a new layout.
  std::string why = layoutProblem(layout);
  if (why.empty() && layout.recordLength() != recordLength)
    why = "the record length disagrees with the fields";
  if (why.empty()) why = missingObject(layout, tables, indexes);
  return why.empty() ? kOk : fail(SQLITE_OK, problem, "bad layout: " + why);
}

}  // namespace pf::recordmanager
