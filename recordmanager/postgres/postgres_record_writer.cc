#include "recordmanager/postgres/postgres_record_writer.h"

#include <endian.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pf::recordmanager::postgres {

namespace {

// COPY's binary format: a signature, flags and an empty header extension;
// each row a field count and each field its length and bytes, all numbers
// in network order; -1 as the field count at the end.
constexpr std::string_view kCopyHeader("PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0", 19);
// COPY data goes in pieces of about this size: small enough that the
// server takes in one while the next is made (at 256 KB an import of a
// million records took a third longer).
constexpr std::size_t kCopyChunk = 64 << 10;
// The puts not yet applied, in a table of the writer's session.
constexpr const char* kStagedPuts = "pf_staged_puts";
// Puts straight into a new table are held back in runs of this many.
constexpr std::size_t kRunPuts = 1 << 15;
// Of puts sent in several parts the writer remembers the keys, to know
// that none repeats; past this many the server looks for repeats instead.
constexpr std::size_t kRememberedKeys = 4 << 20;
// Memory for the statements of a large import, where the server's
// defaults are less: the puts staged in the session (temp_buffers, which
// counts only before the session's first temporary table), their sorts
// and hashes, and the indexes built at the commit. The connection is the
// writer's own, made for it.
constexpr const char* kMemory =
    "SELECT set_config(name, '256MB', false) FROM (VALUES ('temp_buffers'), ('work_mem'),"
    " ('maintenance_work_mem')) AS v(name)"
    " WHERE pg_size_bytes(current_setting(name)) < pg_size_bytes('256MB')";

void appendNumber(std::string& out, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = bytes; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void appendField(std::string& out, std::string_view bytes) {
  appendNumber(out, static_cast<std::uint32_t>(bytes.size()), 4);
  out.append(bytes);
}

}  // namespace

std::unique_ptr<PostgresRecordWriter> PostgresRecordWriter::open(const PointerFile& pointer,
                                                                 const RecordLayout& layout,
                                                                 std::string& error) {
  std::optional<RecordLayout> known = knownLayout(layout.recordType);
  if (!known || !(*known == layout)) {
    error = "only the suite's record types can be kept on a PostgreSQL server, not " +
            layout.recordType;
    return nullptr;
  }
  Connection connection = connect(pointer, error);
  if (!connection) return nullptr;
  std::unique_ptr<PostgresRecordWriter> writer(
      new PostgresRecordWriter(pointer, std::move(connection), layout));
  if (!writer->start(error)) return nullptr;
  return writer;
}

PostgresRecordWriter::PostgresRecordWriter(PointerFile pointer, Connection connection,
                                           RecordLayout layout)
    : pointer_(std::move(pointer)),
      connection_(std::move(connection)),
      layout_(std::move(layout)),
      storedKeys_(storedKeys(layout_)) {
  columns_ = "data";
  for (int number : storedKeys_) columns_ += ", " + keyColumnName(number);
}

bool PostgresRecordWriter::fail(std::string& error, std::string_view what) {
  broken_ = true;
  error = serverError(connection_.get(), pointer_, what);
  return false;
}

bool PostgresRecordWriter::start(std::string& error) {
  PGconn* connection = connection_.get();
  if (!run(connection, kMemory, PGRES_TUPLES_OK) || !run(connection, "BEGIN"))
    return fail(error, "cannot write to the");
  // One writer of the table at a time (see the class comment); the lock
  // goes with the transaction.
  const std::string lockName = "pfsuite " + pointer_.table;
  const char* lockValues[] = {lockName.c_str()};
  Result locked(PQexecParams(connection, "SELECT pg_advisory_xact_lock(hashtext($1))", 1, nullptr,
                             lockValues, nullptr, nullptr, 0));
  if (!locked || PQresultStatus(locked.get()) != PGRES_TUPLES_OK)
    return fail(error, "cannot write to the");
  bool made = false;
  if (!findOrMakeTables(connection, pointer_, layout_, made, error)) {
    broken_ = true;
    return false;
  }
  if (made) {
    // No one else sees the table before the commit: it is filled without
    // its indexes, which are made once they are needed or at the commit.
    indexesDeferred_ = true;
    tableEmpty_ = true;
    tableMade_ = true;
  } else {
    // A role that may only read is told so now, before any record is read
    // for it.
    const std::string table = quotedIdentifier(pointer_.table);
    const char* tableValues[] = {table.c_str()};
    Result allowed(PQexecParams(
        connection,
        "SELECT has_table_privilege($1, 'INSERT') AND has_table_privilege($1, 'DELETE')", 1,
        nullptr, tableValues, nullptr, nullptr, 0));
    if (!allowed || PQresultStatus(allowed.get()) != PGRES_TUPLES_OK)
      return fail(error, "cannot write to the");
    if (std::string_view(PQgetvalue(allowed.get(), 0, 0)) != "t") {
      error = "the role " + std::string(PQuser(connection)) +
              " may not add to or remove from the " + pointer_.description() +
              " (it needs INSERT and DELETE)";
      return false;
    }
  }
  return true;
}

const KeyDefinition* PostgresRecordWriter::keyOf(int keyNumber, std::string& error) {
  const KeyDefinition* key = layout_.key(keyNumber);
  if (!key) error = "the " + pointer_.description() + " has no key " + std::to_string(keyNumber);
  return key;
}

bool PostgresRecordWriter::prefixOf(int keyNumber, std::string_view key, std::string_view what,
                                    KeyRange& range, std::string& error) {
  const KeyDefinition* definition = keyOf(keyNumber, error);
  if (!definition) return false;
  range = prefixRange(*definition, key);
  if (!range.empty()) return true;
  error = std::string(what) + pointer_.description() +
          ": the key is not whole leading segments of key " + std::to_string(keyNumber);
  return false;
}

bool PostgresRecordWriter::add(std::string_view record, std::string& error) {
  if (!endDirectPuts(error) || !applyPuts(error) || !appendToCopy(Copy::kRecords, record, error))
    return false;
  tableEmpty_ = false;
  ++counts_.added;
  return true;
}

bool PostgresRecordWriter::appendToCopy(Copy target, std::string_view record, std::string& error,
                                        std::string_view putKey) {
  if (broken_) return fail(error, "cannot write to the");
  if (copying_ != target && !endCopy(error)) return false;
  if (copying_ == Copy::kNone) {
    const bool records = target == Copy::kRecords;
    copyIds_ = records && tableMade_;
    if (copyIds_ && !takeIds(error)) return false;
    const std::string table = records ? quotedIdentifier(pointer_.table) : std::string(kStagedPuts);
    Result started(PQexec(connection_.get(), ("COPY " + table + "(" + (copyIds_ ? "id, " : "") +
                                              columns_ + ") FROM STDIN (FORMAT binary)")
                                                 .c_str()));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN)
      return fail(error, "cannot write to the");
    copying_ = target;
    copyBuffer_.assign(kCopyHeader);
  }
  appendNumber(copyBuffer_, static_cast<std::uint32_t>(1 + storedKeys_.size() + copyIds_), 2);
  if (copyIds_) {
    appendNumber(copyBuffer_, 8, 4);
    appendNumber(copyBuffer_, static_cast<std::uint32_t>(nextId_ >> 32), 4);
    appendNumber(copyBuffer_, static_cast<std::uint32_t>(nextId_), 4);
    ++nextId_;
  }
  appendField(copyBuffer_, record);
  for (int number : storedKeys_) {
    if (number == putColumn_ && !putKey.empty()) {
      appendField(copyBuffer_, putKey);
      continue;
    }
    const KeyDefinition& key = *layout_.key(number);
    extractKey(key, record, key_);
    appendField(copyBuffer_, encodeKey(key, key_));
  }
  return copyBuffer_.size() < kCopyChunk || sendCopied(error);
}

