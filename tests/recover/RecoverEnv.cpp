/*
 * Gives each resume test a clean start in shared state. The constructor installs file access on
 * the sandbox, renews the settings, boots the platform, empties the resume and helper managers and
 * seeds the key generator. The destructor clears the managers and settings again, so nothing
 * passes on to the next test. The byte builder below writes expected file contents by hand, apart
 * from the code under test.
 */
#include "RecoverEnv.h"

#include "HostPlatform.h"
#include "battle/kvBattleRecoverMgr.h"
#include "eng/storage/Settings.h"
#include "social/kvUserHelperMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

RecoverEnv::RecoverEnv(long seed) {
    box.installFileUtils();
    eng::Settings::resetInstance();
    EXPECT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
    kvBattleRecoverMgr::DeleteInstance();
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    ::srand48(seed);
}

RecoverEnv::~RecoverEnv() {
    kvBattleRecoverMgr::DeleteInstance();
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    eng::Settings::resetInstance();
}

bool RecoverEnv::exists(const std::string& name) const {
    return std::filesystem::exists(folder() + name);
}

Bytes& Bytes::word(std::uint32_t v) {
    // Low byte first whatever the host's order: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        s_.push_back(static_cast<char>(v >> (8 * i)));
    return *this;
}

Bytes& Bytes::text(const std::string& t) {
    s_ += t;
    s_.push_back('\0');
    return *this;
}
