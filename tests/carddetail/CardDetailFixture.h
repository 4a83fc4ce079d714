/*
 * Gives the card tests a known starting state and short ways to open the detail popup and read it.
 * State is fed in through the same managers the game uses: account and card lists are built as
 * JSON arrays of strings and handed to their readers. The popup's pending target is static and
 * outlives a test, so it is reset both on construction and on destruction.
 */
#pragma once

#include "cards/kvCardBookMgr.h"
#include "cards/kvCardDetailLayer.h"
#include "data/kvCharStatus.h"
#include "framework/kvPopUpMgr.h"
#include "world/kvEventMgr.h"

#include "eng/base/Log.h"

#include "../cards/CardsFixture.h"

#include <json/value.h>

#include <algorithm>
#include <string>
#include <vector>

// One owned card with every value the card-list answer carries.
struct HeldCard {
    // With the defaults, {101, 1, 5} is handle 101 of card kind 1 at level 5, without experience
    // and at skill level 1.
    int handle, dataIndex, level, exp = 0, skillLevel = 1;
};

// The card fixture with a clean detail popup record, tutorial over and an empty card book.
struct CardDetailFixture : CardsFixture {
    // The base applies the SQL first; the singletons are reset after that.
    explicit CardDetailFixture(const std::string& sql = "") : CardsFixture(sql) {
        kvCardDetailLayer::resetPending();
        kvCardBookMgr::Instance()->init();
        kvEventMgr::Instance()->clearSPAreaEvent();
        setProgress(5);
        setSlots(100);
    }
    // The popup goes first, while the base fixture still exists; the reset then drops a target
    // that was set but never opened.
    ~CardDetailFixture() {
        kvPopUpMgr::instance()->cleanupPopup();
        kvCardDetailLayer::resetPending();
    }

    // Scenario progress n (tutorial done for n above 1).
    static void setProgress(int n) {
        SCENARIO_AREA_INFO info;
        info.areaOrder = n;
        kvCharStatus::Instance()->setScenarioAreaInfo(info);
    }
    static void setSlots(int slots) {
        Json::Value account(Json::arrayValue);
        // The slot count is read from position 5; the other 19 entries are filler.
        for (int i = 0; i < 20; ++i)
            account.append(i == 5 ? std::to_string(slots) : std::string("0"));
        kvUserStatus::Instance()->processAccount(account);
    }
    static void hold(const std::vector<HeldCard>& cards) {
        Json::Value list(Json::arrayValue);
        for (const HeldCard& c : cards) {
            Json::Value row(Json::arrayValue);
            // Position 5 is the level, 6 the experience, 7 to 9 are HP 100, attack 50 and heal 20,
            // and 10 is the skill level.
            for (int v : {c.handle, c.dataIndex, 0, 0, 0, c.level, c.exp, 100, 50, 20, c.skillLevel})
                row.append(std::to_string(v));
            list.append(row);
        }
        kvUserCardMgr::Instance()->readCardList(list);
    }

    static kvCardDetailLayer* detail() {
        // Null both when no popup is open and when the current one is of another kind.
        return dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    }
    kvCardDetailLayer* open(int cardIndex, int level, int skillLevel = 1, bool style = true) {
        // The target has to be set before ShowCardDetail(), which opens nothing without one. The
        // result is null if no detail popup came up.
        kvCardDetailLayer::setTargetCardByIndex(cardIndex, level, skillLevel, style);
        ShowCardDetail();
        harness().step();
        return detail();
    }
    kvCardDetailLayer* openOwned(int handle) {
        kvCardDetailLayer::setTargetCardByHandle(handle, true);
        ShowCardDetail();
        harness().step();
        return detail();
    }
    static std::string sequence(kvCCBLayer* layer) {
        // Without a layer, manager or running sequence this gives an empty string, so callers can
        // compare directly.
        const char* name = layer && layer->getAnimationManager()
                               ? layer->getAnimationManager()->getRunningSequenceName()
                               : nullptr;
        return name ? name : "";
    }
    static std::string label(const char* key) { return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key); }
};
