#ifndef PF_CHART_PIXEL_CANVAS_H_
#define PF_CHART_PIXEL_CANVAS_H_

#include <cstdint>
#include <vector>

namespace pf::chart {

// A cell of the text screen as drawn: a code page 437 character in a
// colour pair.
struct CellGlyph {
  std::uint8_t character = ' ';
  int foreground = 7;
  int background = 0;
  bool operator==(const CellGlyph&) const = default;
};

inline constexpr std::uint8_t kUpperHalfBlock = 0xDF;
inline constexpr std::uint8_t kLowerHalfBlock = 0xDC;
inline constexpr std::uint8_t kFullBlock = 0xDB;

// Pixels two to a text cell, one above the other, so that a chart has
// twice the rows of the screen: a cell shows its upper pixel as the
// foreground of an upper half block and its lower pixel as the background,
// or the other way round (see cellOf). Pixel (x, 0) is at the bottom.
class PixelCanvas {
 public:
  static constexpr int kEmpty = -1;

  // REQUIRES: width >= 1, rows >= 1.
  PixelCanvas(int width, int rows);

  int width() const { return width_; }
  int height() const { return 2 * rows_; }

  // Colours pixel (x, y) with `colour` (0-15); outside the canvas, nothing.
  void set(int x, int y, int colour);
  // Colours the pixels of column x from y0 to y1 (either order).
  void fill(int x, int y0, int y1, int colour);
  int at(int x, int y) const;

  // The cell at column x and text row `row` (0 at the top) on
  // `background`.
  CellGlyph cellAt(int x, int row, int background) const;

 private:
  int width_;
  int rows_;
  std::vector<std::int8_t> pixels_;
};

// The cell showing `upper` over `lower` (colours, or kEmpty for the
// background). The brighter colour, if only one is bright, is the
// foreground, since a terminal of 8 colours shows bright backgrounds dim.
CellGlyph cellOf(int upper, int lower, int background);

}  // namespace pf::chart

#endif  // PF_CHART_PIXEL_CANVAS_H_
