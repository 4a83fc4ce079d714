/*
 * Tests the premium and friend point summon screens from entry to the result scene: what they
 * display, how the banners rotate, and what a press of the summon button does for a full card box,
 * a success and each kind of failure. A test logs in, sets balance and free slots, enters the
 * scene and then advances time in small steps, because a press only starts a chain of timed
 * stages. Balance and slots are set before entering so that the screen is built from them. Tables
 * drive many of the tests, usually with a fresh SummonEnv per row so that no state carries over.
 * Player data is read back through the singletons the screens use.
 */
#include "SummonEnv.h"

#include "HostAnalyticsSdk.h"
#include "cards/kvFPSummonLayer.h"
#include "cards/kvPremiumSummonLayer.h"
#include "data/USER_INFO.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

kvPremiumSummonLayer* premium(SummonEnv& s) {
    return s.harness.findFirst<kvPremiumSummonLayer>();
}

kvFPSummonLayer* fpSummon(SummonEnv& s) {
    return s.harness.findFirst<kvFPSummonLayer>();
}

// Enters the scene and runs one frame, so that the state timelines are still running. The game
// enters with a fade, whose end gives touches back; here they come back at once.
void enter(SummonEnv& s, int scene) {
    // The scene is entered without the usual fade, so touch dispatching is switched on by hand
    // afterwards. The single step comes last and counts as 1/60 s of the screen's time, which the
    // banner test takes into account.
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, false, 0, true);
    eng::Director::instance()->getTouchDispatcher()->setDispatchEvents(true);
    s.harness.step();
}

// Gives "none" for a missing layer, a missing animation manager or no running timeline. The
// callers compare with EXPECT_STREQ, and a failure then prints a readable word and not a null
// pointer.
const char* running(kvCCBLayer* layer) {
    const char* name = layer && layer->getAnimationManager()
                           ? layer->getAnimationManager()->getRunningSequenceName()
                           : nullptr;
    return name ? name : "none";
}

// Returns a copy, so a value taken before a summon stays as it was and can be compared with a
// later call.
USER_INFO user() {
    USER_INFO u;
    kvUserStatus::Instance()->getUserInfo(u);
    return u;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // Each search starts one character after the last match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The banner a sprite shows: the number in its texture's file name.
std::string banner(eng::Sprite* sprite) {
    if (!sprite || !sprite->getTexture())
        return "none";
    const std::string& key = sprite->getTexture()->getKey();
    const size_t at = key.rfind("PG_Banner_");
    // "PG_Banner_" has ten characters, so the two after it are the number: a key ending in
    // PG_Banner_03 and its extension gives "03". A texture with another name returns its whole
    // key, which makes a failed comparison easy to read.
    return at == std::string::npos ? key : key.substr(at + 10, 2);
}

// The banner in full view, or "fading" while both are partly shown.
std::string shown(kvPremiumSummonLayer* layer) {
    eng::Sprite* a = layer->getBannerA();
    eng::Sprite* b = layer->getBannerB();
    // The two sprites take turns, so either may be the one in front. Only the exact pair 255 and 0
    // counts as settled. Both banners must exist, since neither pointer is tested here.
    if (a->getOpacity() == 255 && b->getOpacity() == 0)
        return banner(a);
    if (b->getOpacity() == 255 && a->getOpacity() == 0)
        return banner(b);
    return "fading";
}

// A menu put into the running scene's main menu bar, to see the summon switch it off.
eng::Menu* addBarMenu() {
    auto* scene = dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene());
    // The bar is fetched as a layer and used as a plain node, to which a child can be added.
    // Without a running kvCCBIScene or without the bar the result is null, and the callers assert
    // on that before using the menu.
    auto* bar = scene ? dynamic_cast<eng::Node*>(scene->getCCBILayer("COM_MAIN_MENU.ccbi", 0)) : nullptr;
    if (!bar)
        return nullptr;
    eng::Menu* menu = eng::Menu::create();
    bar->addChild(menu);
    return menu;
}

} // namespace

