#include "platform/display_adapter.h"

#include <algorithm>
#include <cstring>

namespace pf::platform {

DisplayAdapter::DisplayAdapter(bool monochrome) : monochrome_(monochrome) {
  for (std::size_t i = 0; i < kDisplayBytes; i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = 0x07;
  }
}

std::uint8_t DisplayAdapter::equipmentByte() const {
  // Bit 0: diskette drives installed; bits 4-5: initial video mode.
  return monochrome_ ? 0x31 : 0x21;
}

std::uint16_t DisplayAdapter::segment() const {
  return monochrome_ ? kMonochromeSegment : kColourSegment;
}

std::size_t DisplayAdapter::indexOf(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
}

void DisplayAdapter::copyToMemory(std::uint16_t segment, std::size_t offset,
                                  std::span<const std::uint8_t> bytes) {
  if (segment != this->segment() || offset >= kDisplayBytes) return;
  const std::size_t count = std::min(bytes.size(), kDisplayBytes - offset);
  std::memcpy(memory_.data() + offset, bytes.data(), count);
  for (std::size_t b = offset; b < offset + count; ++b) explicit_[b / 2] = Explicit{};
  ++generation_;
}

void DisplayAdapter::putCharacter(int row, int column, std::uint8_t character, int foreground,
                                  int background) {
  const std::size_t i = indexOf(row, column);
  memory_[2 * i] = character;
  memory_[2 * i + 1] = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
  explicit_[i] = Explicit{true, foreground >= 16};
  ++generation_;
}

void DisplayAdapter::scrollUp(std::uint8_t attribute) {
  const std::size_t rowBytes = kColumns * 2;
  std::memmove(memory_.data(), memory_.data() + rowBytes, kDisplayBytes - rowBytes);
  std::move(explicit_.begin() + kColumns, explicit_.end(), explicit_.begin());
  for (int column = 1; column <= kColumns; ++column) {
    const std::size_t i = indexOf(kRows, column);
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
  portWrites_.push_back({port, value});
  // A monochrome adapter has no mode-control register at this port.
  if (port == kModeControlPort && !monochrome_) modeControl_ = value;
  ++generation_;
}

}  // namespace pf::platform
