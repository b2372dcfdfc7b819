#include "prnexport/configuration.h"

#include "prnexport/program_state.h"

namespace pf::prnexport {

namespace {

constexpr std::size_t kChunk = 512;
// DOS programs took this byte as the end of a text file; files copied
// from DOS often still end with it.
constexpr char kEndOfText = 0x1A;

// Reads CONFIG.DAT character by character under the trap in force, so
// that a failed read is performed again where it stopped.
class ItemReader {
 public:
  ItemReader(ProgramState& state, platform::FileHandle handle) : state_(state), handle_(handle) {}

  // Item `number` (1-based); at the end of the text it fails with
  // kInputPastEnd, and one that runs on for more than kMostItemCharacters
  // with kBadFileMode, naming the line and item.
  std::string readItem(int number) {
    std::string item;
    state_.perform(kConfigurationFile, [&] { return readItemOnce(item); });
    if (tooLong_) {
      const std::string where = std::string(kConfigurationFile) + " line " + std::to_string(line_) +
                                " item " + std::to_string(number) + ": too long";
      state_.perform(where, [] { return platform::kBadFileMode; });
    }
    return item;
  }

 private:
  // Where the reading of an item stands; kept across a failed read so
  // that performing it again goes on from there.
  enum class Phase { kStart, kPlain, kQuoted, kAfterQuote, kAfterReturn };

  platform::ErrorNumber readItemOnce(std::string& item) {
    for (;;) {
      if (auto e = fill()) return e;
      if (atEnd_) {
        if (phase_ == Phase::kStart) return platform::kInputPastEnd;
        return finish(item);
      }
      const char c = buffer_[next_++];
      if (c == kEndOfText) {
        atEnd_ = true;
        continue;
      }
      if (++taken_ > kMostItemCharacters) {
        tooLong_ = true;
        return finish(item);
      }
      if (!pushedBack_) countLine(c);
      pushedBack_ = false;
      if (take(c)) return finish(item);
    }
  }

  // Takes one character; true when it ends the item.
  bool take(char c) {
    switch (phase_) {
      case Phase::kStart:
        if (c == ' ') return false;
        if (c == '"') {
          phase_ = Phase::kQuoted;
          quoted_ = true;
          return false;
        }
        phase_ = Phase::kPlain;
        return take(c);
      case Phase::kPlain:
      case Phase::kAfterQuote:
        if (c == ',' || c == '\n') return true;
        if (c == '\r') {
          phase_ = Phase::kAfterReturn;
          return false;
        }
        if (phase_ == Phase::kPlain) pending_ += c;  // after a quote: dropped
        return false;
      case Phase::kQuoted:
        if (c == '"') {
          phase_ = Phase::kAfterQuote;
        } else {
          pending_ += c;
        }
        return false;
      case Phase::kAfterReturn:
        if (c != '\n') {
          --next_;  // a lone CR ends the item too; c begins the next one
          pushedBack_ = true;
        }
        return true;
    }
    return true;
  }

  // Counts line ends: LF, CR LF or a lone CR.
  void countLine(char c) {
    if (c == '\r' || (c == '\n' && !afterReturn_)) ++line_;
    afterReturn_ = c == '\r';
  }

  platform::ErrorNumber fill() {
    if (next_ < buffer_.size() || atEnd_) return platform::kNoError;
    buffer_.clear();
    next_ = 0;
    if (auto e = state_.machine.files.read(handle_, kChunk, buffer_)) return e;
    atEnd_ = buffer_.empty();
    return platform::kNoError;
  }

  // Hands over the gathered item, without trailing blanks unless quoted.
  platform::ErrorNumber finish(std::string& item) {
    if (!quoted_) pending_.erase(pending_.find_last_not_of(' ') + 1);
    item.swap(pending_);
    pending_.clear();
    quoted_ = false;
    taken_ = 0;
    phase_ = Phase::kStart;
    return platform::kNoError;
  }

  ProgramState& state_;
  platform::FileHandle handle_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool atEnd_ = false;
  Phase phase_ = Phase::kStart;
  std::string pending_;
  bool quoted_ = false;
  std::size_t taken_ = 0;  // characters of this item so far, blanks included
  bool tooLong_ = false;
  int line_ = 1;  // the line being read
  bool afterReturn_ = false;
  bool pushedBack_ = false;  // the next character was read once already
};

}  // namespace

void readConfiguration(ProgramState& state) {
  platform::FileHandle handle = 0;
  state.perform(kConfigurationFile,
                [&] { return state.machine.files.openForReading(kConfigurationFile, handle); });
  state.configFile = handle;
  ItemReader reader(state, handle);
  int number = 0;
  for (auto& item : state.configuration.items) item = reader.readItem(++number);
  state.machine.files.close(handle);
  state.configFile.reset();
}

}  // namespace pf::prnexport
