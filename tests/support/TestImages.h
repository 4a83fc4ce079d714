#pragma once

#include <string>

// Small real image files for tests that need sizes from disk.
namespace testimages {

// A complete, valid PNG of the given size (8-bit RGBA, all pixels transparent, stored uncompressed).
std::string makePng(int width, int height);
// Writes it to the path, creating folders.
void writePng(const std::string& path, int width, int height);

} // namespace testimages
