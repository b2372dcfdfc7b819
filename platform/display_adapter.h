#ifndef PF_PLATFORM_DISPLAY_ADAPTER_H_
#define PF_PLATFORM_DISPLAY_ADAPTER_H_

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pf::platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr std::size_t kCellCount = kRows * kColumns;
// One 80x25 page: two bytes a cell, character then attribute.
inline constexpr std::size_t kDisplayBytes = kCellCount * 2;

// A program that draws on the whole terminal (the chart) may ask for a
// larger text page, as the text modes of later adapters have, up to this.
inline constexpr int kMostColumns = 400;
inline constexpr int kMostRows = 200;

inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;
// The display memory each adapter has: the monochrome adapter 4 KB at
// B000h, the colour adapter 16 KB at B800h (four 80x25 pages). Only its
// first page, kDisplayBytes, is on the screen; this stand-in keeps no more.
inline constexpr std::size_t kMonochromeMemoryBytes = 4 * 1024;
inline constexpr std::size_t kColourMemoryBytes = 16 * 1024;

// The display memory of the adapter whose memory is at `segment`.
constexpr std::size_t displayMemoryBytes(std::uint16_t segment) {
  return segment == kMonochromeSegment ? kMonochromeMemoryBytes : kColourMemoryBytes;
}
inline constexpr std::uint16_t kModeControlPort = 0x3D8;
inline constexpr std::uint8_t kModeVideoOn = 0x08;
inline constexpr std::uint8_t kModeBlink = 0x20;

// A cell of display memory as the program wrote it.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// A cell's colours as a person sees them: foreground and background 0-15
// and whether the character blinks.
struct ShownColours {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  bool operator==(const ShownColours&) const = default;
};

struct Cursor {
  int row = 1;     // 1-25, or to rows() of a larger page
  int column = 1;  // 1-80, or to columns()
  bool visible = true;
};

struct PortWrite {
  std::uint16_t port;
  std::uint8_t value;
  bool operator==(const PortWrite&) const = default;
};

// The text display adapter of the stand-in PC: one page of display memory
// at the adapter's segment, the mode-control port and the cursor, and the
// BIOS equipment byte that tells programs which adapter this is.
//
// Display memory holds a PC attribute byte per cell, which cannot carry a
// bright background and blinking at once. Cells written by the console
// with explicit colours therefore also remember those colours: their
// background 8-15 is shown bright and steady, and they blink only for a
// foreground of 16-31. Cells copied in raw (screen images) follow the
// attribute byte, with bit 7 as blink while the blink bit of the mode
// register is on.
class DisplayAdapter {
 public:
  explicit DisplayAdapter(bool monochrome);

  bool monochrome() const { return monochrome_; }
  // Low byte of the BIOS equipment word (0040:0010); bits 4-5 are the
  // initial video mode: 11b monochrome, 10b 80x25 colour.
  std::uint8_t equipmentByte() const;
  // Segment at which this adapter's memory answers.
  std::uint16_t segment() const;

  // Copies `bytes` into display memory at `segment`:`offset`. Memory at a
  // segment the adapter does not answer at is not connected: the write
  // changes nothing visible. REQUIRES: offset + bytes.size() <= kDisplayBytes.
  void copyToMemory(std::uint16_t segment, std::size_t offset, std::span<const std::uint8_t> bytes);

  // The text page: 80x25 unless a program asked for more. A larger page
  // is blank when it starts, and copyToMemory reaches only an 80x25 one.
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Makes the page `columns` x `rows` (at least 80x25, at most
  // kMostColumns x kMostRows), blank in 7 on 0.
  void setTextSize(int columns, int rows);

  // Writes one character with explicit colours (foreground 0-31,
  // background 0-15). REQUIRES: 1 <= row <= rows(), 1 <= column <= columns().
  void putCharacter(int row, int column, std::uint8_t character, int foreground, int background);

  // Moves rows 2 to rows() up one row and blanks the last in `attribute`.
  void scrollUp(std::uint8_t attribute);

  Cell cell(int row, int column) const;
  ShownColours shown(int row, int column) const;
  // The page as raw bytes, row after row of columns() cells, for tests
  // and the terminal back end.
  std::span<const std::uint8_t> memory() const { return memory_; }

  void writePort(std::uint16_t port, std::uint8_t value);
  const std::vector<PortWrite>& portWrites() const { return portWrites_; }
  bool videoEnabled() const { return (modeControl_ & kModeVideoOn) != 0; }
  bool blinkEnabled() const { return (modeControl_ & kModeBlink) != 0; }

  Cursor cursor;

  // Rises on every change of memory or mode, so that a back end can tell
  // whether there are cells to draw anew. The cursor is a plain field that
  // does not move it: a back end compares the cursor with the one it drew.
  std::uint64_t generation() const { return generation_; }

 private:
  std::size_t indexOf(int row, int column) const;

  bool monochrome_;
  std::uint8_t modeControl_ = 0x29;
  int columns_ = kColumns;
  int rows_ = kRows;
  std::vector<std::uint8_t> memory_;
  // Per cell: explicit colours written by the console (see class comment).
  struct Explicit {
    bool set = false;
    bool blink = false;
  };
  std::vector<Explicit> explicit_;
  std::vector<PortWrite> portWrites_;
  std::uint64_t generation_ = 0;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_DISPLAY_ADAPTER_H_