TEST(PremiumSummon, CountsPriceAndState) {
    // The possible count is the whole number of prices that fit into the balance: 23 Voz at 5
    // gives 4, with 3 left over, and 4 Voz gives none, so the buy timeline runs with an empty
    // state text. A price of 0 must not be divided by and also ends in the buy timeline, even with
    // 100 Voz.
    const struct {
        const char* price; // null: the fixture's 5
        int voz;
        const char* timeline;
        const char* state;
    } rows[] = {
        {nullptr, 5, "ANI_SUMMON_SSP", "Now: 1 possible"},
        {nullptr, 4, "ANI_BUYRUA_SSP", ""},
        {nullptr, 23, "ANI_SUMMON_SSP", "Now: 4 possible"},
        {"0", 100, "ANI_BUYRUA_SSP", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.voz);
        SummonEnv s;
        // The price is changed in the database before the login and before the screen is built, so
        // both see the new value.
        if (r.price)
            s.env.box.alterDatabase(std::string("UPDATE CONFIG SET value = '") + r.price +
                                    "' WHERE name = 'PSUMMON_NEEDRUA'");
        s.login();
        s.setBalance(r.voz, 0);
        enter(s, SCENE_PREMIUM_SUMMON);
        kvPremiumSummonLayer* layer = premium(s);
        ASSERT_NE(layer, nullptr);
        // This works because enter() ran just one frame, so the timeline chosen at loading has not
        // ended yet.
        EXPECT_STREQ(running(layer), r.timeline);
        EXPECT_EQ(layer->getStateLabel()->getString(), r.state);
        EXPECT_EQ(layer->getVozLabel()->getString(), std::to_string(r.voz) + " Voz");
        EXPECT_EQ(layer->getPriceLabel()->getString(), std::string(r.price ? r.price : "5") + " Voz");
        EXPECT_EQ(layer->getCardCountLabel()->getString(), std::to_string(s.ownedCards()));
        EXPECT_EQ(layer->getCardSlotLabel()->getString(), "50");
    }
}

TEST(SummonScreens, BackAndBuyButtons) {
    const struct {
        int scene;
        // The lambdas capture nothing, so they fit a plain function pointer. They look the layer
        // up when called, because it does not exist until the scene has been entered.
        void (*press)(SummonEnv&);
        int target;
    } rows[] = {
        {SCENE_PREMIUM_SUMMON, [](SummonEnv& s) { premium(s)->pressedBackBtn(nullptr); }, SCENE_SUMMON_MAIN},
        {SCENE_PREMIUM_SUMMON, [](SummonEnv& s) { premium(s)->pressedBuyVozBtn(nullptr); }, SCENE_ITEM_SHOP},
        {SCENE_FP_SUMMON, [](SummonEnv& s) { fpSummon(s)->pressedBackBtn(nullptr); }, SCENE_SUMMON_MAIN},
    };
    // One environment serves all rows, as every row enters its own scene first and does not depend
    // on where the last one ended.
    SummonEnv s;
    s.login();
    for (const auto& r : rows) {
        enter(s, r.scene);
        r.press(s);
        s.harness.advance(0.4);
        EXPECT_EQ(s.scene(), r.target);
    }
}

TEST(PremiumSummon, BannersRotateThroughAllNine) {
    SummonEnv s;
    s.login();
    s.writeBanners();
    enter(s, SCENE_PREMIUM_SUMMON);
    kvPremiumSummonLayer* layer = premium(s);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getBannerA(), nullptr);
    ASSERT_NE(layer->getBannerB(), nullptr);
    EXPECT_EQ(layer->getBannerA()->getContentSize().width, 560);
    EXPECT_EQ(banner(layer->getBannerB()), "02");
    // Screen time starts at one frame, the one enter() has already run. at() takes times since
    // loading and advances by the difference, so the numbers below can be read directly against
    // the banner timetable.
    double t = 1.0 / 60;
    auto at = [&](double when) {
        s.harness.advance(when - t);
        t = when;
    };
    at(4.9);
    EXPECT_EQ(shown(layer), "01");
    at(5.2);
    EXPECT_EQ(shown(layer), "fading") << "the first change starts 5 s after loading";
    // Change k ends at 5.5 k s and shows banner k + 1, wrapping from 09 to 01.
    for (int k = 1; k <= 10; ++k) {
        // One cycle is 5 s of rest and 0.5 s of fading. Each banner is checked 0.1 s after its
        // fade ends and 0.1 s before the next begins, so for k = 1 at 5.6 s and 10.4 s, which
        // catches a change that comes early or late.
        at(5.5 * k + 0.1);
        char expected[8];
        // The remainder makes the wrap: k = 8 gives 9, k = 9 gives 0 + 1 = 1, and k = 10 gives 2.
        // Ten changes are run so that the step past the wrap is covered as well.
        std::snprintf(expected, sizeof expected, "%02d", k % 9 + 1);
        EXPECT_EQ(shown(layer), expected) << "change " << k;
        at(5.5 * k + 5.0 - 0.1);
        EXPECT_EQ(shown(layer), expected) << "before change " << k + 1;
    }
}

