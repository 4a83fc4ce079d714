/*
 * Puts a logged-in fixture account on the result screen with a chosen battle answer, then reads
 * and drives that screen for the tests. The constructor depends on its order: the answers go into
 * the server's fixtures before the login, the account data is loaded before the battle report, and
 * the result scene comes last. Lookups by name start from layer(), which asks the director for the
 * running scene at each call, so once the result scene is left they give null or "(none)" and no
 * stale node. The play methods run frames under a frame or time limit.
 */
#include "ResultEnv.h"

#include "battle/kvBattleResult.h"
#include "battle/kvFirstClearLayer.h"
#include "battle/kvLevelUpLayer.h"
#include "battle/kvResultLayer.h"
#include "battle/kvResultScene.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/GAME_USER_INFO.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/base/Bool.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>
#include <json/json.h>

namespace {

// The member pointer picks the field, so the runes go out as parallel arrays: runes {1, 7, 2} and
// {3, 9, 4} read by card give ["7", "9"]. No runes give an empty array, not null.
Json::Value list(const std::vector<EndAnswer::Rune>& runes, int EndAnswer::Rune::*field) {
    Json::Value out(Json::arrayValue);
    for (const auto& r : runes)
        out.append(std::to_string(r.*field));
    return out;
}

} // namespace

std::string EndAnswer::json() const {
    Json::Value data(Json::arrayValue);
    // Positions 0 to 7, with the rune count last; the default answer gives "100", "5", "1550",
    // "50", "0", "1500", "2000", "0". The order is the format, so a value added here shifts the
    // rune arrays behind it.
    for (int v : {gold, rank, exp, gained, rankUp, expMin, expMax, static_cast<int>(runes.size())})
        data.append(std::to_string(v));
    data.append(list(runes, &Rune::kind)); // position 8, read and not kept
    data.append(list(runes, &Rune::kind));
    data.append(list(runes, &Rune::card));
    data.append(list(runes, &Rune::level));
    Json::Value clear(Json::arrayValue);
    clear.append(std::to_string(firstClear));
    clear.append(std::to_string(firstClearReward));
    // The first-clear pair is one nested array at position 12; the friend points follow at 13.
    data.append(clear);
    data.append(std::to_string(friendPoint));
    Json::Value root;
    root["ServerResult"] = "1";
    root["ResponseData"] = data;
    return Json::writeString(Json::StreamWriterBuilder(), root);
}

ResultEnv::ResultEnv(const EndAnswer& end, const Options& options) {
    std::map<std::string, std::string> answers = options.answers;
    // Assigned after the copy, so the given end answer wins over an entry for the same route in
    // the options.
    answers["/battle/end.php"] = end.json();
    s.loginToServer(GameServerProcess::fixturesWithAnswers(s.env.box.root() + "resultfixtures", answers));
    kvUserStatus* user = kvUserStatus::Instance();
    // The checks here are EXPECT_ because gtest's ASSERT_ macros return from the function, which a
    // constructor does not allow; after a failure the setup still runs on.
    EXPECT_TRUE(user->initCardFromNetwork());
    USER_INFO info;
    user->getUserInfo(info);
    EXPECT_TRUE(kvNetworkSender::Instance()->SendGetFriendList(info.accountId, kvUserFriendsMgr::Instance()));
    if (options.tutorialProgress != 1) {
        SCENARIO_AREA_INFO progress;
        kvCharStatus::Instance()->getScenarioAreaInfo(progress);
        // The record is read, changed in one field and written back, so its other fields keep what
        // the login gave them.
        progress.areaOrder = options.tutorialProgress;
        kvCharStatus::Instance()->setScenarioAreaInfo(progress);
    }
    if (!options.helper.empty()) {
        GAME_USER_INFO helper;
        helper.uniqueId = options.helper;
        // Apart from the id and this name, both kinds of helper carry the same data; the panel
        // tests read it back as "Rank 12" and "Lv.6".
        helper.nickName = options.helper == "1002" ? "Friend" : "Helper A";
        helper.rank = 12;
        helper.cardIndex = 3;
        helper.cardLevel = 6;
        helper.skillLevel = 2;
        helper.lastLogin = "2026-12-27 06:00:00";
        kvUserHelperMgr::Instance()->setHelper(&helper, true);
    }
    user->currentSArea = options.stage;
    // The result object is shared by the whole process, so what an earlier test left is cleared
    // before the new report fills it.
    kvBattleResult::Instance()->reset();
    EXPECT_TRUE(kvBattleResult::Instance()->update());
    kvSceneChangeMgr::instance()->changeScene(SCENE_RESULT, eng::Bool::create(options.firstClearFlag), true,
                                              0.2f, false);
    // Past the fade: the result scene runs.
    s.harness.advance(0.25);
}

// The cast gives null for another scene as well as for none, which is how callers notice that the
// result screen has gone.
kvResultLayer* ResultEnv::layer() const {
    auto* scene = dynamic_cast<kvResultScene*>(eng::Director::instance()->getRunningScene());
    return scene ? scene->getResultLayer() : nullptr;
}

eng::Node* ResultEnv::member(const char* name) const {
    return layer() ? layer()->getMember(name) : nullptr;
}

// A visible node under a hidden panel does not count as shown, so the walk goes up to the root. A
// null node skips the loop and gives false.
bool ResultEnv::shown(const eng::Node* node) const {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return node != nullptr;
}

bool ResultEnv::enabled(const eng::Node* node) const {
    auto* item = dynamic_cast<const eng::MenuItem*>(node);
    return item && item->isEnabled();
}

std::string ResultEnv::text(const char* name) const {
    auto* label = dynamic_cast<const eng::TextLabel*>(member(name));
    return label ? label->getString() : std::string("(none)");
}

void ResultEnv::tap(const char* name) {
    eng::Node* node = member(name);
    // A failed assertion leaves just this helper; the calling test records the failure and goes
    // on.
    ASSERT_NE(node, nullptr) << name;
    s.harness.tapNode(node);
}

int ResultEnv::scene() const {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

bool ResultEnv::playToTheOkButton() {
    // Each turn either taps one popup button or runs one step, and the limit turns a screen that
    // never settles into false.
    for (int guard = 0; guard < 4000; ++guard) {
        kvResultLayer* l = layer();
        if (!l)
            return false;
        if (shown(member("BTN_OK_SBR")) && enabled(member("BTN_OK_SBR")))
            return true;
        // A popup is tapped once no sequence runs on it; until then the turn falls through to
        // step(), which lets the animation finish.
        if (kvFirstClearLayer* f = l->getFirstClearPopup();
            f && shown(f->getOkButton()) && enabled(f->getOkButton()) &&
            !f->getAnimationManager()->getRunningSequenceName())
            s.harness.tapNode(f->getOkButton());
        else if (kvLevelUpLayer* p = l->getLevelUpPopup();
                 p && enabled(p->getOkButton()) && !p->getAnimationManager()->getRunningSequenceName())
            s.harness.tapNode(p->getOkButton());
        else
            s.harness.step();
    }
    return false;
}

bool ResultEnv::playPastOk() {
    if (!playToTheOkButton())
        return false;
    tap("BTN_OK_SBR");
    // Without a helper the scene changes, with one the panel appears; both give true, so the
    // caller has to check which it got.
    return runUntil([this] { return scene() != SCENE_RESULT || shown(member("GROUP_HELPER")); }, 3.0);
}
