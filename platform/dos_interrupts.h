#ifndef PF_PLATFORM_DOS_INTERRUPTS_H_
#define PF_PLATFORM_DOS_INTERRUPTS_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/drive_table.h"

namespace pf::platform {

inline constexpr std::int16_t kDosInterrupt = 0x21;
inline constexpr std::int16_t kGetCurrentDrive = 0x19;
inline constexpr std::int16_t kSelectDisk = 0x0E;
inline constexpr std::int16_t kGetCurrentDirectory = 0x47;
// Get current directory writes at most this many bytes, the zero included.
inline constexpr std::size_t kDirectoryAnswerSize = 64;
// AL after a refused get current directory: invalid drive.
inline constexpr std::int16_t kInvalidDrive = 0x0F;
inline constexpr std::int16_t kCarryFlag = 0x01;

// The register values of an interrupt call, in the twelve positions the
// programs pass them. Each holds one byte, 0-255; higher bits are ignored
// on entry.
struct RegisterBlock {
  std::int16_t interrupt = 0;  // position 1
  std::int16_t ah = 0;         // 2
  std::int16_t al = 0;         // 3
  std::int16_t bh = 0;         // 4
  std::int16_t bl = 0;         // 5
  std::int16_t ch = 0;         // 6
  std::int16_t cl = 0;         // 7
  std::int16_t dh = 0;         // 8
  std::int16_t dl = 0;         // 9
  std::int16_t siHigh = 0;     // 10
  std::int16_t siLow = 0;      // 11
  // Position 12: ignored on entry; on return the flags, carry in bit 0.
  std::int16_t flags = 0;
};

// The way a program reaches the interrupt services of the stand-in PC.
// There are no segments here: `dataSegment` is the memory that DS stands
// for during the call, and SI offsets into it.
class InterruptService {
 public:
  virtual ~InterruptService() = default;
  // Issues interrupt `registers.interrupt` with the registers loaded from
  // `registers`, and writes the resulting register values back into it.
  virtual void callInterrupt(RegisterBlock& registers, std::span<char> dataSegment) = 0;
};

// DOS interrupt 21h, served from a drive table:
// - 19h get current drive: AL = the current drive, 0 for A:.
// - 0Eh select disk: AL = the number of logical drives
//   (DriveTable::logicalDriveCount). The stand-in's current drive is
//   always C:, so selecting changes nothing.
// - 47h get current directory of drive DL (0 the current drive, 1 A:, ...):
//   writes the path without drive and leading "\" and a zero byte into
//   DS:SI, in code page 437; for the root only the zero byte. A path
//   longer than 63 characters is cut to 63 so that no more than 64 bytes
//   are ever written. A drive that is not mapped or not ready, or a buffer
//   with less than 64 bytes of room at DS:SI, is refused: carry set, AL =
//   0Fh, and not a byte of the buffer changes.
// Any other function, or another interrupt number, sets carry and AL = 0.
class DosInterrupts : public InterruptService {
 public:
  // REQUIRES: `drives` outlives this object.
  explicit DosInterrupts(const DriveTable& drives) : drives_(drives) {}
  void callInterrupt(RegisterBlock& registers, std::span<char> dataSegment) override;

 private:
  void getCurrentDirectory(RegisterBlock& registers, std::span<char> dataSegment) const;

  const DriveTable& drives_;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_DOS_INTERRUPTS_H_
