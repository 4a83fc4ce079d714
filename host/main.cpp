// The host plays the phone: it boots the game headless on a virtual clock and prints what a
// player would see and hear.
#include "eng/time/Clock.h"

#include <cstdio>

int main() {
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-03-01 09:00:00"));
    std::printf("orvhost: headless host, virtual clock at %lld\n",
                static_cast<long long>(eng::Clock::wallSeconds()));
    return 0;
}
