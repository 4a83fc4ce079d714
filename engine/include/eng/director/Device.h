#pragma once

namespace eng {

// Facts about the device the platform reports; settable by the host and tests.
class Device {
public:
    static int getDPI();
    static void setDPI(int dpi);
};

} // namespace eng
