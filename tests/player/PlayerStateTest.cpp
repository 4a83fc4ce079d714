/*
 * Checks the player's masked integers, stamina that regenerates with the clock, the caps on voz,
 * card slots and stamina, and the set-up of a stage. Tests fix the random seed, the clock or the
 * CONFIG rows they depend on, and do so before the player state is read, so the expected numbers
 * are exact. The stage test alone starts the game server, because it works on stage answers and
 * the files saved from them.
 */
#include "PlayerEnv.h"

#include "data/SecureType.h"
#include "data/kvException.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "framework/kvDateTime.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr std::time_t kNow = 1798333200; // 2026-12-27 10:00:00 in Tokyo

// An Account answer of the given stamina, seconds, stamp and hero level (level 1: limit 20).
Json::Value account(int stamina, int seconds, const std::string& stamp, int level = 1) {
    // Entries not set below read "0", so a test depends on just the five that are.
    Json::Value a(Json::arrayValue);
    for (int i = 0; i < 43; ++i)
        a.append("0");
    a[0] = "1001";
    a[4] = std::to_string(stamina);
    a[13] = std::to_string(seconds);
    a[19] = stamp;
    a[20] = std::to_string(level);
    return a;
}

std::string stampText(std::time_t t) {
    return kvDateTime(t).c_str();
}

} // namespace

TEST(PlayerState, KeysComeFromTheDrawAndEveryStoreReKeys) {
    PlayerEnv env;
    const struct {
        long draw;
        int key;
    } known[] = {
        {0, 0},   // "" hashes to 0: the stored word is the value itself
        {1, 47},  // "/"
        {38, 65}, // "a" is upper-cased to "A"
        {12, 65}, // "A"
        {64, static_cast<int>((46u * 16777619u) ^ 47u)}, // "./", two rounds
    };
    for (const auto& k : known)
        EXPECT_EQ(SecureTypeKeyFromDraw(k.draw), k.key) << k.draw;

    // Fetched before seeding, so that keys drawn while the object is made cannot shift the two
    // draws compared below.
    kvUserStatus* user = kvUserStatus::Instance();
    ::srand48(7);
    // Taking two draws and seeding again with the same number foretells the next two keys:
    // makeSecureKey uses the first, the store into gold the second.
    const long first = ::lrand48();
    const long second = ::lrand48();
    ::srand48(7);
    int slot = 0;
    EXPECT_EQ(makeSecureKey(slot), SecureTypeKeyFromDraw(first));
    EXPECT_EQ(slot, SecureTypeKeyFromDraw(first));
    user->gold() = 100;
    const int key = user->gold().keyWord();
    EXPECT_EQ(key, SecureTypeKeyFromDraw(second));
    user->AddGold(-30);
    EXPECT_NE(user->gold().keyWord(), key);
    EXPECT_EQ(user->gold().maskedWord() ^ user->gold().keyWord(), 70);
}

