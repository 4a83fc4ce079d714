#pragma once

#include <string>

namespace host {

// A complete, valid PNG of the given size (8-bit RGBA, all pixels transparent, stored uncompressed):
// the images the host and the tests put where downloaded images go.
std::string makePng(int width, int height);

} // namespace host
