/*
 * Keeps a chart's pixels in a flat vector, pixel row 0 at the bottom, index y * width + x, with
 * twice as many pixel rows as text rows; writes outside the canvas are ignored and reads there
 * give kEmpty. cellAt turns a text row into its pair of pixel rows and cellOf picks the glyph and
 * colours showing them.
 */
#include "chart/pixel_canvas.h"

#include <algorithm>

namespace pf::chart {

PixelCanvas::PixelCanvas(int width, int rows)
    : width_(width), rows_(rows), pixels_(static_cast<std::size_t>(width) * 2 * rows, kEmpty) {}

void PixelCanvas::set(int x, int y, int colour) {
  if (x < 0 || x >= width_ || y < 0 || y >= height()) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::int8_t>(colour);
}

void PixelCanvas::fill(int x, int y0, int y1, int colour) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) set(x, y, colour);
}

int PixelCanvas::at(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height()) return kEmpty;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

CellGlyph PixelCanvas::cellAt(int x, int row, int background) const {
  // Text row 0 is the top but pixel row 0 the bottom: with 12 rows, row 0 shows pixel 23 over
  // pixel 22.
  const int lower = 2 * (rows_ - 1 - row);
  return cellOf(at(x, lower + 1), at(x, lower), background);
}

CellGlyph cellOf(int upper, int lower, int background) {
  if (upper == lower) {
    if (upper == PixelCanvas::kEmpty) return {' ', 7, background};
    return {kFullBlock, upper, background};
  }
  if (upper == PixelCanvas::kEmpty) return {kLowerHalfBlock, lower, background};
  if (lower == PixelCanvas::kEmpty) return {kUpperHalfBlock, upper, background};
  if (lower >= 8 && upper < 8) return {kLowerHalfBlock, lower, upper};
  return {kUpperHalfBlock, upper, lower};
}

}  // namespace pf::chart
