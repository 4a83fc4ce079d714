#pragma once

#include "HostActivity.h"
#include "HostAnalyticsSdk.h"
#include "HostPlatform.h"
#include "HostTessel.h"

#include "eng/base/FrameHooks.h"
#include "eng/jni/FakeJvm.h"
#include "eng/time/Clock.h"
#include "platform/kvJavaBridge.h"
#include "platform/kvPlatformRoutes.h"
#include "platform/tessel/Payment.h"
#include "platform/tessel/TSJniHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// The desktop platform booted through the game library's load entry, with every route of the
// bridge recorded and a frame step that advances the virtual clock by 1/60 s.
class PlatformTest : public ::testing::Test {
protected:
    eng::FakeJvm& jvm = eng::FakeJvm::instance();
    host::HostActivity& activity = host::HostActivity::instance();
    host::HostTessel& tessel = host::HostTessel::instance();
    host::HostAnalyticsSdk& analytics = host::HostAnalyticsSdk::instance();

    bool touchEnabled = true;
    int sceneType = 0;
    std::vector<std::string> routed;

    void SetUp() override {
        // The fixture times are Tokyo times, whatever zone the test program was started in.
        ::setenv("TZ", "Asia/Tokyo", 1);
        ::tzset();
        eng::Clock::useVirtual(1420417800); // 2015-01-05 09:30:00 in Tokyo
        kvPlatformRoutes::reset();
        resetJavaBridge();
        tessel::TSJniHelper::resetPending();
        ASSERT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
        kvPlatformRoutes::setTouchEnabled = [this](bool on) { touchEnabled = on; };
        kvPlatformRoutes::pauseDirector = record("pauseDirector");
        kvPlatformRoutes::resumeDirector = record("resumeDirector");
        kvPlatformRoutes::removeAllTextures = record("removeAllTextures");
        kvPlatformRoutes::removeAllSpriteFrames = record("removeAllSpriteFrames");
        kvPlatformRoutes::purgeDirectorCache = record("purgeDirectorCache");
        kvPlatformRoutes::memoryWarning = record("memoryWarning");
        kvPlatformRoutes::currentSceneType = [this] { return sceneType; };
        kvPlatformRoutes::isPopup = [this] { return !routed.empty() && routed.back() == "popupOpen"; };
        kvPlatformRoutes::cleanupPopup = record("cleanupPopup");
        kvPlatformRoutes::pauseBGM = record("pauseBGM");
        kvPlatformRoutes::resumeBGM = record("resumeBGM");
    }

    void TearDown() override {
        kvPlatformRoutes::reset();
        // Answers still pending would reach the payment instance dropped below.
        tessel::TSJniHelper::resetPending();
        tessel::Payment::destroyInstance();
    }

    std::function<void()> record(const char* name) {
        return [this, name] { routed.push_back(name); };
    }

    // One frame: time moves on, then the scheduler step runs its hooks.
    void frame() {
        eng::Clock::advance(16'666'667);
        eng::runSchedulerStepHooks();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};
