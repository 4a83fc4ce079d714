// The main of every test program: GoogleTest with the hang watchdog.
#include "support/Watchdog.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testwatch::install();
    return RUN_ALL_TESTS();
}