bool PostgresRecordWriter::sendCopied(std::string& error) {
  if (!copyBuffer_.empty() && PQputCopyData(connection_.get(), copyBuffer_.data(),
                                            static_cast<int>(copyBuffer_.size())) != 1)
    return fail(error, "cannot write to the");
  copyBuffer_.clear();
  return true;
}

bool PostgresRecordWriter::endCopy(std::string& error) {
  if (copying_ == Copy::kNone) return !broken_ || fail(error, "cannot write to the");
  copying_ = Copy::kNone;
  appendNumber(copyBuffer_, 0xffff, 2);
  if (!sendCopied(error)) return false;
  PGconn* connection = connection_.get();
  if (PQputCopyEnd(connection, nullptr) != 1) return fail(error, "cannot write to the");
  bool copied = true;
  while (Result result{PQgetResult(connection)}) {
    copied = copied && PQresultStatus(result.get()) == PGRES_COMMAND_OK;
  }
  if (!copied) return fail(error, "cannot write to the");
  return !copyIds_ || settleIds(error);
}

bool PostgresRecordWriter::takeIds(std::string& error) {
  // The table is this transaction's own, so no one else takes ids from
  // its identity meanwhile; the first id comes from the identity, and the
  // identity is moved past the last one when the COPY ends (settleIds).
  const std::string table = quotedIdentifier(pointer_.table);
  const char* values[] = {table.c_str()};
  Result taken(PQexecParams(connection_.get(), "SELECT nextval(pg_get_serial_sequence($1, 'id'))",
                            1, nullptr, values, nullptr, nullptr, 0));
  if (!taken || PQresultStatus(taken.get()) != PGRES_TUPLES_OK || PQntuples(taken.get()) != 1)
    return fail(error, "cannot write to the");
  firstId_ = nextId_ = std::strtoull(PQgetvalue(taken.get(), 0, 0), nullptr, 10);
  return true;
}

