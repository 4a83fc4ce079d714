#pragma once

#include "board/BoardFixture.h"
#include "units/MonsterFixture.h"

#include "battle/CardRevolver.h"
#include "data/SAreaInfoFile.h"
#include "data/kvStageInfoFromNetwork.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterGaugeLayer.h"

#include <vector>

// The stage rows of the monster tests, used to build waves beside the party.
struct StageRows : MonsterFixture {
    using MonsterFixture::fixtureStage;
    using MonsterFixture::Mob;
    using MonsterFixture::stageOf;
};

// The board's battle screen with the party row and a wave of monsters from a stage record.
class PartyBattleFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        kvStageInfoFromNetwork::Instance()->reset();
        aimLayer = eng::Node::create();
        battle->addChild(aimLayer);
        volleys()->reset();
        volleys()->setAimLayer(aimLayer);
    }
    void TearDown() override {
        BoardFixture::TearDown();
        kvStageInfoFromNetwork::Instance()->reset();
    }

    // Loads the record as a resumed stage arrives, then places wave w's monsters side by side.
    std::vector<MonsterInfomation*> wave(SAreaInfo info, int w = 0) {
        info.setReceiptTime(1798333200);
        std::vector<MonsterInfomation*> out;
        if (!saveSAreaInfoToFile(info.SAreaIndex, info) ||
            !kvStageInfoFromNetwork::Instance()->loadSAreaInfo("", "", info.SAreaIndex)) {
            ADD_FAILURE() << "stage record not loaded";
            return out;
        }
        kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();
        for (int s = 0; s < SAreaInfo::kMaxMonsters; ++s) {
            const int m = stage->getSAreaMonsterInfo(w, s, "mobIdx");
            if (m <= 0)
                continue;
            eng::Node* node = eng::Node::create();
            node->setAnchorPoint(eng::Point(0, 0));
            node->setPosition(120.0f + 200.0f * static_cast<float>(s), 500);
            battle->addChild(node);
            MonsterInfomation* monster =
                kvMonsterMgr::sharedInstance()->addMonster(node, w, s, m, 1.0f, false);
            EXPECT_NE(monster, nullptr) << "slot " << s;
            out.push_back(monster);
        }
        return out;
    }
    std::vector<MonsterInfomation*> wave(const std::vector<StageRows::Mob>& mobs) {
        return wave(StageRows::stageOf(mobs));
    }

    // Gives the card in a slot a number for this turn, as exploding runs would.
    void charge(int slot, int number) {
        kvBattleCard* c = card(slot);
        c->releaseNumber();
        c->addNumber(number);
    }

    kvBattleCardMgr* mgr() const { return kvBattleCardMgr::sharedInstance(); }
    kvBattleMgr* volleys() const { return kvBattleMgr::sharedInstance(); }

    eng::Node* aimLayer = nullptr;
};
