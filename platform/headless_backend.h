#ifndef PF_PLATFORM_HEADLESS_BACKEND_H_
#define PF_PLATFORM_HEADLESS_BACKEND_H_

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pc_keys.h"

namespace pf::platform {

// Thrown by the headless back end where a real program would end: tests
// catch it to see how the program ended.
struct ProgramEnded {
  std::string successor;  // program started, "" for a plain end
  int exitStatus = 0;
  std::vector<std::string> lastWords;
};

// Thrown when a program waits for a key and the script has none left, or
// polls kMaxEmptyPolls times in a row without a key (a wait that would
// spin instead of blocking).
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the test's key script ran out while the program waited") {}
};
inline constexpr int kMaxEmptyPolls = 10000;

struct Tone {
  int hertz;
  int ticks;
  bool operator==(const Tone&) const = default;
};

// A back end for tests: scripted keys, recorded tones, no screen. Display
// memory itself (DisplayAdapter) is what tests read.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool colour = true) : colour_(colour) {}

  // Queues keys: each string is one key text ("\r", "\x1b", an extended
  // key made with extendedKey() of platform/pc_keys.h).
  void typeKeys(std::initializer_list<std::string> keys);
  void typeKey(std::string key) { keys_.push_back(std::move(key)); }
  std::size_t keysLeft() const { return keys_.size(); }

  const std::vector<Tone>& tones() const { return tones_; }
  // What keepLastWords was last given.
  const std::string& keptLastWords() const { return keptLastWords_; }

  // Called at each readKey, before the key is taken: lets a test change the
  // world while the program waits (insert a diskette, create a directory).
  std::function<void()> onWait;

  // What terminalSize() answers: 80x25 unless a test sets another.
  TerminalSize size;
  TerminalSize terminalSize() const override { return size; }

  bool colourCapable() const override { return colour_; }
  void present(const DisplayAdapter&) override {}
  std::string readKey(bool wait) override;
  void tone(int hertz, int ticks) override { tones_.push_back({hertz, ticks}); }
  void keepLastWords(std::string_view text) override { keptLastWords_.assign(text); }
  [[noreturn]] void startProgram(const std::string& name,
                                 std::span<const std::string> lastWords) override;
  [[noreturn]] void endProgram(int exitStatus, std::span<const std::string> lastWords) override;

 private:
  bool colour_;
  std::deque<std::string> keys_;
  std::vector<Tone> tones_;
  std::string keptLastWords_;
  int emptyPolls_ = 0;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_HEADLESS_BACKEND_H_