bool PostgresRecordWriter::settleIds(std::string& error) {
  if (nextId_ == firstId_) return true;
  const std::string table = quotedIdentifier(pointer_.table);
  const std::string last = std::to_string(nextId_ - 1);
  const char* values[] = {table.c_str(), last.c_str()};
  Result set(PQexecParams(connection_.get(), "SELECT setval(pg_get_serial_sequence($1, 'id'), $2)",
                          2, nullptr, values, nullptr, nullptr, 0));
  if (!set || PQresultStatus(set.get()) != PGRES_TUPLES_OK)
    return fail(error, "cannot write to the");
  return true;
}

bool PostgresRecordWriter::put(std::string_view record, int keyNumber, std::string& error) {
  if (!keyOf(keyNumber, error)) return false;
  // Puts along another key are applied first, in their turn.
  const int column = layout_.storageKey(keyNumber);
  if (tableEmpty_ || (directPuts_ > 0 && putColumn_ == column))
    return putDirectly(record, column, error);
  if (!endDirectPuts(error)) return false;
  if (putColumn_ != column && !applyPuts(error)) return false;
  if (!stagingMade_) {
    // No statement runs while a COPY is in progress.
    if (!endCopy(error)) return false;
    std::string columns = "seq bigint GENERATED ALWAYS AS IDENTITY, data bytea NOT NULL";
    for (int number : storedKeys_) columns += ", " + keyColumnName(number) + " bytea NOT NULL";
    if (!run(connection_.get(), std::string("CREATE TEMPORARY TABLE ") + kStagedPuts + "(" +
                                    columns + ") ON COMMIT DROP"))
      return fail(error, "cannot write to the");
    stagingMade_ = true;
  }
  putColumn_ = column;
  ++puts_;
  return appendToCopy(Copy::kPuts, record, error);
}

namespace {

// Of two held puts, which key comes first: by their first bytes, then, for
// keys of up to 16 bytes, by their length, without reading them.
int compareHeld(const HeldPut& a, const char* aKey, const HeldPut& b, const char* bKey) {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  if (a.low != b.low) return a.low < b.low ? -1 : 1;
  const std::size_t aLength = a.place >> 48, bLength = b.place >> 48;
  if (aLength <= 16 && bLength <= 16) return aLength == bLength ? 0 : aLength < bLength ? -1 : 1;
  return std::string_view(aKey, aLength).compare(std::string_view(bKey, bLength));
}

constexpr std::uint64_t kOffsetBits = (std::uint64_t{1} << 48) - 1;

std::size_t offsetOf(const HeldPut& put) { return put.place & kOffsetBits; }

}  // namespace

