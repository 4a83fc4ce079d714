/*
 * Makes blank PNG files for tests, leaving the encoding to host::makePng() and the writing to
 * Sandbox::writeFile().
 */
#include "support/TestImages.h"

#include "support/Sandbox.h"

#include "PngImage.h"

namespace testimages {

std::string makePng(int width, int height) {
    return host::makePng(width, height);
}

void writePng(const std::string& path, int width, int height) {
    Sandbox::writeFile(path, makePng(width, height));
}

} // namespace testimages
