#ifndef PF_CONSOLE_DISPLAY_DETECTION_H_
#define PF_CONSOLE_DISPLAY_DETECTION_H_

#include <cstdint>

namespace pf::console {

struct DisplayChoice {
  bool monochrome = false;
  std::uint16_t displaySegment = 0xB800;
};

// The display-adapter test both programs make at start-up, from the low
// byte of the BIOS equipment word: an initial video mode of 11b (bits 4-5)
// is a monochrome display with memory at B000h; the three other values
// mean colour, with memory at B800h.
inline DisplayChoice detectDisplay(std::uint8_t equipmentByte) {
  if ((equipmentByte & 0x30) == 0x30) return {true, 0xB000};
  return {false, 0xB800};
}

}  // namespace pf::console

#endif  // PF_CONSOLE_DISPLAY_DETECTION_H_
