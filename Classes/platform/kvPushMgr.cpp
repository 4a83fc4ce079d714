/*
 * Keeps the push switch in memory and in the settings, on until another choice is stored.
 */
#include "platform/kvPushMgr.h"

#include "eng/storage/Settings.h"

kvPushMgr* kvPushMgr::Instance() {
    static kvPushMgr* s = new kvPushMgr();
    return s;
}

void kvPushMgr::Init() {
    pushOn_ = eng::Settings::getInstance()->getBoolForKey("PushFlag", true);
}

void kvPushMgr::SetPushOption(bool on) {
    // Init must run first: before it pushOn_ is true whatever is stored, and setting true would
    // write nothing.
    if (on == pushOn_)
        return;
    pushOn_ = on;
    auto* settings = eng::Settings::getInstance();
    settings->setBoolForKey("PushFlag", on);
    settings->flush();
}
