// The answer readers of the screens: the first byte picks a screen, the rest is the answer body
// the transfer hands back (or, for the content server's files, the file itself). Each reader runs
// the way its screen runs it, headless: it must take the answer or refuse it, never crash.
#include "AnswerFuzzing.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleResult.h"
#include "battle/kvResultLayer.h"
#include "cards/SummonSteps.h"
#include "cards/kvConsResultView.h"
#include "cards/kvConsView.h"
#include "cards/kvEvolResultView.h"
#include "cards/kvEvolutionView.h"
#include "data/VersionCheck.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUpdateLayer.h"
#include "data/kvUserStatus.h"
#include "data/kvVersionFile.h"
#include "front/kvMenuBarLayer.h"
#include "front/kvTitleLayer.h"
#include "social/kvMailBtn.h"
#include "world/kvAttendRewardMgr.h"
#include "world/kvBannerMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvNoticeMgr.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/storage/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The current input's answer body.
std::string& g_answer = answer_fuzzing::answer();

kvNetworkSender* net() {
    return kvNetworkSender::Instance();
}

const Json::Value& kept() {
    return kvNetworkMgr::Instance()->getResponseData();
}

// The card lookups a result screen makes with what it read.
void lookUp(int dataIndex) {
    (void)GetCardInfoByIndex(dataIndex).maxLevel;
}

// The answer the login hands to the home screen's lists, parsed as the request layer parses it.
bool loginData(Json::Value& data) {
    int result = 0;
    return kvNetworkMgr::ParseResponse(g_answer, result, data);
}

const std::vector<std::function<void()>>& readers() {
    static const std::vector<std::function<void()>> all = {
        // Title: the account lookup and the registration answer.
        [] {
            std::string account, character;
            if (net()->SendGetUniqueIDByKakaoID("k"))
                kvTitleLayer::readAccountIds(kept(), account, character);
        },
        [] {
            std::string account, character;
            if (net()->SendNicknameChange("k", "nick"))
                kvTitleLayer::readAccountIds(kept(), account, character);
        },
        // Consolidation and evolution: the request's check, then the result screen's reading.
        [] {
            if (!net()->SendReinforceCard("1", 1, 2, 3, 4, 5, 6) || !kvConsView::answerReadable(kept()))
                return;
            const kvConsResultView::Answer a = kvConsResultView::readAnswer(kept());
            lookUp(a.dataIndex);
            for (int m : a.materials)
                lookUp(m);
        },
        [] {
            if (!net()->SendEvolutionCard("1", 1) || !kvEvolutionView::answerReadable(kept()))
                return;
            const kvEvolResultView::Answer a = kvEvolResultView::readAnswer(kept());
            lookUp(a.before);
            lookUp(a.dataIndex);
        },
        // Summon result: the summoned card and its rune.
        [] {
            if (net()->SendSummonPremiumCard("1", "2") && SummonSteps::answerReadable())
                lookUp(SummonSteps::answerDataIndex());
        },
        // Battle: a paid continue, then the result screen's gauge and remaining experience.
        [] {
            if (net()->SendContinueBattle("1", "2", 1))
                (void)kvBattleLayer::continueAnswerVoz(kept());
        },
        [] {
            if (!kvBattleResult::Instance()->update())
                return;
            const BATTLE_RESULT_INFO& r = kvBattleResult::Instance()->info();
            (void)static_cast<int>(kvResultLayer::gaugePercentOf(r));
            (void)kvResultLayer::remainingExp(static_cast<std::int64_t>(r.rankExpMin) + r.gainedExp - r.exp);
            (void)kvResultLayer::remainingExp(static_cast<std::int64_t>(r.rankExpMax) - r.exp);
            for (int i = 0; i < BATTLE_RESULT_INFO::kMaxRunes; ++i)
                lookUp(r.runeCard[i]);
        },
        // Mail: an accepted friend request.
        [] {
            if (net()->SendAcceptFriendRequest("1", "2", 3))
                (void)kvMailBtn::acceptedFriendTime(kept());
        },
        // Quest map tabs and the menu bar's summon refresh.
        [] {
            if (net()->SendAreaEvent("1"))
                kvMoveAreaLayer::readTabAnswer(0, kept());
        },
        [] {
            if (net()->SendSpecialArea("1"))
                kvMoveAreaLayer::readTabAnswer(1, kept());
        },
        [] {
            if (net()->SendSummonEvent("1"))
                kvMenuBarLayer::readSummonEvents(kept());
        },
        // Home: the login's notices, banners and attendance table as the home screen asks for them.
        [] {
            Json::Value data;
            if (!loginData(data) || !kvUserStatus::Instance()->processNotice(data))
                return;
            (void)kvNoticeMgr::Instance()->getNotice(kvNoticeMgr::todayKey());
        },
        [] {
            Json::Value data;
            if (!loginData(data) || !kvUserStatus::Instance()->processBanner(data))
                return;
            (void)kvBannerMgr::Instance()->IsEmpty();
            (void)kvBannerMgr::Instance()->GetUrls();
        },
        [] {
            Json::Value data;
            if (!loginData(data) || !kvUserStatus::Instance()->processAttendReward(data))
                return;
            for (int day = 0; day <= 31; ++day)
                (void)kvAttendRewardMgr::Instance()->GetItem(day);
        },
        // Content server: the version file of the logo and the updater, and an update's file list.
        [] {
            std::string server, errors;
            if (kvVersionFile::readServerVersion(g_answer, server, errors))
                (void)VersionCheck("2.6.0", server);
        },
        [] {
            std::vector<std::pair<std::string, std::string>> entries;
            std::string error;
            kvUpdateLayer::readFileList(g_answer, entries, error);
        },
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fixture database, so that the card lookups find rows.
    answer_fuzzing::setUp("/tmp/fuzz_screen_answers_XXXXXX", ORV_BINARY_DIR "/Resources/");
    return answer_fuzzing::run(data, size, readers());
}