// Each change reads its file again: a banner replaced since shows its new picture, and one that
// went missing leaves the sprite's picture as it was.
TEST(PremiumSummon, BannerFilesAreReadAgain) {
    SummonEnv s;
    s.login();
    s.writeBanners();
    enter(s, SCENE_PREMIUM_SUMMON);
    kvPremiumSummonLayer* layer = premium(s);
    ASSERT_NE(layer, nullptr);
    // getBannerPath counts from 0, so index 2 is banner 03 and index 0 is banner 01. Both files
    // change after the screen has loaded its first two banners.
    std::filesystem::remove(layer->getBannerPath(2));
    testimages::writePng(layer->getBannerPath(0), 600, 210);
    // The second change ends at 11.0 s. The first brought the sprite with 02 forward; the second
    // brings back the one that held 01, and with no file for 03 it still has that picture.
    s.harness.advance(11.1);
    EXPECT_EQ(shown(layer), "01") << "banner 03 is missing: the sprite keeps banner 01";
    // Change 9 ends at 49.5 s and shows banner 01 again, read from the new file.
    s.harness.advance(49.6 - 11.1);
    eng::Sprite* a = layer->getBannerA();
    eng::Sprite* b = layer->getBannerB();
    // Which sprite is in front depends on how many changes have passed, so it is chosen by its
    // opacity.
    eng::Sprite* front = a->getOpacity() == 255 ? a : b;
    EXPECT_EQ(banner(front), "01");
    ASSERT_NE(front->getTexture(), nullptr);
    // The width of 600 pixels proves that the new file was read and not an older texture under the
    // same name. The sprite itself stays 560 wide, so a picture of another size does not spill out
    // of its frame.
    EXPECT_EQ(front->getTexture()->getPixelsWide(), 600);
    EXPECT_EQ(front->getContentSize().width, 560) << "the frame's size";
}

TEST(PremiumSummon, MissingBannerFilesShowNone) {
    // With no file neither sprite is made, and with one file only the first is. Both cases must be
    // handled by the timer, which needs two sprites to fade between.
    for (int files : {0, 1}) {
        SummonEnv s;
        s.login();
        s.writeBanners(files);
        enter(s, SCENE_PREMIUM_SUMMON);
        kvPremiumSummonLayer* layer = premium(s);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getBannerA() != nullptr, files == 1);
        EXPECT_EQ(layer->getBannerB(), nullptr);
        // Twelve seconds take in the first two change times, at 5.5 s and 11 s, so a fade without
        // a partner would show up here.
        s.harness.advance(12);
        if (layer->getBannerA()) {
            EXPECT_EQ(layer->getBannerA()->getOpacity(), 255) << "nothing fades without its pair";
        }
    }
}

// The card box test 0.1 s after the press: one slot free sends the summon, none opens popup 5.
TEST(PremiumSummon, CardBoxDecidesTheRequest) {
    // free is the number of open slots and also the number of requests expected in the log: 1 slot
    // sends one, 0 slots send none.
    for (int free : {1, 0}) {
        SCOPED_TRACE(free);
        SummonEnv s;
        s.login();
        s.writeBanners();
        s.setSlotsToCards(free);
        enter(s, SCENE_PREMIUM_SUMMON);
        kvPremiumSummonLayer* layer = premium(s);
        eng::MenuItem* button = s.button("BTN_PSUMMON_SSP");
        ASSERT_NE(button, nullptr);
        layer->pressedSummonBtn(button);
        // The button goes off and the banners go away during the press itself, before the delayed
        // card box test has decided anything. With a full box the button stays off after the popup
        // too, which differs from the friend point screen.
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(layer->getBannerA(), nullptr);
        EXPECT_EQ(s.harness.findByLayoutName("GROUP_WEB1"), nullptr) << "the banners and their frames go";
        s.harness.advance(0.5);
        EXPECT_EQ(count(s.serverLog(), "/card/premiumsummon.php"), free);
        EXPECT_EQ(s.cardBoxPopup(), free == 0);
        if (free == 0) {
            EXPECT_FALSE(button->isEnabled());
        }
        // A banner timer that fires after the summon began finds nothing to do.
        s.harness.advance(6);
    }
}