bool PostgresRecordWriter::putDirectly(std::string_view record, int column, std::string& error) {
  // Held back and sent in the order of the key, so that the index is
  // built over rows already in its order (sorting them is most of what
  // building it costs the server).
  const KeyDefinition& definition = *layout_.key(column);
  extractKey(definition, record, key_);
  const std::string key = encodeKey(definition, key_);
  HeldPut put{0, 0, (std::uint64_t{key.size()} << 48) | chunk_.size()};
  for (std::size_t i = 0; i < std::min<std::size_t>(key.size(), 16); ++i)
    (i < 8 ? put.high : put.low) |= std::uint64_t{static_cast<unsigned char>(key[i])}
                                    << (8 * (7 - i % 8));
  chunk_.append(record);
  chunk_.append(key);
  chunkPuts_.push_back(put);
  heldBytes_ += record.size() + key.size() + sizeof put;
  tableEmpty_ = false;
  putColumn_ = column;
  ++directPuts_;
  if (chunkPuts_.size() == kRunPuts) closeRun();
  return heldBytes_ < heldLimit_ || sendHeld(false, error);
}

void PostgresRecordWriter::closeRun() {
  if (chunkPuts_.empty()) return;
  // Sorted while few enough to stay in the processor's cache, and copied
  // in that order; puts of one key stay in the order made.
  const std::size_t length = layout_.recordLength();
  const char* bytes = chunk_.data();
  std::sort(chunkPuts_.begin(), chunkPuts_.end(), [&](const HeldPut& a, const HeldPut& b) {
    const int order = compareHeld(a, bytes + offsetOf(a) + length, b, bytes + offsetOf(b) + length);
    return order != 0 ? order < 0 : a.place < b.place;
  });
  HeldRun& run = runs_.emplace_back();
  run.bytes.reserve(chunk_.size());
  run.puts.reserve(chunkPuts_.size());
  for (const HeldPut& put : chunkPuts_) {
    run.puts.push_back({put.high, put.low, (put.place & ~kOffsetBits) | run.bytes.size()});
    run.bytes.append(bytes + offsetOf(put), length + (put.place >> 48));
  }
  chunk_.clear();
  chunkPuts_.clear();
}

bool PostgresRecordWriter::sendHeld(bool last, std::string& error) {
  closeRun();
  if (runs_.empty()) return true;
  const std::size_t length = layout_.recordLength();
  // The runs merged: `heads` is a heap of the runs by their next put, the
  // earlier run first of two with the same key.
  std::vector<std::size_t> next(runs_.size(), 0);
  auto recordOf = [&](std::size_t run, std::size_t at) {
    return runs_[run].bytes.data() + offsetOf(runs_[run].puts[at]);
  };
  auto compareAt = [&](std::size_t a, std::size_t aAt, std::size_t b, std::size_t bAt) {
    return compareHeld(runs_[a].puts[aAt], recordOf(a, aAt) + length, runs_[b].puts[bAt],
                       recordOf(b, bAt) + length);
  };
  auto later = [&](std::size_t a, std::size_t b) {
    const int order = compareAt(a, next[a], b, next[b]);
    return order != 0 ? order > 0 : a > b;
  };
  std::vector<std::size_t> heads(runs_.size());
  for (std::size_t run = 0; run < runs_.size(); ++run) heads[run] = run;
  std::make_heap(heads.begin(), heads.end(), later);
  // Of several puts of one key the last one stays. The keys of a part
  // sent while more may follow, or after another, are remembered to find
  // repeats between the parts.
  const bool remember = !last || sentParts_ > 0;
  std::size_t pendingRun = 0, pendingAt = 0;
  bool pending = false;
  auto send = [&]() {
    const char* record = recordOf(pendingRun, pendingAt);
    const std::string_view key(record + length, runs_[pendingRun].puts[pendingAt].place >> 48);
    if (!appendToCopy(Copy::kRecords, std::string_view(record, length), error, key)) return false;
    if (remember && putKeys_.size() < kRememberedKeys)
      putKeys_.push_back(std::hash<std::string_view>{}(key));
    ++sentPuts_;
    return true;
  };
  while (!heads.empty()) {
    std::pop_heap(heads.begin(), heads.end(), later);
    const std::size_t run = heads.back();
    const std::size_t at = next[run]++;
    if (pending) {
      if (compareAt(pendingRun, pendingAt, run, at) == 0) {
        ++heldRepeats_;
      } else if (!send()) {
        return false;
      }
    }
    pending = true;
    pendingRun = run;
    pendingAt = at;
    if (next[run] < runs_[run].puts.size()) {
      std::push_heap(heads.begin(), heads.end(), later);
    } else {
      heads.pop_back();
    }
  }
  if (pending && !send()) return false;
  ++sentParts_;
  heldBytes_ = 0;
  std::vector<HeldRun>().swap(runs_);
  std::string().swap(chunk_);
  std::vector<HeldPut>().swap(chunkPuts_);
  return true;
}

