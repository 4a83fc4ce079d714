/*
 * Reports the finished battle to the server and turns the positional answer array into one result
 * record. A call to getInfo sends the report when none is accepted yet or when forced, then copies
 * the record out. The answer is parsed into a local copy, and the resume data is cleared only
 * after that copy has become the current record.
 */
#include "battle/kvBattleResult.h"

#include "battle/kvBattleRecoverMgr.h"
#include "data/CHAR_INFO.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"

#include <json/value.h>

#include <algorithm>

namespace {
std::uint32_t toU32(const Json::Value& v) {
    // Starts at 0 so that a conversion that writes nothing yields 0.
    std::uint32_t out = 0;
    kvJsonText::JSONStringToUInt32(&v, &out);
    return out;
}

std::int16_t toS16(const Json::Value& v) {
    return kvJsonText::toShort(v);
}

const Json::Value& at(const Json::Value& a, unsigned int i) {
    return kvJsonText::item(a, i);
}

// The rune lists and the first-clear pair must be arrays when they are read at all.
void requireArray(const Json::Value& v) {
    if (!v.isArray())
        throw kvException_UNREADABLE_ANSWER;
}
} // namespace

kvBattleResult* kvBattleResult::Instance() {
    static kvBattleResult instance;
    return &instance;
}

void kvBattleResult::reset() {
    valid_ = false;
    info_ = BATTLE_RESULT_INFO{};
}

bool kvBattleResult::update() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    CHAR_INFO hero;
    kvCharStatus::Instance()->getCharInfo(hero);
    const auto sArea = static_cast<short>(kvUserStatus::Instance()->currentSArea);

    kvNetworkSender* sender = kvNetworkSender::Instance();
    // Must be set before the send, which can then ask for the wave logs by kind.
    sender->setStageLogSource([](int kind) {
        return kvBattleRecoverMgr::sharedInstance()->GetStageInfoString(
            static_cast<RECOVER_BATTLE::kvStageInfo::LOG_STAGE_INFO>(kind));
    });
    // The server result is read only after a successful send. A refusal leaves the earlier record
    // in info_ and only marks it invalid.
    if (!sender->SendEndBattle(user.accountId, hero.charId, sArea) ||
        kvNetworkMgr::Instance()->getServerResult() != 1) {
        valid_ = false;
        return false;
    }

    const Json::Value& d = kvNetworkMgr::Instance()->getResponseData();
    if (!d.isArray())
        throw kvException_UNREADABLE_ANSWER;
    // A throw while parsing leaves info_ and the resume data as they were. Fields the answer does
    // not set keep their earlier value, such as firstClearReward when firstClear is not 1.
    BATTLE_RESULT_INFO r = info_;
    r.gold = toU32(at(d, 0));
    r.rank = toS16(at(d, 1));
    r.exp = toU32(at(d, 2));
    r.gainedExp = toU32(at(d, 3));
    r.rankUp = toS16(at(d, 4));
    r.rankExpMin = toU32(at(d, 5));
    r.rankExpMax = toU32(at(d, 6));
    // The record holds ten runes; more than ten are cut to the first ten.
    const std::uint32_t count = toU32(at(d, 7));
    // The cut happens before narrowing: a count of 70000 would not fit the 16-bit field, but
    // becomes 10.
    const auto kept =
        static_cast<unsigned int>(std::min<std::uint32_t>(count, BATTLE_RESULT_INFO::kMaxRunes));
    r.runeCount = static_cast<std::int16_t>(kept);
    // With a count of 0 the four lists are not looked at, so they need not be arrays. List 8 is
    // only checked for its form.
    if (count != 0) {
        for (unsigned int list = 8; list <= 11; ++list)
            requireArray(at(d, list));
        for (unsigned int i = 0; i < kept; ++i) {
            r.runeKind[i] = toS16(at(at(d, 9), i));
            r.runeCard[i] = toS16(at(at(d, 10), i));
            r.runeLevel[i] = toS16(at(at(d, 11), i));
        }
    }
    const Json::Value& first = at(d, 12);
    requireArray(first);
    r.firstClear = toS16(at(first, 0));
    if (r.firstClear == 1)
        r.firstClearReward = kvJsonText::toInt(at(first, 1));
    r.friendPoint = toS16(at(d, 13));

    info_ = r;
    valid_ = true;
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
    kvUserStatus::Instance()->continueCount() = 0;
    return true;
}

void kvBattleResult::Init() {
    valid_ = update();
}

// After a refused report the caller still gets the older record, so isValid() has to be asked too.
// If the report throws, out is not written.
void kvBattleResult::getInfo(BATTLE_RESULT_INFO& out, bool force) {
    if (!valid_ || force)
        Init();
    out = info_;
}