// One point is added per whole period up to the maximum, and the stamp moves by the periods used.
// 1000 seconds at 300 give 3 points, a shift of 900 and 100 seconds over. 3000 seconds hold 10
// periods, but 7 points fill the bar, so the shift is 2100 and 900 remain. A stamp ahead of the
// clock fills the bar too: -500 - 2100 = -2600. When full or without a positive period, the 77
// from the answer stays.
TEST(PlayerState, StaminaRegeneratesByWholePeriods) {
    const struct {
        const char* name;
        int stamina, max, period;
        long elapsed;
        int wantStamina;
        long wantShift;
        int wantSeconds;
    } cases[] = {
        {"three periods", 3, 10, 300, 1000, 6, 900, 100},
        {"capped", 3, 10, 300, 3000, 10, 2100, 900},
        {"under one period", 3, 10, 300, 299, 3, 0, 299},
        {"already full", 10, 10, 300, 5000, 10, 0, 77},
        {"device clock behind", 3, 10, 300, -500, 10, 2100, -2600},
        {"one second behind, one-second period", 3, 10, 1, -1, 10, 7, -8},
        {"no period", 3, 10, 0, 1000, 3, 0, 77},
        {"negative period", 3, 10, -300, 1000, 3, 0, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerEnv env;
        env.box.alterDatabase("UPDATE CONFIG SET value = '" + std::to_string(c.period) +
                              "' WHERE name = 'STAMINA_REGEN_TIME'");
        eng::Clock::useVirtual(kNow);
        kvUserStatus* user = kvUserStatus::Instance();
        const std::time_t stamp = kNow - c.elapsed;
        ASSERT_TRUE(user->processAccount(account(c.stamina, 77, stampText(stamp))));
        // Set after the answer is processed, since processing applies the limit of 20 that belongs
        // to level 1.
        user->maxStamina() = c.max;
        USER_INFO info;
        // Regeneration is applied by this call and not by processAccount, which is why the maximum
        // set just above already caps it.
        user->getUserInfo(info);
        EXPECT_EQ(info.stamina, c.wantStamina);
        EXPECT_EQ(info.maxStamina, c.max);
        EXPECT_EQ(info.staminaSeconds, c.wantSeconds);
        EXPECT_EQ(user->getStaminaTime(), stamp + c.wantShift);
    }
}

TEST(PlayerState, CapsOfVozCardSlotsAndStamina) {
    PlayerEnv env;
    env.box.alterDatabase("UPDATE CONFIG SET value = '100' WHERE name = 'MAXIMUM_ACCOUNT_CARD_SLOT';"
                          "UPDATE CONFIG SET value = '10' WHERE name = 'CARD_SLOT_ADD_VALUE'");
    kvUserStatus* user = kvUserStatus::Instance();
    const struct {
        int voz, add, want;
    } voz[] = {{99990, 5, 99995}, {99990, 20, 99999}, {99999, 1, 99999}, {10, -30, -20}, {120000, 0, 99999}};
    for (const auto& v : voz) {
        user->voz() = v.voz;
        user->AddVoz(v.add);
        EXPECT_EQ(user->voz(), v.want) << v.voz << " + " << v.add;
    }
    // The limit of 100 is tested before the step is added, so 95 and 99 gain the full 10 and end
    // above it, while 100 and 130 stay.
    const struct { int slots, want; } slots[] = {{95, 105}, {99, 109}, {100, 100}, {130, 130}};
    for (const auto& s : slots) {
        user->setCardSlot(s.slots);
        user->ExtendCardSlot();
        USER_INFO info;
        user->getUserInfo(info);
        EXPECT_EQ(info.cardSlot, s.want) << s.slots;
    }

    eng::Clock::useVirtual(kNow);
    user->maxStamina() = 20;
    user->SetStamina(25);
    EXPECT_EQ(user->getStamina(), 20);
    const std::time_t before = user->getStaminaTime();
    // The step is given in nanoseconds, here 7 seconds.
    eng::Clock::advance(7'000'000'000LL);
    user->SetStamina(12); // leaves the full state: regeneration starts now
    EXPECT_EQ(user->getStaminaTime(), kNow + 7);
    EXPECT_NE(before, user->getStaminaTime());
    eng::Clock::advance(7'000'000'000LL);
    user->SetStamina(5); // already below full: the stamp stays
    EXPECT_EQ(user->getStaminaTime(), kNow + 7);
}

TEST(PlayerState, VozWithoutAConfiguredMaximumIsNotCapped) {
    PlayerEnv env;
    env.box.alterDatabase("DELETE FROM CONFIG WHERE name = 'MAX_VOZ_POINT'");
    kvUserStatus* user = kvUserStatus::Instance();
    user->voz() = 500;
    user->AddVoz(250);
    EXPECT_EQ(user->voz(), 750);
}

TEST(PlayerState, StageSetUpResumesASavedBattleAndSavesOnlyWhatItObtained) {
    PlayerEnv env;
    env.startGameServer();
    kvUserStatus* user = kvUserStatus::Instance();
    eng::Settings* settings = eng::Settings::getInstance();
    kvStageInfoFromNetwork* stage = kvStageInfoFromNetwork::Instance();

    settings->setIntegerForKey("SaveBattleStage", 0);
    ASSERT_TRUE(user->setCurrentSAreaInfo("1001", "2001", 1101));
    EXPECT_EQ(user->currentSArea, 1101);
    const int waves = stage->getWaveCount();
    ASSERT_GT(waves, 0);

    // A saved battle: the stage argument is ignored and the record comes from its file.
    stage->reset();
    settings->setIntegerForKey("SaveBattleStage", 1101);
    ASSERT_TRUE(user->setCurrentSAreaInfo("1001", "2001", 4242));
    EXPECT_EQ(user->currentSArea, 1101);
    // The record was reset before, so an equal wave count shows that it was read back from the
    // file.
    EXPECT_EQ(stage->getWaveCount(), waves);

    // A saved stage without its file: false, and no file is made for it.
    settings->setIntegerForKey("SaveBattleStage", 4242);
    EXPECT_FALSE(user->setCurrentSAreaInfo("1001", "2001", 1101));
    // The saved stage becomes the current one even though loading it fails.
    EXPECT_EQ(user->currentSArea, 4242);
    EXPECT_FALSE(stage->loadSAreaInfo("1001", "2001", 4242));

    // A stage the server refuses (false or its result code thrown): nothing is saved.
    settings->setIntegerForKey("SaveBattleStage", 0);
    // Starts true so that a thrown result code, which skips the assignment, counts as refused.
    bool refused = true;
    try {
        refused = !user->setCurrentSAreaInfo("1001", "2001", 9999);
    } catch (const kvException&) {
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(stage->loadSAreaInfo("1001", "2001", 9999));
}
