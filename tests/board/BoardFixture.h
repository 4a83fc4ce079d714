#pragma once

#include "BoardText.h"
#include "FixtureBattle.h"
#include "battle/BoardRandom.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBlock.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvPartySource.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "eng/director/Director.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Scene.h"
#include "eng/node/Sprite.h"
#include "eng/texture/TextureCache.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvLoaderRegistry.h"
#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"
#include "units/BattleFormulaUtil.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The deck, owned cards and helper a test hands to the puzzle field instead of the player state.
struct FakeParty : kvPartySource {
    std::array<int, 5> deck{};
    std::map<int, OwnedCard> owned;
    bool hasHelper = false;
    Helper helperCard;
    bool friendly = false;

    int deckCard(int position) const override { return deck[static_cast<std::size_t>(position)]; }
    bool ownedCard(int handle, OwnedCard& out) const override {
        auto it = owned.find(handle);
        if (it == owned.end())
            return false;
        out = it->second;
        return true;
    }
    bool helper(Helper& out) const override {
        out = helperCard;
        return hasHelper;
    }
    bool isFriendUser(const std::string& id) const override { return friendly && id == helperCard.uniqueId; }

    // The five cards the battle scene tests fight with, the host's fixture deck: owned handles 1 to
    // 5, in that deck order.
    void useFixedFive() {
        const FixtureBattle::Party fixture;
        for (const auto& [handle, card] : fixture.owned)
            owned[handle] = card;
        for (int i = 0; i < 5; ++i)
            deck[static_cast<std::size_t>(i)] = fixture.deckCard(i);
    }
};