bool PostgresRecordWriter::endDirectPuts(std::string& error) {
  if (directPuts_ == 0) return true;
  if (!sendHeld(true, error)) return false;
  std::sort(putKeys_.begin(), putKeys_.end());
  if (!endCopy(error)) return false;
  std::size_t repeats = heldRepeats_;
  // Only when two of the parts sent may hold the same key does the server
  // look.
  if (sentParts_ > 1 && (sentPuts_ > putKeys_.size() ||
                         std::adjacent_find(putKeys_.begin(), putKeys_.end()) != putKeys_.end())) {
    const std::string key = keyColumnName(putColumn_);
    const std::string table = quotedIdentifier(pointer_.table);
    Result deleted(PQexec(connection_.get(),
                          ("DELETE FROM " + table + " a WHERE EXISTS (SELECT 1 FROM " + table +
                           " b WHERE b." + key + " = a." + key + " AND b.id > a.id)")
                              .c_str()));
    if (!deleted || PQresultStatus(deleted.get()) != PGRES_COMMAND_OK)
      return fail(error, "cannot write to the");
    repeats +=
        std::min<std::size_t>(std::strtoull(PQcmdTuples(deleted.get()), nullptr, 10), sentPuts_);
  }
  counts_.added += directPuts_ - repeats;
  counts_.replaced += repeats;
  directPuts_ = sentPuts_ = sentParts_ = heldRepeats_ = 0;
  std::vector<std::uint64_t>().swap(putKeys_);
  return true;
}

bool PostgresRecordWriter::makeIndexes(std::string& error) {
  if (!indexesDeferred_) return true;
  if (!run(connection_.get(), createIndexesSql(pointer_.table, layout_)))
    return fail(error, "cannot index the");
  indexesDeferred_ = false;
  return true;
}

bool PostgresRecordWriter::applyPuts(std::string& error) {
  if (puts_ == 0) return true;
  if (!endCopy(error)) return false;
  // Set-based, in the order put: a put replaces the stored records of its
  // key and any put of that key before it. So of the puts of one key the
  // first is added when the table had none of that key, and every other
  // put replaces. The last put of each key is inserted; the keys the
  // table had are those deleted.
  const std::string key = keyColumnName(putColumn_);
  const std::string table = quotedIdentifier(pointer_.table);
  const std::string staged = kStagedPuts;
  PGconn* connection = connection_.get();
  if (!run(connection, "ANALYZE " + staged)) return fail(error, "cannot write to the");
  if (!makeIndexes(error)) return false;
  Result deleted(PQexec(connection, ("WITH d AS (DELETE FROM " + table + " WHERE " + key +
                                     " IN (SELECT " + key + " FROM " + staged + ") RETURNING " +
                                     key + ") SELECT count(DISTINCT " + key + ") FROM d")
                                        .c_str()));
  if (!deleted || PQresultStatus(deleted.get()) != PGRES_TUPLES_OK || PQntuples(deleted.get()) != 1)
    return fail(error, "cannot write to the");
  const std::size_t keysReplaced = std::strtoull(PQgetvalue(deleted.get(), 0, 0), nullptr, 10);
  const std::string insert = "INSERT INTO " + table + "(" + columns_ + ") SELECT " + columns_ +
                             " FROM " + staged + " s WHERE NOT EXISTS (SELECT 1 FROM " + staged +
                             " e WHERE e." + key + " = s." + key +
                             " AND e.seq > s.seq) ORDER BY seq";
  Result inserted(PQexec(connection, insert.c_str()));
  if (!inserted || PQresultStatus(inserted.get()) != PGRES_COMMAND_OK ||
      !run(connection, "TRUNCATE " + staged))
    return fail(error, "cannot write to the");
  const std::size_t keys = std::strtoull(PQcmdTuples(inserted.get()), nullptr, 10);
  const std::size_t adding = std::min(keys - std::min(keys, keysReplaced), puts_);
  counts_.added += adding;
  counts_.replaced += puts_ - adding;
  puts_ = 0;
  return true;
}

