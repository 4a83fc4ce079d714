// The loopback content server of the updater tests: every updater test stops it on its way out, so
// a stop must never wait on luck.
#include "NginxServer.h"
#include "TestCa.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <thread>

namespace {

// True once the process sleeps in its wait for events (at most a few seconds).
bool waitsForEvents(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        long number = -1;
        std::ifstream("/proc/" + std::to_string(pid) + "/syscall") >> number;
#ifdef SYS_epoll_wait
        if (number == SYS_epoll_wait)
            return true;
#endif
        if (number == SYS_epoll_pwait)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// nginx's single-process loop can miss a stop signal: one that lands after the loop checked its flags
// and before it waits for events is seen only at the next event, and an idle server has none. The
// fixtures' teardown makes that likely (the client's connection closes, nginx wakes to handle it, and
// the signal follows at once). The preloaded shim makes the first signal that reaches the wait land
// there every time.
TEST(ContentServer, StopsByItselfWhenItMissesTheFirstSignal) {
    Sandbox sandbox;
    const TestCaFiles ca = createTestCa(sandbox.root() + "ca");
    NginxServer::Options options{ca.serverCert, ca.serverKey};
    options.preload = ORV_LOST_SIGNAL_SHIM;
    NginxServer server(sandbox.root() + "www/", options);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first start" : "restart");
        if (run == 1)
            server.start();
        ASSERT_TRUE(waitsForEvents(server.pid()));
        EXPECT_TRUE(server.stop()) << "killed after waiting for a stop that never came";
        EXPECT_FALSE(server.running());
    }
}

} // namespace
