/*
 * Keeps a text page as character and attribute byte pairs, with a parallel per-cell record of
 * colours the console set explicitly, and raises a generation counter on every change. setTextSize
 * allocates both arrays. copyToMemory writes raw bytes and clears the explicit record of each cell
 * it touches. putCharacter and scrollUp edit cells by 1-based row and column through indexOf.
 * shown() chooses between the explicit record and the attribute byte's blink bit. writePort logs
 * each write and, on a colour adapter, keeps the mode-control value that blinkEnabled reads.
 */
#include "platform/display_adapter.h"

#include <algorithm>
#include <cstring>

namespace pf::platform {

DisplayAdapter::DisplayAdapter(bool monochrome) : monochrome_(monochrome) {
  // Allocates the page; until setTextSize runs, memory_ and explicit_ are empty and every cell
  // access would index past them.
  setTextSize(kColumns, kRows);
}

void DisplayAdapter::setTextSize(int columns, int rows) {
  // Out-of-range sizes are clamped rather than refused: setTextSize(60, 300) gives an 80x200 page.
  columns_ = std::clamp(columns, kColumns, kMostColumns);
  rows_ = std::clamp(rows, kRows, kMostRows);
  const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
  memory_.assign(2 * cells, ' ');
  // Even bytes are characters and odd bytes attributes, so each cell starts as a blank in 0x07,
  // light grey on black.
  for (std::size_t i = 1; i < memory_.size(); i += 2) memory_[i] = 0x07;
  explicit_.assign(cells, Explicit{});
  // The cursor is only clamped from above: a cursor on row 40 of a 132x50 page ends on row 25 of
  // an 80x25 one.
  cursor.row = std::min(cursor.row, rows_);
  cursor.column = std::min(cursor.column, columns_);
  ++generation_;
}

std::uint8_t DisplayAdapter::equipmentByte() const {
  // Bit 0: diskette drives installed; bits 4-5: initial video mode.
  return monochrome_ ? 0x31 : 0x21;
}

std::uint16_t DisplayAdapter::segment() const {
  return monochrome_ ? kMonochromeSegment : kColourSegment;
}

// Converts 1-based coordinates to a cell number: row 2, column 1 on an 80-column page is cell 80.
// There is no bounds check; callers keep the REQUIRES of the header.
std::size_t DisplayAdapter::indexOf(int row, int column) const {
  return static_cast<std::size_t>((row - 1) * columns_ + (column - 1));
}

void DisplayAdapter::copyToMemory(std::uint16_t segment, std::size_t offset,
                                  std::span<const std::uint8_t> bytes) {
  // A larger page is drawn by the program alone.
  if (segment != this->segment() || offset >= kDisplayBytes || columns_ != kColumns) return;
  // The copy is cut at the end of the first page: offset 3990 with 20 bytes copies 10.
  const std::size_t count = std::min(bytes.size(), kDisplayBytes - offset);
  std::memcpy(memory_.data() + offset, bytes.data(), count);
  // Byte b belongs to cell b / 2, so writing either the character or the attribute makes that cell
  // follow its raw attribute byte again.
  for (std::size_t b = offset; b < offset + count; ++b) explicit_[b / 2] = Explicit{};
  ++generation_;
}

void DisplayAdapter::putCharacter(int row, int column, std::uint8_t character, int foreground,
                                  int background) {
  const std::size_t i = indexOf(row, column);
  memory_[2 * i] = character;
  // Only the low four bits of each colour fit the byte: foreground 17 stores 1, and the blink flag
  // keeps its 16 bit; background 12 becomes the high nibble 0xC.
  memory_[2 * i + 1] = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
  explicit_[i] = Explicit{true, foreground >= 16};
  ++generation_;
}

void DisplayAdapter::scrollUp(std::uint8_t attribute) {
  const std::size_t rowBytes = static_cast<std::size_t>(columns_) * 2;
  // memmove because source and destination overlap; every row moves one row earlier and the first
  // row is lost.
  std::memmove(memory_.data(), memory_.data() + rowBytes, memory_.size() - rowBytes);
  std::move(explicit_.begin() + columns_, explicit_.end(), explicit_.begin());
  for (int column = 1; column <= columns_; ++column) {
    const std::size_t i = indexOf(rows_, column);
    memory_[2 * i] = ' ';
    memory_[2 * i + 1] = attribute;
    explicit_[i] = Explicit{};
  }
  ++generation_;
}

Cell DisplayAdapter::cell(int row, int column) const {
  const std::size_t i = indexOf(row, column);
  return Cell{memory_[2 * i], memory_[2 * i + 1]};
}

// Attribute 0x9E: with the blink bit on, a raw cell shows 14 on 1 blinking; with it off, 14 on 9
// steady. An explicit cell always uses all four background bits.
ShownColours DisplayAdapter::shown(int row, int column) const {
  const std::size_t i = indexOf(row, column);
  const std::uint8_t attribute = memory_[2 * i + 1];
  ShownColours colours;
  colours.foreground = attribute & 0x0F;
  if (explicit_[i].set) {
    colours.background = attribute >> 4;
    colours.blink = explicit_[i].blink && blinkEnabled();
  } else if (blinkEnabled()) {
    colours.background = (attribute >> 4) & 0x07;
    colours.blink = (attribute & 0x80) != 0;
  } else {
    colours.background = attribute >> 4;
  }
  return colours;
}

void DisplayAdapter::writePort(std::uint16_t port, std::uint8_t value) {
  // Every write is logged, whatever the port and adapter, and the generation rises even when no
  // value changes.
  portWrites_.push_back({port, value});
  // A monochrome adapter has no mode-control register at this port.
  if (port == kModeControlPort && !monochrome_) modeControl_ = value;
  ++generation_;
}

}  // namespace pf::platform