// A battle screen reduced to the board: the battle layer with its grey cover, the board layer at
// kBoardOrigin, five 90 × 90 block templates and the timer bar, dealt with fixed seeds.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kOriginX = 5.0f, kOriginY = 300.0f;

    void SetUp() override {
        // The layouts and image sizes of the source tree, the built database in the writable folder.
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), sandbox.writable() + "gamedata.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        BoardRandom::shared().reset();
        BoardRandom::shared().setDealSeed([] { return 1234L; });
        BoardRandom::shared().seedTwisters(77, 88);
        kvBattleFSM::EnableCreateInstance();
        kvMonsterMgr::EnableCreateInstance();
        kvBattleCardMgr::EnableCreateInstance();
        kvBattleMgr::EnableCreateInstance();
        BattleFormulaUtil::EnableCreateInstance();
        kvLeaderSkillMgr::EnableCreateInstance();
        kvPuzzleGame::EnableCreateInstance();
        kvBlock::initializeMovingBlockCount();
        // A hero in the tutorial would keep the party's last point of HP on every lethal hit.
        FixtureBattle::heroPastTutorial();

        // A screen scene, so that popups have a place.
        auto* screen = new kvCCBIScene();
        screen->init();
        screen->autorelease();
        scene = screen;
        battle = kvBattleLayer::create();
        scene->addChild(battle);
        grey = eng::Node::create();
        grey->setVisible(false);
        battle->addChild(grey);
        battle->setGrayLayer(grey);
        holder = eng::Node::create();
        battle->addChild(holder);
        for (int k = 1; k <= 5; ++k) {
            auto* tex = eng::TextureCache::getInstance()->addImageFromData(
                "block" + std::to_string(k),
                std::vector<std::uint8_t>(90 * 90 * 4, static_cast<std::uint8_t>(k)), 90, 90);
            auto* tpl = eng::Sprite::createWithTexture(tex);
            holder->addChild(tpl, 0, k);
        }
        board = kvBoardLayer::create();
        board->setPosition(kOriginX, kOriginY);
        battle->addChild(board);
        kvLoaderRegistry::registerAll();
        puzzleLayer = eng::Node::create();
        battle->addChild(puzzleLayer);
        battle->setPuzzleLayer(puzzleLayer);
        kvBattleCardMgr::sharedInstance()->setBattleFieldLayer(battle);
        kvMonsterMgr::sharedInstance()->setBattleLayer(battle);
        gauge = addLayerFromCCBIReader<kvPuzzleTimeHpGaugeLayer>("BATTLE_TIMEHP.ccbi", battle,
                                                                 "kvPuzzleTimeHpGaugeLayer", true, nullptr);
        battle->setTimeHpGauge(gauge);
        bar = gauge->getTimeGauge1()->getBar();
        eng::Director::instance()->runWithScene(scene);
        h.step();

        game = kvPuzzleGame::sharedInstance();
        game->setBattleLayer(battle);
        game->setTimebar(bar);
        kvBattleFSM::sharedInstance()->setBattleLayer(battle);
        board->setTouchMode(eng::Layer::TouchMode::OneByOne);
        board->setTouchEnabled(true);
        board->initializeBoard(holder);
        // The reveal rings and their dead-board check.
        h.advance(1.0);
    }

    void TearDown() override {
        kvPuzzleGame::DeleteInstance();
        kvMonsterMgr::DeleteInstance();
        kvBattleFSM::DeleteInstance();
        kvBattleCardMgr::DeleteInstance();
        kvBattleMgr::DeleteInstance();
        BattleFormulaUtil::DeleteInstance();
        kvLeaderSkillMgr::DeleteInstance();
        BoardRandom::shared().reset();
    }

    // The party row: six 100-point slots in a puzzle field, filled from the fake party; by default
    // five deck cards of kinds 1 to 5 with attacks 100, 120, 140, 160 and 180 and no helper.
    void buildParty() {
        if (!field)
            makeSlots();
        if (party.owned.empty())
            defaultParty();
        field->SettingBattleCard();
    }
    void defaultParty() {
        for (int k = 1; k <= 5; ++k) {
            kvPartySource::OwnedCard c;
            c.dataIndex = 1;
            c.attack = 80 + 20 * k;
            c.hp = 100 * k;
            c.heal = 10;
            c.attribute = k;
            party.owned[k] = c;
            party.deck[static_cast<std::size_t>(k - 1)] = k;
        }
    }
    void makeSlots() {
        field = kvPuzzleFieldLayer::create();
        battle->addChild(field);
        slots = eng::Node::create();
        field->addChild(slots);
        for (int i = 0; i < 6; ++i) {
            auto* slot = eng::Node::create();
            slot->setContentSize(eng::Size(100, 100));
            slot->setPosition(static_cast<float>(i * 105), 900);
            slots->addChild(slot);
        }
        field->setCardLayer(slots);
        field->setPartySource(&party);
    }
    kvBattleCard* card(int slot) const { return kvBattleCardMgr::sharedInstance()->getCard(slot); }

    void setBoard(const std::vector<std::string>& rows) { game->ChangeBlockImg(boardKinds(rows)); }
    std::string text() const { return boardText(game->rules().kinds()); }

    eng::Point cellWorld(int c, int r) const {
        return eng::Point(kOriginX + kvPuzzleRules::centre(c), kOriginY + kvPuzzleRules::centre(r));
    }
    // Presses on a cell, moves dx, dy over a few frames and lets go.
    void drag(int c, int r, float dx, float dy) {
        const eng::Point from = cellWorld(c, r);
        h.touchDown(1, from);
        h.step();
        h.touchMove(1, eng::Point(from.x + dx * 0.5f, from.y + dy * 0.5f));
        h.step();
        h.touchMove(1, eng::Point(from.x + dx, from.y + dy));
        h.step();
        h.touchUp(1, eng::Point(from.x + dx, from.y + dy));
        h.step();
    }
    // Polls the rest test every 0.5 s as the state machine does; false when the board never rests.
    bool settle(double maxSeconds = 20.0) {
        for (double t = 0; t < maxSeconds; t += 0.5) {
            h.advance(0.5);
            if (game->safeBoardCheck())
                return true;
        }
        return false;
    }

    GameDataSandbox sandbox;
    AppHarness h;
    eng::Scene* scene = nullptr;
    kvBattleLayer* battle = nullptr;
    eng::Node* grey = nullptr;
    eng::Node* holder = nullptr;
    kvBoardLayer* board = nullptr;
    eng::Node* puzzleLayer = nullptr;
    kvPuzzleTimeHpGaugeLayer* gauge = nullptr;
    eng::ProgressBar* bar = nullptr;
    kvPuzzleGame* game = nullptr;
    FakeParty party;
    kvPuzzleFieldLayer* field = nullptr;
    eng::Node* slots = nullptr;
};