// A summon the server accepts: the body, the rune of the answer's data index (not of the card
// the handle names), the menu bar off, the analytics call, and the result scene without a fade.
TEST(PremiumSummon, SuccessShowsTheRuneAndLeadsToTheResult) {
    for (bool withCharacter : {true, false}) {
        SummonEnv s;
        // Handle 103 is an owned Forest Sage (rank 3); data index 4 is a Night Owl (rank 2).
        s.login({{"/card/premiumsummon.php",
                  R"({"ServerResult": "1", "ResponseData": ["103", "4", "2", "95"]})"}});
        // Overwritten after the login, which needs a real character. The request must then carry
        // CharacterID=0 and still succeed.
        if (!withCharacter)
            eng::Settings::getInstance()->setStringForKey("CharID", "0");
        s.setSlotsToCards(1);
        // Installed before the summon, so that the event sent on success is recorded.
        host::HostAnalyticsSdk::instance().install();
        enter(s, SCENE_PREMIUM_SUMMON);
        eng::Menu* barMenu = addBarMenu();
        ASSERT_NE(barMenu, nullptr);
        const int vozBefore = user().voz;
        kvPremiumSummonLayer* layer = premium(s);
        layer->pressedSummonBtn(s.button("BTN_PSUMMON_SSP"));
        // Long enough for the box test at 0.1 s and for the answer, but short of the scene change,
        // so the rune and the result timeline can still be examined.
        s.harness.advance(0.25);
        EXPECT_NE(s.serverLog().find(std::string("/card/premiumsummon.php AccountID=1001 CharacterID=") +
                                     (withCharacter ? "2001" : "0")),
                  std::string::npos)
            << s.serverLog();
        eng::Sprite* rune = layer->getRune();
        ASSERT_NE(rune, nullptr);
        EXPECT_TRUE(rune->isVisible());
        eng::SpriteFrame* rank2 = eng::SpriteFrameCache::getInstance()->spriteFrameByName("rune_2.png");
        ASSERT_NE(rank2, nullptr);
        // Compares the displayed frame with the cached one for rank 2. Frames can share a texture,
        // so the texture alone would not tell the ranks apart.
        EXPECT_TRUE(rune->isFrameDisplayed(rank2));
        EXPECT_FALSE(barMenu->isEnabled());
        EXPECT_STREQ(running(layer), "ANI_SUMMON_RESULT");
        const auto& events = host::HostAnalyticsSdk::instance().events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "gacha");
        // The first parameter is the data index of the summoned card as text, and the amount of 5
        // below is the price in Voz. The last event is checked, since others may have been
        // recorded before it.
        EXPECT_EQ(events.back().p1, "4");
        EXPECT_EQ(events.back().p2, "Pri_gacha");
        EXPECT_EQ(events.back().values,
                  (std::vector<host::HostAnalyticsSdk::ValuePair>{{"amount", 5}, {"acquirement_number", 1}}));
        EXPECT_EQ(user().voz, vozBefore) << "the result screen brings the new balance";
        s.harness.advance(1.5);
        EXPECT_EQ(s.scene(), SCENE_SUMMON_RESULT);
        // During a fade the running scene would be a transition and the cast would give null. A
        // direct kvCCBIScene shows that the change was immediate.
        EXPECT_NE(dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene()), nullptr)
            << "no fade";
    }
}

// Both summon screens go through one road; what differs is in the table.
struct SummonScreen {
    const char* name;
    int scene;
    // The server path has two uses: it is the key under which a canned answer is stored, and the
    // text to look for in the server's log.
    const char* path;
    const char* button;
    // Takes the button as the sender, because the handler switches that very item off and a
    // failure may switch it on again.
    void (*press)(SummonEnv&, eng::MenuItem*);
};

const SummonScreen kScreens[] = {
    {"premium", SCENE_PREMIUM_SUMMON, "/card/premiumsummon.php", "BTN_PSUMMON_SSP",
     [](SummonEnv& s, eng::MenuItem* b) { premium(s)->pressedSummonBtn(b); }},
    {"friend points", SCENE_FP_SUMMON, "/card/collabopoint_summon.php", "BTN_FSUMMON_SSFP",
     [](SummonEnv& s, eng::MenuItem* b) { fpSummon(s)->pressedSummonBtn(b); }},
};

