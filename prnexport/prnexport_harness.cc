/*
 * Test doubles that fail file and record operations on demand, and a harness that runs prnexport
 * on a headless machine over them. FaultyFiles asks its hook before passing each operation
 * through. It also remembers the path behind each created handle, so later operations on that
 * handle are reported by path. FaultyRecords wraps every record file the record manager opens and
 * counts each file's Get calls per operation. The program's end arrives as a thrown ProgramEnded,
 * which run and runStep catch.
 */
#include "prnexport/prnexport_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/screen_image.h"
#include "prnexport/program_run.h"

namespace pf::prnexport::testing {

platform::ErrorNumber FaultyFiles::ask(std::string_view operation, std::string_view path) {
  // With no hook set, every operation passes through.
  return fault ? fault(operation, path) : platform::kNoError;
}

platform::ErrorNumber FaultyFiles::openForReading(std::string_view path, platform::FileHandle& h) {
  // A non-zero answer is returned as the operation's error, and the wrapped service is never
  // called.
  if (auto e = ask("open", path)) return e;
  return target_.openForReading(path, h);
}

platform::ErrorNumber FaultyFiles::create(std::string_view path, platform::FileHandle& h) {
  if (auto e = ask("create", path)) return e;
  auto e = target_.create(path, h);
  // Only a successful create records a path; a failed one leaves no entry.
  if (!e) paths_[h] = path;
  return e;
}

platform::ErrorNumber FaultyFiles::createTemporary(std::string_view path,
                                                   std::string_view extension,
                                                   std::string_view modeFrom,
                                                   platform::FileHandle& h,
                                                   std::string& temporaryPath) {
  if (auto e = ask("create", path)) return e;
  auto e = target_.createTemporary(path, extension, modeFrom, h, temporaryPath);
  // The path is stored under the name asked for, not temporaryPath, so faults can name the final
  // file.
  if (!e) paths_[h] = path;
  return e;
}

platform::ErrorNumber FaultyFiles::write(platform::FileHandle h, std::string_view bytes) {
  // A handle with no recorded path, such as one opened for reading, is asked with an empty path,
  // since operator[] adds an empty entry.
  if (auto e = ask("write", paths_[h])) return e;
  return target_.write(h, bytes);
}

platform::ErrorNumber FaultyFiles::startWriteBack(platform::FileHandle h) {
  if (auto e = ask("writeback", paths_[h])) return e;
  return target_.startWriteBack(h);
}

platform::ErrorNumber FaultyFiles::flush(platform::FileHandle h) {
  if (auto e = ask("flush", paths_[h])) return e;
  return target_.flush(h);
}

platform::ErrorNumber FaultyFiles::startFinishWriteBack(platform::FileHandle h) {
  if (auto e = ask("startflush", paths_[h])) return e;
  return target_.startFinishWriteBack(h);
}

platform::ErrorNumber FaultyFiles::finishWriteBack(platform::FileHandle h) {
  // This is asked as "flush", like flush itself, so one fault covers both ways of making a file
  // durable.
  if (auto e = ask("flush", paths_[h])) return e;
  return target_.finishWriteBack(h);
}

platform::ErrorNumber FaultyFiles::close(platform::FileHandle h) {
  if (auto e = ask("close", paths_[h])) return e;
  auto e = target_.close(h);
  if (!e) paths_.erase(h);  // the handle may name another file next
  return e;
}

platform::ErrorNumber FaultyFiles::rename(std::string_view from, std::string_view to) {
  // The hook is asked with the new name as the path for renames.
  if (auto e = ask("rename", to)) return e;
  return target_.rename(from, to);
}

platform::ErrorNumber FaultyFiles::renameUnsynced(std::string_view from, std::string_view to) {
  if (auto e = ask("rename", to)) return e;
  return target_.renameUnsynced(from, to);
}

platform::ErrorNumber FaultyFiles::syncDirectory(std::string_view directory) {
  if (auto e = ask("sync", directory)) return e;
  return target_.syncDirectory(directory);
}

namespace {

// One open record file that asks its FaultyRecords before each Get.
class FaultyRecordFile : public recordmanager::RecordFileWrapper {
 public:
  FaultyRecordFile(std::unique_ptr<recordmanager::RecordFile> file, std::string name,
                   FaultyRecords& faults)
      : RecordFileWrapper(std::move(file)), name_(std::move(name)), faults_(faults) {}

