/*
 * Holds one process-wide DPI value, 320 until it is set.
 */
#include "eng/director/Device.h"

namespace eng {

namespace {
int g_dpi = 320;
}

int Device::getDPI() {
    return g_dpi;
}

void Device::setDPI(int dpi) {
    g_dpi = dpi;
}

} // namespace eng