// Every refusal ends in its popup with nothing stored: the owned cards, the Voz and the friend
// points stay as they were.
TEST(SummonFailures, EachCodeTakesItsRoadAndLosesNothing) {
    // Code 3 is the one row that ends without a popup and with the button back on. Four rows
    // report success but carry unusable data: too few elements, a list or an empty text as the
    // level, and a word as the data index. These must be refused before anything is stored, and
    // are treated as a lost connection.
    const struct {
        const char* answer; // null: the server is gone (transport failure)
        const char* popup;  // "" none, "box" popup 5
        bool enabled;
    } rows[] = {
        {R"({"ServerResult": "15", "ResponseData": ""})", "box", false},
        {R"({"ServerResult": "3", "ResponseData": ""})", "", true},
        {R"({"ServerResult": "2", "ResponseData": ""})", "The connection was lost. Please start again.",
         false},
        {R"({"ServerResult": "1", "ResponseData": ["120"]})", "The connection was lost. Please start again.",
         false},
        {R"({"ServerResult": "1", "ResponseData": ["120", "4", ["x"], "95"]})",
         "The connection was lost. Please start again.", false},
        {R"({"ServerResult": "1", "ResponseData": ["120", "Owl", "1", "95"]})",
         "The connection was lost. Please start again.", false},
        {R"({"ServerResult": "1", "ResponseData": ["120", "4", "", "95"]})",
         "The connection was lost. Please start again.", false},
        {nullptr, "The request failed. Try again?", false},
    };
    for (const SummonScreen& screen : kScreens)
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(screen.name) + ": " + (r.answer ? r.answer : "no server"));
            SummonEnv s;
            std::map<std::string, std::string> answers;
            if (r.answer)
                answers[screen.path] = r.answer;
            s.login(answers);
            // One free slot lets the press pass the card box test on the client. The "box" row
            // therefore gets its popup from the server's answer and not from that test.
            s.setSlotsToCards(1);
            const USER_INFO before = user();
            const std::vector<int> handles = kvUserCardMgr::Instance()->getCardHandles();
            enter(s, screen.scene);
            s.harness.advance(0.2);
            // The server goes away only now, because the login and the loading of the screen still
            // need it.
            if (!r.answer)
                s.env.server.reset();
            eng::MenuItem* button = s.button(screen.button);
            ASSERT_NE(button, nullptr);
            screen.press(s, button);
            s.harness.advance(0.4);
            // "box" is tested first, since it is a marker and not a popup text. After that a
            // non-empty string is compared as text, and an empty one means that no popup may be
            // open.
            if (std::string(r.popup) == "box")
                EXPECT_TRUE(s.cardBoxPopup());
            else if (*r.popup)
                EXPECT_EQ(s.popupContents(), r.popup);
            else
                EXPECT_FALSE(s_IsPopup());
            EXPECT_EQ(button->isEnabled(), r.enabled);
            // Compared with the copies taken before the press, so a cost deducted early and not
            // given back would be noticed.
            EXPECT_EQ(user().voz, before.voz);
            EXPECT_EQ(user().friendPoint, before.friendPoint);
            EXPECT_EQ(kvUserCardMgr::Instance()->getCardHandles(), handles);
            EXPECT_EQ(s.scene(), screen.scene) << "no summon is played";
        }
}

// After a transport failure: yes sends again, no gives the button back, and a second press starts
// the whole summon anew.
TEST(SummonFailures, RetryAfterATransportFailure) {
    for (const SummonScreen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        SummonEnv s;
        s.login();
        s.setSlotsToCards(1);
        enter(s, screen.scene);
        s.harness.advance(0.2);
        // The server stays down from here on, so each attempt below fails in the same way and the
        // popup shows that an attempt was made.
        s.env.server.reset();
        eng::MenuItem* button = s.button(screen.button);
        screen.press(s, button);
        s.harness.advance(0.4);
        ASSERT_EQ(s.popupContents(), "The request failed. Try again?");
        s.answerPopup(true);
        // A retry is still the same summon, so the button must stay off until the player gives up.
        EXPECT_FALSE(button->isEnabled());
        s.harness.advance(0.3);
        ASSERT_EQ(s.popupContents(), "The request failed. Try again?") << "sent again and failed again";
        s.answerPopup(false);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(s_IsPopup());
        // Pressing again after declining must go through the whole chain once more. The popup's
        // return shows that the first attempt left nothing behind that blocks a new one.
        screen.press(s, button);
        s.harness.advance(0.4);
        EXPECT_EQ(s.popupContents(), "The request failed. Try again?");
    }
}