  recordmanager::Status getGreaterOrEqual(int keyNumber, std::string_view key,
                                          std::string_view& record,
                                          std::string_view& foundKey) override {
    // A non-zero status from the hook is the call's result, and nothing is read.
    if (auto status = faults_.ask(name_, recordmanager::kGetGreaterOrEqual, key)) return status;
    return target_->getGreaterOrEqual(keyNumber, key, record, foundKey);
  }
  recordmanager::Status getNext(std::string_view& record, std::string_view& foundKey) override {
    // Get Next has no search value, so the hook sees an empty key.
    if (auto status = faults_.ask(name_, recordmanager::kGetNext, {})) return status;
    return target_->getNext(record, foundKey);
  }

 private:
  std::string name_;
  FaultyRecords& faults_;
};

}  // namespace

std::unique_ptr<recordmanager::RecordFile> FaultyRecords::open(const std::string& path,
                                                               recordmanager::Status& status) {
  std::unique_ptr<recordmanager::RecordFile> file = recordmanager::openRecordFile(path, status);
  // A failed open is passed on unwrapped, with the status that openRecordFile set.
  if (!file) return nullptr;
  // Only the file name part is kept, so a fault matches "HISTORY.DAT" whatever directory the suite
  // is in.
  return std::make_unique<FaultyRecordFile>(std::move(file),
                                            std::filesystem::path(path).filename().string(), *this);
}

recordmanager::Status FaultyRecords::ask(const std::string& file,
                                         recordmanager::Operation operation, std::string_view key) {
  // Calls are counted before the hook is consulted, even when none is set; the first call of an
  // operation on a file counts as 1.
  const int call = ++calls_[{file, operation}];
  return fault ? fault(file, operation, call, key) : recordmanager::kOk;
}

Harness::Harness(bool colour) : tm(colour) {}

void Harness::writeConfig(const std::string& exportHost) {
  // The drive and colon of the DOS path are dropped because the line names drive C separately.
  tm.dir.writeFile("CONFIG.DAT", "Ann Example,1989,COLOR\r\nC," +
                                     pf::testing::dosPathOf(exportHost).substr(2) + "\r\n");
}

void Harness::writeScreen() {
  tm.dir.writeFile("STOCK11.SCR",
                   console::buildScreenImage(pf::testing::filledScreenImage('.', 7)));
}

void Harness::writeHistory(const std::vector<HistoryRow>& rows) {
  std::string error;
  ASSERT_TRUE(writeHistoryFile(tm.dir.path() + "/HISTORY.DAT", rows, error)) << error;
}

void Harness::writePositions(const std::vector<PositionRow>& rows) {
  std::string error;
  ASSERT_TRUE(writePositionsFile(tm.dir.path() + "/PORT.DAT", rows, error)) << error;
}

void Harness::writeSuite(const std::vector<PositionRow>& positions,
                         const std::vector<HistoryRow>& history) {
  std::filesystem::create_directory(exportDir());
  writeConfig(exportDir());
  writeScreen();
  writePositions(positions);
  writeHistory(history);
}

std::string Harness::exported(const std::string& name) const {
  if (!tm.dir.exists("out/" + name)) return "";
  return tm.dir.readFile("out/" + name);
}

platform::ProgramEnded Harness::run() {
  // prnexport ends by throwing ProgramEnded; if it returns instead, that is a test failure and
  // yields a default ProgramEnded.
  auto ended = runStep([&] { runPrnexport(state); });
  if (!ended) ADD_FAILURE() << "prnexport returned";
  return ended.value_or(platform::ProgramEnded{});
}

std::optional<platform::ProgramEnded> Harness::runStep(const std::function<void()>& step) {
  try {
    // Only ProgramEnded is caught; any other exception reaches the test.
    step();
  } catch (const platform::ProgramEnded& ended) {
    return ended;
  }
  return std::nullopt;
}

}  // namespace pf::prnexport::testing
