// Every answer reader of the request layer: the first byte picks an endpoint, the rest is the answer
// body the transfer hands back. A reader must take the answer or refuse it (false, or kvException),
// never crash or let another exception out.
#include "AnswerFuzzing.h"
#include "battle/kvBattleResult.h"
#include "cards/SummonSteps.h"
#include "cards/kvCardBookMgr.h"
#include "data/SAreaInfo.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "shop/kvIapMgr.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/storage/FileUtils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands in for the screens that receive list answers. The counters grow across inputs and affect
// no result; the update callbacks test the pointer for null without reading the record behind it.
struct Lists : kvFriendInfoDelegate, kvHelperInfoDelegate, kvMessageInfoDelegate {
    int begun = 0;
    int updates = 0;
    void onFriendInfoBegin(int) override { ++begun; }
    void onFriendInfoUpdate(const FriendInfo* info) override { updates += info != nullptr; }
    void onFriendInfoEnd() override {}
    void onHelperInfoBegin(int) override { ++begun; }
    void onHelperInfoUpdate(const HelperInfo* info) override { updates += info != nullptr; }
    void onHelperInfoEnd() override {}
    void onMessageInfoBegin(int) override { ++begun; }
    void onMessageInfoUpdate(const MessageInfo* info) override { updates += info != nullptr; }
    void onMessageInfoEnd() override {}
};

kvNetworkSender* net() {
    return kvNetworkSender::Instance();
}

// Builds the table once and returns the same one for every input. Order matters, because the first
// byte modulo the table size picks the entry: with 46 entries, byte 47 gives index 1, the
// fulllogin call. Adding, removing or moving an entry therefore changes which reader a saved input
// reaches.
const std::vector<std::function<void()>>& endpoints() {
    // Static, so the stored lambdas can use it without a capture and it outlives this call;
    // handles is static for the same reason.
    static Lists lists;
    static const int handles[5] = {1, 2, 3, 4, 5};
    static const std::vector<std::function<void()>> all = {
        // Account.
        [] { net()->SendRegister("k", "nick", "p", "m"); },
        [] { kvUserStatus::Instance()->fulllogin(); },
        [] { kvUserStatus::Instance()->login(); },
        [] { net()->SendNicknameChange("k", "nick"); },
        [] { net()->SendSelectCharacter("1", 1); },
        [] { net()->SendSkipTutorial("1"); },
        [] { net()->SendGetUniqueIDByKakaoID("k"); },
        [] { kvUserStatus::Instance()->processGameConfig(); },
        [] { net()->SendQuitTheGame("1"); },
        [] { net()->SendCancelQuitTheGame("1"); },
        [] { net()->SendUnregister("1"); },
        // Cards.
        [] { kvUserCardMgr::Instance()->updateCardData(); },
        [] { kvUserCardMgr::Instance()->updateDeckData(); },
        [] { kvUserCardMgr::Instance()->update(); },
        [] { net()->SendCardOnDeckMulti("1", "2", 1, handles, 5); },
        [] {
            // The summon getters run just when the request was accepted and its answer is
            // readable. Adding their results and discarding the sum makes both getters run on the
            // fuzzed answer.
            if (net()->SendSummonPremiumCard("1", "2") && SummonSteps::answerReadable())
                (void)(SummonSteps::answerDataIndex() + SummonSteps::answerLevel());
        },
        [] {
            // The same guarded reading as for the premium summon, reached through the other
            // request.
            if (net()->SendSummonCollaboPointCard("1", "2") && SummonSteps::answerReadable())
                (void)(SummonSteps::answerDataIndex() + SummonSteps::answerLevel());
        },
        [] { net()->SendEvolutionCard("1", 1); },
        [] { net()->SendReinforceCard("1", 1, 2, 3, 4, 5, 6); },
        [] { net()->SendProvideGoddessCard("1", "2", 1); },
        [] {
            // The list has ten slots; two carry cards and the rest are zero.
            net()->SendSellCard("1", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0});
        },
        [] { kvCardBookMgr::Instance()->updateFromNetwork(); },
        // Stage and battle.
        [] {
            // A fresh, cleared record for each call, so nothing read from an earlier input can
            // carry over into this one through it.
            SAreaInfo record;
            record.clear();
            net()->SendStageInfo("1", "2", 1101, &record, "3", 1);
        },
        [] { net()->SendStartBattle("1", "2", 1101); },
        [] { kvBattleResult::Instance()->update(); },
        [] { net()->SendContinueBattle("1", "2", 1101); },
        [] { net()->SendRequestContinueBattleCount("1", "2"); },
        [] { kvCharStatus::Instance()->getCharInfoFromNetwork(); },
        // Social.
        [] { net()->SendGetFriendList("1", &lists); },
        [] { net()->SendRemoveFriend("1", "2"); },
        [] { net()->SendAcceptFriendRequest("1", "2", 3); },
        [] { net()->SendGetHelperList("1", "2", 10, &lists); },
        [] { net()->SendGetMessageList("1", &lists); },
        [] { net()->SendRemoveMessage("1", 3); },
        [] { net()->SendReadMessage("1", 3); },
        [] { net()->SendReadMessageAndReceive("1", 3); },
        [] { net()->SendRequestFriend("1", "2", "nick", 10, 1, 1, 1, 100, 50, 20); },
        [] { net()->SendPostCardReward("1", 1101); },
        // Paid actions.
        [] { net()->SendRestoreStaminaUseVoz("1", "2"); },
        [] { net()->SendExtendCardSlot("1"); },
        [] { net()->SendSendReceipt_AOS("1", "info", "data", "code"); },
        [] { kvIapMgr::Instance()->readBalance(); },
        [] {
            // One body passes through two readers here: the store list is parsed from the response
            // data just after the login reader has accepted the answer, so an input must satisfy
            // the first to reach the second.
            if (net()->SendLogin("1", "2"))
                kvIapMgr::Instance()->LoadStoreItem(kvNetworkMgr::Instance()->getResponseData());
        },
        // Event schedules.
        [] { net()->SendAreaEvent("1"); },
        [] { net()->SendSpecialArea("1"); },
        [] { net()->SendSummonEvent("1"); },
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come before run, since it installs the answer source that hands the body to the
    // requests. Its work happens on the first call alone, and the null package root leaves that
    // setting untouched.
    answer_fuzzing::setUp("/tmp/fuzz_answers_XXXXXX", nullptr);
    // The table is evaluated after setUp, and run skips an empty input because there is no byte to
    // pick a reader with.
    return answer_fuzzing::run(data, size, endpoints());
}