bool PostgresRecordWriter::remove(int keyNumber, std::string_view key, std::string& error) {
  KeyRange range;
  if (!prefixOf(keyNumber, key, "cannot remove from the ", range, error)) return false;
  std::size_t removed = 0;
  if (!endDirectPuts(error) || !applyPuts(error) || !endCopy(error)) return false;
  // A table new and empty has nothing to remove.
  if (!tableEmpty_ && (!makeIndexes(error) || !removeRange(layout_.storageKey(keyNumber), range.low,
                                                           range.high, removed, error)))
    return false;
  counts_.removed += removed;
  return true;
}

bool PostgresRecordWriter::stored(int keyNumber, std::string_view key, std::size_t most,
                                  std::vector<std::string>& records, std::string& error) {
  records.clear();
  KeyRange range;
  if (!prefixOf(keyNumber, key, "cannot read the ", range, error)) return false;
  // A table this writer made holds nothing it has not been given.
  if (tableEmpty_) return true;
  const std::string name = keyColumnName(layout_.storageKey(keyNumber));
  const std::string upTo = range.high.empty() ? "" : " AND " + name + " < $3";
  const std::string sql = "SELECT data FROM " + quotedIdentifier(pointer_.table) + " WHERE " +
                          name + " >= $2" + upTo + " ORDER BY " + name + ", id LIMIT $1";
  const std::string limit = std::to_string(std::min<std::size_t>(most, INT64_MAX));
  const char* values[] = {limit.c_str(), range.low.data(), range.high.data()};
  const int lengths[] = {0, static_cast<int>(range.low.size()),
                         static_cast<int>(range.high.size())};
  const int formats[] = {0, 1, 1};
  const Oid types[] = {20, 17, 17};
  Result found(PQexecParams(connection_.get(), sql.c_str(), range.high.empty() ? 2 : 3, types,
                            values, lengths, formats, 1));
  if (!found || PQresultStatus(found.get()) != PGRES_TUPLES_OK)
    return fail(error, "cannot read the");
  const int rows = PQntuples(found.get());
  for (int row = 0; row < rows; ++row) {
    const auto size = static_cast<std::size_t>(PQgetlength(found.get(), row, 0));
    if (size != layout_.recordLength()) {
      error = "the " + pointer_.description() + " is damaged: a record is " + std::to_string(size) +
              " bytes long, not " + std::to_string(layout_.recordLength());
      return false;
    }
    records.emplace_back(PQgetvalue(found.get(), row, 0), size);
  }
  return true;
}

bool PostgresRecordWriter::removeRange(int column, const std::string& low, const std::string& high,
                                       std::size_t& removed, std::string& error) {
  const std::string name = keyColumnName(column);
  const std::string where = high.empty() ? name + " >= $1" : name + " >= $1 AND " + name + " < $2";
  const std::string sql = "DELETE FROM " + quotedIdentifier(pointer_.table) + " WHERE " + where;
  const char* values[] = {low.data(), high.data()};
  const int lengths[] = {static_cast<int>(low.size()), static_cast<int>(high.size())};
  const int formats[] = {1, 1};
  const Oid types[] = {17, 17};
  Result deleted(PQexecParams(connection_.get(), sql.c_str(), high.empty() ? 1 : 2, types, values,
                              lengths, formats, 0));
  if (!deleted || PQresultStatus(deleted.get()) != PGRES_COMMAND_OK)
    return fail(error, "cannot write to the");
  removed = std::strtoull(PQcmdTuples(deleted.get()), nullptr, 10);
  return true;
}

bool PostgresRecordWriter::commit(std::string& error) {
  if (committed_) return true;
  if (!endDirectPuts(error) || !applyPuts(error) || !endCopy(error) || !makeIndexes(error))
    return false;
  Result result(PQexec(connection_.get(), "COMMIT"));
  // A transaction that failed is rolled back by its COMMIT, which then
  // says ROLLBACK.
  if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK ||
      std::string_view(PQcmdStatus(result.get())) != "COMMIT")
    return fail(error, "cannot commit the records to the");
  committed_ = true;
  return true;
}

}  // namespace pf::recordmanager::postgres
