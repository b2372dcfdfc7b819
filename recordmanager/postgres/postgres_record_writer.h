#ifndef PF_RECORDMANAGER_POSTGRES_POSTGRES_RECORD_WRITER_H_
#define PF_RECORDMANAGER_POSTGRES_POSTGRES_RECORD_WRITER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/postgres/postgres_connection.h"
#include "recordmanager/record_layout.h"
#include "recordmanager/record_writer.h"

namespace pf::recordmanager::postgres {

// A put held back by the writer: its key's first 16 bytes, big-endian and
// padded with zeros; the key's length (the top 16 bits of `place`) and
// where the record and then the key are (the rest).
struct HeldPut {
  std::uint64_t high, low, place;
};

// Held puts sorted by key, their records and keys back to back.
struct HeldRun {
  std::string bytes;
  std::vector<HeldPut> puts;
};

// Changes a record file kept in a table on a PostgreSQL server, all of it
// or nothing: one transaction on a connection of its own, committed by
// commit() and rolled back when the writer is dropped or a change fails.
//
// add() streams records into the table with COPY (binary). put() streams
// its records into a temporary table of the session, and the puts since
// the last change of another kind are applied together, in the order made
// (a few set-based statements: an import of a million records costs no
// more round trips than one of ten); remove() deletes with a statement of
// its own. So the changes apply in the order made. A table the writer
// creates is filled first and indexed at the commit, or before the first
// statement that looks records up in it; puts into it, while it holds
// nothing else, are held back and go straight in, in the order of their
// key (so the index is built over rows in its order), with ids the writer
// numbers from the table's identity on. Every value goes as a parameter
// or as COPY data; the only names in the statements are the table's,
// checked by the pointer file, and our own column names.
//
// Writers of one table take turns, as writers of files in one directory
// do: open() waits for a transaction-level advisory lock on the table's
// name, held until commit or rollback. So two writers on two machines
// both end with their records in it, and put() replaces what the writer
// before it committed. Readers never wait for a writer. open() creates the
// tables when the server has none by that name.
class PostgresRecordWriter final : public RecordWriter {
 public:
  // Opens the table the pointer file names for adding records of
  // `layout`, creating its tables when missing. On failure returns null
  // and sets `error` to a sentence naming the server and the table.
  // REQUIRES: `layout` is one of the suite's record types.
  static std::unique_ptr<PostgresRecordWriter> open(const PointerFile& pointer,
                                                    const RecordLayout& layout, std::string& error);

  bool add(std::string_view record, std::string& error) override;
  bool put(std::string_view record, int keyNumber, std::string& error) override;
  bool remove(int keyNumber, std::string_view key, std::string& error) override;
  // Read in the writer's transaction after open() took the table's lock,
  // each statement seeing the last commit (READ COMMITTED): nothing
  // changes the records until this writer commits or rolls back.
  bool stored(int keyNumber, std::string_view key, std::size_t most,
              std::vector<std::string>& records, std::string& error) override;
  bool commit(std::string& error) override;
  bool added() const override { return committed_; }
  WriteCounts counts() const override { return committed_ ? counts_ : WriteCounts{}; }

  // Puts into a table the writer made are held back up to about this
  // many bytes, and then sent in parts of that size.
  static constexpr std::size_t kHeldLimit = std::size_t{192} << 20;
  void holdAtMost(std::size_t bytes) { heldLimit_ = bytes; }

 private:
  PostgresRecordWriter(PointerFile pointer, Connection connection, RecordLayout layout);
  bool start(std::string& error);
  bool fail(std::string& error, std::string_view what);
  // Where the COPY in progress goes, if any.
  enum class Copy { kNone, kRecords, kPuts };
  // Adds a record to the COPY into `target`, ending one into the other;
  // `putKey`, when given, is its key along the key column put along.
  bool appendToCopy(Copy target, std::string_view record, std::string& error,
                    std::string_view putKey = {});
  bool sendCopied(std::string& error);
  bool endCopy(std::string& error);
  // The ids of the rows a COPY into a table this writer made: the writer
  // numbers them itself, from the table's identity on, and moves the
  // identity past the last at the COPY's end.
  bool takeIds(std::string& error);
  bool settleIds(std::string& error);
  // Applies the puts staged since the last change of another kind.
  bool applyPuts(std::string& error);
  // Puts `record` along the key column `column` straight into a new table
  // (while it holds only such puts), and settles which of them replace.
  bool putDirectly(std::string_view record, int column, std::string& error);
  // Sorts the puts held since the last run into a run of their own.
  void closeRun();
  // Sends the puts held back, in the order of their key, the last put of
  // each key only; `last` when no more follow.
  bool sendHeld(bool last, std::string& error);
  bool endDirectPuts(std::string& error);
  // Adds the indexes of a table this writer created, when not made yet.
  bool makeIndexes(std::string& error);
  // Deletes the rows whose key column `column` lies from `low` up to
  // `high` excluded (to the end when `high` is empty).
  bool removeRange(int column, const std::string& low, const std::string& high,
                   std::size_t& removed, std::string& error);
  const KeyDefinition* keyOf(int keyNumber, std::string& error);
  // The range of the keys `keyNumber` that begin with `key`; false, with
  // `error` beginning with `what`, when `key` is not whole leading
  // segments of it.
  bool prefixOf(int keyNumber, std::string_view key, std::string_view what, KeyRange& range,
                std::string& error);

  PointerFile pointer_;
  Connection connection_;
  RecordLayout layout_;
  std::vector<int> storedKeys_;
  std::string columns_;  // data and the key columns, as COPY and INSERT name them
  Copy copying_ = Copy::kNone;
  bool stagingMade_ = false;
  std::size_t puts_ = 0;  // staged, not yet applied
  int putColumn_ = -1;    // the key column they replace along
  std::string copyBuffer_;
  std::string key_;
  bool indexesDeferred_ = false;    // see makeIndexes()
  bool tableEmpty_ = false;         // the table is new and nothing is in it yet
  bool tableMade_ = false;          // this writer created the table
  bool copyIds_ = false;            // the COPY in progress gives each row its id
  std::uint64_t firstId_ = 0;       // the COPY's first id
  std::uint64_t nextId_ = 0;        // the id of its next row
  std::size_t directPuts_ = 0;      // put straight into the new table
  std::string chunk_;               // the records and keys of the puts held since the last run
  std::vector<HeldPut> chunkPuts_;  // their places in it
  std::vector<HeldRun> runs_;
  std::size_t heldBytes_ = 0;
  std::size_t heldLimit_ = kHeldLimit;
  std::size_t heldRepeats_ = 0;         // puts replaced by a later one of the same part
  std::size_t sentPuts_ = 0;            // the rows sent
  std::size_t sentParts_ = 0;           // in this many parts
  std::vector<std::uint64_t> putKeys_;  // hashes of their keys, while few enough
  bool broken_ = false;                 // a change failed: the transaction is lost
  bool committed_ = false;
  WriteCounts counts_;
};

}  // namespace pf::recordmanager::postgres

#endif  // PF_RECORDMANAGER_POSTGRES_POSTGRES_RECORD_WRITER_H_