TEST(SummonFailures, RestartGoesToTheTitle) {
    SummonEnv s;
    s.login({{"/card/premiumsummon.php", R"({"ServerResult": "7", "ResponseData": ""})"}});
    s.setSlotsToCards(1);
    enter(s, SCENE_PREMIUM_SUMMON);
    premium(s)->pressedSummonBtn(s.button("BTN_PSUMMON_SSP"));
    s.harness.advance(0.4);
    // The title is reached through the popup: the press alone opens it, and the scene changes
    // after it has been answered.
    s.answerPopup(true);
    s.harness.advance(0.1);
    EXPECT_EQ(s.scene(), SCENE_TITLE);
}

TEST(FPSummon, PointsComeOffOnlyOnSuccessAndNeverBelowZero) {
    // At a price of 200, 200 points allow one summon, 150 none, and 450 two with 50 left over.
    const struct {
        int points;
        const char* timeline;
        const char* state;
    } rows[] = {{200, "ANI_SUMMON_SSFP", "Now: 1 possible"},
                {150, "ANI_NOSUMMON_SSFP", ""},
                {450, "ANI_SUMMON_SSFP", "Now: 2 possible"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.points);
        SummonEnv s;
        s.login();
        // The current Voz are passed back in, so only the friend points change.
        s.setBalance(user().voz, r.points);
        s.setSlotsToCards(1);
        host::HostAnalyticsSdk::instance().install();
        enter(s, SCENE_FP_SUMMON);
        kvFPSummonLayer* layer = fpSummon(s);
        ASSERT_NE(layer, nullptr);
        eng::Menu* barMenu = addBarMenu();
        ASSERT_NE(barMenu, nullptr);
        EXPECT_STREQ(running(layer), r.timeline);
        EXPECT_EQ(layer->getStateLabel()->getString(), r.state);
        EXPECT_EQ(layer->getPointsLabel()->getString(), std::to_string(r.points) + " points");
        EXPECT_EQ(layer->getPriceLabel()->getString(), "200 points");
        // The server holds 300 points and accepts whatever the screen shows.
        layer->pressedSummonBtn(s.button("BTN_FSUMMON_SSFP"));
        // The request goes a step later, behind the overlay, with the button off.
        EXPECT_TRUE(isProgressShown());
        EXPECT_FALSE(s.button("BTN_FSUMMON_SSFP")->isEnabled());
        // Nothing may be in the log directly after the press. The overlay has to be drawn before
        // the request goes out, so the request waits for a later frame.
        EXPECT_EQ(s.serverLog().find("/card/collabopoint_summon.php"), std::string::npos);
        s.harness.advance(0.15);
        EXPECT_FALSE(isProgressShown());
        // The points left are 0, 0 and 250 for the three rows. With 150 the subtraction would give
        // -50, so this row shows the lower limit at work; it can get this far because the press is
        // not held back by the displayed balance.
        EXPECT_EQ(user().friendPoint, std::max(0, r.points - 200));
        EXPECT_STREQ(running(layer), "ANI_SUMMON_RESULT");
        EXPECT_EQ(host::HostAnalyticsSdk::instance().events().back().p2, "Fri_gacha");
        EXPECT_TRUE(layer->getRune()->isVisible());
        EXPECT_FALSE(barMenu->isEnabled());
        // The result timeline has to play to its end before the scene changes, which takes longer
        // than the steps above.
        s.harness.advance(1.6);
        EXPECT_EQ(s.scene(), SCENE_FP_SUMMON_RESULT);
    }
}

TEST(FPSummon, FullBoxKeepsTheButton) {
    SummonEnv s;
    s.login();
    // No free slot, so the press must stop at the client's own test: the popup opens, no request
    // is logged and the points stay at the fixture's 300.
    s.setSlotsToCards(0);
    enter(s, SCENE_FP_SUMMON);
    eng::MenuItem* button = s.button("BTN_FSUMMON_SSFP");
    fpSummon(s)->pressedSummonBtn(button);
    s.harness.advance(0.3);
    EXPECT_TRUE(s.cardBoxPopup());
    // Here the button is usable again once the popup is up, whereas the premium screen leaves its
    // button off in the same case.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(s.serverLog().find("/card/collabopoint_summon.php"), std::string::npos);
    EXPECT_EQ(user().friendPoint, 300);
}
