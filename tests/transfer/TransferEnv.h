#pragma once

#include "HostActivity.h"
#include "HostTessel.h"

#include "support/ScreenEnv.h"

#include <gtest/gtest.h>

#include <string>

class kvCommonPopupLayer;
class kvCCBLayer;

namespace eng {
class EditBox;
class Settings;
} // namespace eng

// A player with the shipped layouts and fixture database on the virtual clock, the service library
// and the Java side scripted.
class TransferEnv : public ::testing::Test, public ScreenEnv {
protected:
    TransferEnv() : ScreenEnv(HarnessConfig{}) {}

    host::HostTessel& tessel = host::HostTessel::instance();
    host::HostActivity& activity = host::HostActivity::instance();
    eng::Settings* settings = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Changes to the scene and lets its entry run.
    void openScene(int scene);
    template <class T> T* layer() const { return harness.findFirst<T>(); }
    template <class T> T* popup() const { return dynamic_cast<T*>(currentPopup()); }
    static kvCommonPopupLayer* currentPopup();
    static int popupType(); // -1 when none; else the layout's file name is compared
    static std::string label(const char* key);
    static std::string contents() { return popupContents("<none>"); }
    static std::string title() { return popupTitle("<none>"); }
    int count(const std::string& request) const;
    // Types into the open box, then returns (which ends its editing).
    void type(const std::string& text, bool pressReturn = false);
    bool keyboardOn(const eng::EditBox* box) const;
    void pressYes();
    void pressNo();
};
