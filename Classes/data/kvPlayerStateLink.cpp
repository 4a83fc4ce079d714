/*
 * Supplies replaceable function hooks for questions about the player's state and for starting a
 * battle. The defaults are installed during static initialization and look up the player singleton
 * only when a hook is called, so they follow a change of current character.
 */
#include "data/kvPlayerStateLink.h"

#include "data/CHAR_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"

namespace {

kvUserStatus* player() {
    return kvUserStatus::Instance();
}

// Can be null, so the hooks below test it before use.
kvCharStatus* hero() {
    return player()->GetCurrentChar();
}

} // namespace

std::function<std::string()> kvPlayerStateLink::contentBase;
std::function<int()> kvPlayerStateLink::currentStage;
std::function<int()> kvPlayerStateLink::replayStage;
std::function<bool()> kvPlayerStateLink::stageClearedBefore;
std::function<bool()> kvPlayerStateLink::stageIsNew;
std::function<bool()> kvPlayerStateLink::isTutorial;
std::function<bool(int)> kvPlayerStateLink::isTutorialNum;
std::function<int()> kvPlayerStateLink::tutoAnimNum;
std::function<bool()> kvPlayerStateLink::gameDayChanged;
std::function<bool()> kvPlayerStateLink::cardsExceedSlots;
std::function<bool(int)> kvPlayerStateLink::startBattle;

namespace {
// Has to stay below the hook definitions: statics in one file are initialized in order, and placed
// higher this constructor would assign to functions not yet constructed.
struct Defaults {
    Defaults() { kvPlayerStateLink::reset(); }
} s_defaults;
} // namespace

// Assigns every hook, so calling it again drops any replacement installed since.
void kvPlayerStateLink::reset() {
    contentBase = [] { return player()->getContentBase(); };
    currentStage = [] { return player()->currentSArea; };
    replayStage = [] { return player()->storyScene; };
    stageClearedBefore = [] { return player()->skipStory != 0; };
    stageIsNew = [] { return player()->isFirstPlay != 0; };
    isTutorial = [] { return hero() && hero()->isTutorial(); };
    isTutorialNum = [](int n) { return hero() && hero()->isTutorialNum(n); };
    tutoAnimNum = [] { return hero() ? hero()->getTutoAnimNum() : 0; };
    // The player state's one game-day computation.
    gameDayChanged = [] { return player()->CheckRelogin(); };
    cardsExceedSlots = [] {
        USER_INFO user;
        player()->getUserInfo(user);
        kvUserCardMgr* cards = player()->GetUserCardMgr();
        // Strictly greater: with 30 slots, 30 cards give false and 31 give true. Without a card
        // manager the answer is false.
        return cards && cards->getCardCount() > user.cardSlot;
    };
    startBattle = [](int stage) {
        USER_INFO user;
        player()->getUserInfo(user);
        CHAR_INFO info;
        if (hero())
            hero()->getCharInfo(info);
        // The request takes a short, so the stage number must fit in 16 bits to arrive unchanged.
        return kvNetworkSender::Instance()->SendStartBattle(user.accountId, info.charId,
                                                            static_cast<short>(stage));
    };
}

bool kvPlayerStateLink::dayChangedBetween(std::time_t t, std::time_t now) {
    return kvUserStatus::isNewGameDay(t, now);
}
