/*
 * Builds a card-list screen on a running scene without login or server, and supplies a delegate
 * that notes what the controller reports. CardsFixture resets the player state and the settings,
 * registers the loaders and starts the scene; a test then calls own or ownMany and after that
 * buildScreen, so that the carousel finds its cards. RecordingDelegate has to be added to the
 * controller by the test.
 */
#pragma once

#include "cards/kvCardController.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardScreenBuilder.h"
#include "cards/kvCardSelector.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvLoaderRegistry.h"
#include "platform/kvJavaBridge.h"

#include "eng/director/Director.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"

#include "../framework/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

// One owned card as the card-list answer carries it.
struct OwnedCard {
    // The handle identifies the owned card, while dataIndex names its kind in the game database;
    // several cards may share a kind.
    int handle;
    int dataIndex;
    int level = 1;
    int hp = 100;
    int attack = 50;
    int heal = 20;
};

// The game's resources and database, a fresh player state and settings store, and a running scene.
struct CardsFixture {
    explicit CardsFixture(const std::string& extraSql = "") {
        kvUserStatus::DeleteInstance();
        eng::Settings::resetInstance();
        // The store takes ownership, and the raw pointer is kept so that tests can count flushes
        // and read what was written. It is valid until the settings are reset.
        eng::Settings::getInstance()->setBackend(
            std::unique_ptr<eng::SettingsBackend>(backend = new eng::MemorySettingsBackend()));
        resetJavaBridge();
        kvLoaderRegistry::registerAll();
        // The changes must be in the database before the scene and its views read from it.
        if (!extraSql.empty())
            alter(extraSql);
        base.harness.fitDesignBox();
        scene = new kvCCBIScene();
        scene->init();
        // The pool will let go of the scene, so the director has to hold it before the first step.
        scene->autorelease();
        eng::Director::instance()->runWithScene(scene);
        base.harness.step();
    }
    ~CardsFixture() {
        // The slider value is static and outlives the screen, so it would carry over into the next
        // test.
        kvCardInfoView::resetPrevSliderValue();
        kvUserStatus::DeleteInstance();
    }

    void alter(const std::string& sql) {
        GameDataSandbox::runSql(base.sandbox.writable() + "gamedata.sqlite", sql);
    }

    static void own(const std::vector<OwnedCard>& cards) {
        Json::Value list(Json::arrayValue);
        for (const OwnedCard& c : cards) {
            Json::Value row(Json::arrayValue);
            // The fields are told apart by their place in the row, so the order must stay. All of
            // them travel as strings.
            for (int v : {c.handle, c.dataIndex, 0, 0, 0, c.level, 0, c.hp, c.attack, c.heal, 1})
                row.append(std::to_string(v));
            list.append(row);
        }
        kvUserCardMgr::Instance()->readCardList(list);
    }

    // n cards of the fixture's kinds 1, 2, 3 and 5, handles 1..n.
    static void ownMany(int n) {
        std::vector<OwnedCard> cards;
        const int kinds[] = {1, 2, 3, 5};
        // Card 1 gets kinds[1], which is 2, and card 4 gets kinds[0], which is 1. Levels run from
        // 1 to 10: card 9 has level 10 and card 10 level 1 again. With n of 0 the list is empty.
        for (int i = 1; i <= n; ++i)
            cards.push_back({i, kinds[i % 4], 1 + i % 10, 100 + i, 50 + i, 20 + i});
        own(cards);
    }

    // A card-list screen on the running scene (the sell screen's stand-in view).
    kvCardScreenParts buildScreen(kvCardScreenBuilder::Options options = {}) {
        parts = kvCardScreenBuilder::build(scene, "SCENE_CARD_SELL_LAYER", "SCENE_CARD_SELL.ccbi", options);
        base.harness.step();
        return parts;
    }

    AppHarness& harness() { return base.harness; }

    // Declared first and so destroyed last, after the other members.
    FrameworkFixture base;
    eng::MemorySettingsBackend* backend = nullptr; // owned by the settings store
    kvCCBIScene* scene = nullptr;
    kvCardScreenParts parts;
};

// Records what the controller tells a screen, and offers one drop target.
class RecordingDelegate : public kvCardControllDelegate {
public:
    // 7 is just a recognisable target number that tests look for in decided; -1 means no target
    // here.
    int hasTouchResponse(kvCardController*, const eng::Point& p) override {
        return target.containsPoint(p) ? 7 : -1;
    }
    // Stored with the handle first, against the order of the arguments, so that changed and
    // decided read alike.
    void didSelectionChanged(kvCardController*, int index, int handle) override {
        changed.push_back({handle, index});
    }
    void didSelectionDecided(kvCardController*, int handle, int drop) override {
        decided.push_back({handle, drop});
    }
    void didItemSelected(kvCardController*, int handle) override { selected.push_back(handle); }
    int ctrlTouchBegan(eng::TouchSet*) override { return 0; }
    int ctrlTouchMoved(eng::TouchSet*) override { return 0; }
    int ctrlTouchEnded(eng::TouchSet*) override { return 0; }

    eng::Rect target{0, 0, 640, 300};
    std::vector<std::pair<int, int>> changed, decided;
    std::vector<int> selected;
};
