/*
 * Drives the item shop and the battle shop popup through their own button handlers and compares
 * labels, popups, the player's values and the requests sent. Each test signs in first, enters the
 * shop by a scene change and then moves the harness's time on, since requests, timers and delayed
 * calls run only as time passes. Player, store and popup state sits in singletons, so tests set it
 * directly, often before entering, because the screen reads much of it while it is built. Two
 * subclasses replace server answers to reach the refused and the unreadable cases.
 */
#include "HostTessel.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "shop/kvBattleVozBtn.h"
#include "shop/kvIapMgr.h"
#include "shop/kvItemShopLayer.h"
#include "shop/kvItemShopScene.h"
#include "shop/kvVozBtn.h"
#include "shop/kvVozSellLayer.h"
#include "shop/kvVozSellPopupLayer.h"
#include "support/ScreenEnv.h"

#include "eng/base/Bool.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/time/Clock.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string decode64(std::string text) {
    // The links carry "-" in the place of "+"; the other characters are those of the alphabet
    // below.
    for (char& c : text)
        if (c == '-')
            c = '+';
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=')
            break;
        const size_t d = alphabet.find(c);
        // The returned text holds none of the JSON members the tests look for, so a stray
        // character makes their checks fail.
        if (d == std::string::npos)
            return "(bad)";
        // Old bits are not cleared from v. They move up and may fall off the unsigned value, which
        // does no harm: at most the lowest 12 bits are still needed.
        v = (v << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The shift drops the bits that belong to the next byte, and the mask drops those of
            // bytes already written.
            out += static_cast<char>((v >> bits) & 0xff);
        }
    }
    return out;
}

// A player on the real local time (the stand-in server checks the clock), signed in.
class ItemShop : public ::testing::Test, public ScreenEnv {
protected:
    // answers() is called here and not in a constructor, so the override of a subclass takes
    // effect. The answers have to be in place before the sign-in, which already talks to the
    // server.
    void SetUp() override {
        startFirstScene();
        signIn(fixturesWith(answers()));
    }
    // The popup manager is a singleton and outlives the test's screens, so popups still open are
    // removed here.
    void TearDown() override { kvPopUpMgr::instance()->cleanupPopup(); }
    // Maps a request path to the raw answer body. A subclass overrides it to change single
    // answers; the base changes none.
    virtual std::map<std::string, std::string> answers() const { return {}; }

    // Opens the shop on the Voz tab, or on the card-slot tab when the scene is given an argument.
    void enterShop(bool withArgument = false) {
        kvSceneChangeMgr::instance()->changeScene(
            SCENE_ITEM_SHOP, withArgument ? eng::Bool::create(true) : nullptr, true, 0.2f, true);
        // 0.6 s leaves ample time for the 0.2 s fade, after which the shop is the running scene.
        harness.advance(0.6);
        // A fatal assertion ends only this helper, not the calling test, which would then go on
        // without a shop.
        ASSERT_NE(shop(), nullptr);
    }
    // Looks the layer up anew on each call and gives null while another scene is running, so no
    // pointer is kept across a scene change.
    kvItemShopLayer* shop() {
        auto* scene = dynamic_cast<kvItemShopScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getLayer() : nullptr;
    }
    // Keeps the list's order and leaves out nodes of another class. Asking for kvVozBtn also finds
    // the battle rows, which derive from it. The pointers are good only until the list is rebuilt.
    template <class Row> static std::vector<Row*> rowsOf(kvTableView* list) {
        std::vector<Row*> out;
        for (eng::Node* n : list->getRows())
            if (auto* row = dynamic_cast<Row*>(n))
                out.push_back(row);
        return out;
    }
    static std::vector<std::string> names(kvTableView* list) {
        std::vector<std::string> out;
        for (kvVozBtn* r : rowsOf<kvVozBtn>(list))
            out.push_back(r->getNameLabel()->getString());
        return out;
    }
    kvCommonPopupLayer* popup() { return kvPopUpMgr::instance()->getCurrentPopup(); }
    static std::string title() { return popupTitle("(none)"); }
    static std::string contents() { return popupContents("(none)"); }
    // Returns a copy, so a value taken before a request can be compared with the state after it.
    USER_INFO user() {
        USER_INFO info;
        kvUserStatus::Instance()->getUserInfo(info);
        return info;
    }
    std::string timeline() {
        // The name is null when no sequence runs, and a std::string must not be built from null.
        const char* name = shop()->getAnimationManager()->getRunningSequenceName();
        return name ? name : "";
    }
    // The two paid requests: the stamina refill and the card-slot extension, by their buttons.
    struct PaidRoad {
        eng::MenuItem* button;
        void (kvItemShopLayer::*press)(eng::Ref*);
    };
    // Reads the buttons from the shop on the screen, so the shop must be open when this is called.
    std::vector<PaidRoad> paidRoads() {
        return {{shop()->getStaminaBuyButton(), &kvItemShopLayer::pressedChargeStaminaBtn},
                {shop()->getSlotBuyButton(), &kvItemShopLayer::pressedExtendSlotBtn}};
    }

    // The service is one shared object: tests change its config or script its next outcomes, and
    // then read back the requests it received.
    host::HostTessel& tessel = host::HostTessel::instance();
};

} // namespace

TEST_F(ItemShop, EntryChoosesTheTabAndBindsTheButtons) {
    enterShop(true);
    EXPECT_EQ(kvItemShopLayer::getTabType(), ITEM_TAB_CARDSLOT);
    EXPECT_EQ(timeline(), "ANI_CARDSLOT");
    // The button of the open tab is off and the other two are on, so the open tab cannot be chosen
    // again.
    EXPECT_FALSE(shop()->getSlotTabButton()->isEnabled());
    EXPECT_TRUE(shop()->getVozTabButton()->isEnabled());
    EXPECT_TRUE(shop()->getStaminaTabButton()->isEnabled());
    EXPECT_EQ(shop()->getSlotCountLabel()->getString(), "Card slots 19/50");
    EXPECT_EQ(shop()->getStaminaPriceLabel()->getString(), "Costs 5 Voz");
    EXPECT_EQ(shop()->getSlotPriceLabel()->getString(), "Costs 5 Voz");
    // The fixture account's stamina is full: off at binding.
    EXPECT_FALSE(shop()->getStaminaBuyButton()->isEnabled());
    EXPECT_TRUE(shop()->getSlotBuyButton()->isEnabled());

    shop()->pressedStaminaTabBtn(nullptr);
    EXPECT_EQ(timeline(), "ANI_STAMINA");
    EXPECT_FALSE(shop()->getStaminaTabButton()->isEnabled());
    EXPECT_TRUE(shop()->getSlotTabButton()->isEnabled());

    // The tab type is static and can be read with no shop open. Leaving the shop must reset it, or
    // the next entry without an argument would not start on the Voz tab.
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, true);
    harness.advance(0.6);
    EXPECT_EQ(kvItemShopLayer::getTabType(), ITEM_TAB_VOZ); // back to 0 with the layer
    enterShop();
    EXPECT_EQ(timeline(), "ANI_VOZ");
    EXPECT_FALSE(shop()->getVozTabButton()->isEnabled());
}

TEST_F(ItemShop, SlotButtonOffAtTheLimitAndStaminaTimerNeverEnables) {
    // 200 is the slot limit. It is set before entering because the button's state is decided when
    // the layer binds its buttons.
    kvUserStatus::Instance()->setCardSlot(200);
    enterShop();
    EXPECT_FALSE(shop()->getSlotBuyButton()->isEnabled());
    // Binding has already turned the button off, so it is switched on by hand to show that the
    // timer turns it off too.
    shop()->getStaminaBuyButton()->setEnabled(true);
    harness.advance(1.1);
    EXPECT_FALSE(shop()->getStaminaBuyButton()->isEnabled()); // full stamina: the timer turns it off
    // With stamina at 1 a refill would be possible, yet the timer leaves the button as it is.
    kvUserStatus::Instance()->SetStamina(1);
    harness.advance(2.1);
    EXPECT_FALSE(shop()->getStaminaBuyButton()->isEnabled()); // and never on again
}

TEST_F(ItemShop, BothListsShowTheTableOrder) {
    enterShop();
    const std::vector<std::string> shopNames = names(shop()->getVozList());
    ASSERT_FALSE(shopNames.empty());
    // The popup is added on top of the shop, so both lists exist at the same time and can be
    // compared row by row.
    auto* popupLayer = addLayerFromCCBIReader<kvBattleShopPopupLayer>(
        "POPUP_BATTLE_SHOP.ccbi", shop(), "POPUP_BATTLE_SHOP_LAYER", true, nullptr, true, nullptr);
    ASSERT_NE(popupLayer, nullptr);
    EXPECT_EQ(names(popupLayer->getList()), shopNames);
    kvIapMgr* iap = kvIapMgr::Instance();
    // The loop below indexes the rows by the table's count, so a different size has to stop the
    // test here.
    ASSERT_EQ(static_cast<int>(shopNames.size()), iap->getItemSizeForTableView());
    auto shopRows = rowsOf<kvVozBtn>(shop()->getVozList());
    auto battleRows = rowsOf<kvVozBtn>(popupLayer->getList());
    for (int i = 0; i < iap->getItemSizeForTableView(); ++i) {
        // A row holds the pack's idx, not its place in the list; the two differ as soon as the
        // table is sorted.
        EXPECT_EQ(shopRows[i]->getItemIndex(), iap->getItemAtForTableView(i)->idx) << i;
        EXPECT_EQ(battleRows[i]->getItemIndex(), iap->getItemAtForTableView(i)->idx) << i;
        EXPECT_EQ(shopRows[i]->getPriceLabel()->getString(), iap->getItemAtForTableView(i)->price_text) << i;
    }
    // The battle list makes rows of its own class, although the shared base class is enough for
    // the checks above.
    EXPECT_NE(dynamic_cast<kvBattleVozBtn*>(battleRows.front()), nullptr);
}

TEST_F(ItemShop, NameFormsMarksAndNotes) {
    kvIapMgr* iap = kvIapMgr::Instance();
    // Builds one pack as the store list delivers it, with the numbers as strings too. The codes
    // are made from idx so that no two packs share one.
    auto pack = [](int idx, const char* voz, const char* bonus, int type, const char* name = "Pack") {
        Json::Value v;
        v["idx"] = std::to_string(idx);
        v["name"] = name;
        v["voz"] = voz;
        v["bonus_voz"] = bonus;
        v["aos_value"] = "120";
        v["aos_code"] = "code_" + std::to_string(idx);
        v["aos_zelt_id"] = "zelt_" + std::to_string(idx);
        v["product_type"] = std::to_string(type);
        v["service_type"] = "1";
        return v;
    };
    // The packs are added in idx order with their types mixed, so the expected order can come only
    // from the table's sorting.
    Json::Value list(Json::arrayValue);
    list.append(pack(1, "100", "0", 1));
    list.append(pack(2, "100", "20", 1));
    list.append(pack(3, "100", "-5", 1));
    list.append(pack(4, "60", "10", 2));
    list.append(pack(5, "30", "10", 4, "Monthly Pass"));
    list.append(pack(6, "200", "0", 3));
    // A recorded first purchase takes its pack off the list, so the purchase records and the VIP
    // state are emptied before the packs are loaded.
    iap->setFirstPurchaseCodes("");
    iap->setPurchasedCodes("");
    iap->setVipInfo({});
    ASSERT_TRUE(iap->LoadStoreItem(list));
    enterShop();
    // The expected order is idx 5, 4, 6, 1, 2, 3. Only the VIP pack shows its own name; the others
    // are named by their amount. For a normal pack a bonus of 20 adds "+ 20 Voz", 0 adds nothing,
    // and -5 is still written, as the bonus is left out only at zero. The first-purchase pack's
    // bonus of 10 does not appear.
    struct Row {
        const char* name;
        const char* note;
        int mark; // the product type whose mark shows, 0 for none
    };
    // VIP, first purchase, one-time, then the normal packs.
    const Row want[] = {{"Monthly Pass", "Daily Voz for 30 days", 4},
                        {"Voz 60 Voz (first purchase)", "Only for your first purchase", 2},
                        {"Voz 200 Voz", "", 3},
                        {"Voz 100 Voz", "", 0},
                        {"Voz 100 Voz + 20 Voz", "", 0},
                        {"Voz 100 Voz + -5 Voz", "", 0}};
    auto rows = rowsOf<kvVozBtn>(shop()->getVozList());
    ASSERT_EQ(rows.size(), std::size(want));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getNameLabel()->getString(), want[i].name) << i;
        EXPECT_EQ(rows[i]->getNoteLabel()->getString(), want[i].note) << i;
        // All three marks are checked on each row: at most one may show, and a normal pack, of
        // type 1, shows none.
        for (int type : {2, 3, 4})
            EXPECT_EQ(rows[i]->getMark(type)->isVisible(), type == want[i].mark) << i << " type " << type;
    }
    // A row filled again with another pack takes that pack's mark and note only.
    rows[0]->setItemData("x", "y", 4);
    // The 4 given to setItemData is a pack's idx, while getMark takes a product type. Pack 4 has
    // type 2, so the mark of type 4 must go and that of type 2 appear.
    EXPECT_FALSE(rows[0]->getMark(4)->isVisible());
    EXPECT_TRUE(rows[0]->getMark(2)->isVisible());
    EXPECT_EQ(rows[0]->getNoteLabel()->getString(), "Only for your first purchase");
    // Pack 1 is a normal one, so filling the row with it has to clear both mark and note.
    rows[0]->setItemData("x", "y", 1);
    EXPECT_FALSE(rows[0]->getMark(2)->isVisible());
    EXPECT_EQ(rows[0]->getNoteLabel()->getString(), "");

    // The battle rows' notes.
    auto* popupLayer = addLayerFromCCBIReader<kvBattleShopPopupLayer>(
        "POPUP_BATTLE_SHOP.ccbi", shop(), "POPUP_BATTLE_SHOP_LAYER", true, nullptr, true, nullptr);
    // The same packs in the same order, but the battle rows word their notes more briefly.
    auto battle = rowsOf<kvVozBtn>(popupLayer->getList());
    EXPECT_EQ(battle[0]->getNoteLabel()->getString(), "30 days of daily Voz");
    EXPECT_EQ(battle[1]->getNoteLabel()->getString(), "First purchase only");

    // An empty list is a valid one: loading it succeeds, and the update leaves no row of the old
    // list behind.
    ASSERT_TRUE(iap->LoadStoreItem(Json::Value(Json::arrayValue)));
    shop()->UpdateTableView();
    EXPECT_TRUE(shop()->getVozList()->getRows().empty());
}

TEST_F(ItemShop, BuyRowResultPopups) {
    enterShop();
    kvIapMgr* iap = kvIapMgr::Instance();
    auto rows = rowsOf<kvVozBtn>(shop()->getVozList());
    ASSERT_FALSE(rows.empty());
    struct Case {
        int state;
        const char* title; // null: no popup
    };
    const Case cases[] = {{kvIapMgr::RESULT_CANCELLED, "Purchase cancelled"},
                          {kvIapMgr::RESULT_GUEST, "Sign in first"},
                          {kvIapMgr::RESULT_FAILURE, "Purchase failed"},
                          {kvIapMgr::RESULT_PENDING, nullptr}};
    // None of the four results may add or remove a row, so the count is compared after each.
    const size_t before = rows.size();
    for (const Case& c : cases) {
        // Without this the popup of the case before would still be open, and the pending case,
        // which opens none, would read its title.
        kvPopUpMgr::instance()->cleanupPopup();
        // The result is put into the manager and the row's callback called by hand, so no purchase
        // has to run.
        iap->setPurchaseResult(c.state);
        rows.front()->onBuyResult(0);
        EXPECT_EQ(title(), c.title ? c.title : "(none)") << c.state;
        EXPECT_EQ(shop()->getVozList()->getRows().size(), before) << c.state;
    }
    // The battle row shows nothing for a guest.
    auto* popupLayer = addLayerFromCCBIReader<kvBattleShopPopupLayer>(
        "POPUP_BATTLE_SHOP.ccbi", shop(), "POPUP_BATTLE_SHOP_LAYER", true, nullptr, true, nullptr);
    kvPopUpMgr::instance()->cleanupPopup();
    // The same result gave "Sign in first" in the shop's own list above.
    iap->setPurchaseResult(kvIapMgr::RESULT_GUEST);
    rowsOf<kvVozBtn>(popupLayer->getList()).front()->onBuyResult(0);
    EXPECT_EQ(popup(), nullptr);

    // Success records the first-purchase pack before its popup; OK rebuilds the list without it.
    kvVozBtn* first = nullptr;
    // The rows fetched at the start can still be used, since the list is rebuilt only by the OK of
    // the success popup.
    for (kvVozBtn* r : rows)
        if (iap->getItem(r->getItemIndex())->product_type == kvIapMgr::PRODUCT_FIRST_PURCHASE)
            first = r;
    ASSERT_NE(first, nullptr);
    const std::string code = iap->getItem(first->getItemIndex())->aos_code;
    iap->setPurchaseResult(kvIapMgr::RESULT_SUCCESS);
    first->onBuyResult(0);
    EXPECT_EQ(title(), "Voz bought");
    EXPECT_EQ(shop()->getVozList()->getRows().size(), before); // not before OK
    // OK replaces the rows, so the pointers in rows and first must not be used from here on; the
    // loop fetches the new ones.
    answerPopup(true);
    for (kvVozBtn* r : rowsOf<kvVozBtn>(shop()->getVozList()))
        EXPECT_NE(iap->getItem(r->getItemIndex())->product_type, kvIapMgr::PRODUCT_FIRST_PURCHASE);
    EXPECT_LT(shop()->getVozList()->getRows().size(), before);
}

TEST_F(ItemShop, BuyPressSchedulesThePurchase) {
    enterShop();
    kvVozBtn* row = rowsOf<kvVozBtn>(shop()->getVozList()).front();
    row->pressedBuyVozBtn(nullptr);
    EXPECT_TRUE(row->getBuyMenu()->isEnabled()); // off and on again at once
    // The press only schedules the purchase, so the row is not yet registered for the result. It
    // is once the short delay has passed.
    EXPECT_FALSE(kvIapMgr::Instance()->hasResultTarget(row));
    harness.advance(0.11);
    EXPECT_TRUE(kvIapMgr::Instance()->hasResultTarget(row));
    // Leaving the screen destroys the row: the manager forgets it.
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, true);
    // The change of scene destroys the row, so the row pointer must not be used after this.
    harness.advance(1.0);
    kvPopUpMgr::instance()->cleanupPopup();
}

TEST_F(ItemShop, StaminaRefillRoads) {
    enterShop();
    kvUserStatus* status = kvUserStatus::Instance();
    eng::MenuItem* button = shop()->getStaminaBuyButton();

    // Full stamina: the full popup, the button stays off.
    button->setEnabled(true);
    // The handler checks the stamina itself and does not rely on the button being off.
    shop()->pressedChargeStaminaBtn(button);
    EXPECT_EQ(title(), "Stamina full");
    EXPECT_FALSE(button->isEnabled());
    kvPopUpMgr::instance()->cleanupPopup();

    // Not enough Voz: the popup, the button on, OK to the Voz tab.
    shop()->pressedStaminaTabBtn(nullptr);
    // The balance is kept so that it can be put back for the refill below.
    const int voz = user().voz;
    // 4 Voz is one less than the price of 5, and stamina 3 is below the maximum, so it is the
    // balance that stops the refill.
    status->voz() = 4;
    status->SetStamina(3);
    shop()->pressedChargeStaminaBtn(button);
    EXPECT_EQ(title(), "Not enough Voz");
    EXPECT_TRUE(button->isEnabled());
    answerPopup(true);
    EXPECT_EQ(kvItemShopLayer::getTabType(), ITEM_TAB_VOZ);

    // A refill.
    status->voz() = voz;
    // The Voz tab is open by now; the handler is called directly and does not depend on the tab.
    shop()->pressedChargeStaminaBtn(button);
    // Gives the request and its answer time to go through before the results are read.
    harness.advance(0.2);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/restore_stamina.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001&CharacterID=2001");
    EXPECT_EQ(title(), "Stamina refilled");
    EXPECT_EQ(user().voz, voz - 5);
    EXPECT_EQ(user().stamina, user().maxStamina);
    // The refill has made the stamina full again, so the button goes off as it does on entry.
    EXPECT_FALSE(button->isEnabled());
}

// A stopped server (33) offers a retry whose no changes nothing; yes sends again.
TEST_F(ItemShop, PaidRequestsOnAStoppedServer) {
    enterShop();
    kvUserStatus::Instance()->SetStamina(3);
    const USER_INFO before = user();
    // The server is stopped only after the shop has opened, so the paid requests alone meet the
    // failure.
    env.server.reset();
    for (const PaidRoad& road : paidRoads()) {
        (shop()->*road.press)(road.button);
        harness.advance(0.2);
        EXPECT_EQ(contents(), "The request failed. Try again?");
        // Yes sends the request again, which fails in the same way and asks once more; no then
        // ends the road with the button on.
        answerPopup(true);
        harness.advance(0.2);
        EXPECT_EQ(contents(), "The request failed. Try again?");
        answerPopup(false);
        EXPECT_TRUE(road.button->isEnabled());
        EXPECT_EQ(user().voz, before.voz);
        EXPECT_EQ(user().stamina, 3);
        EXPECT_EQ(user().cardSlot, before.cardSlot);
    }
}

class ItemShopAnswers : public ItemShop {
protected:
    // The refill is answered with result 0 and the slot extension with result 3, so one shop visit
    // meets both kinds of refusal.
    std::map<std::string, std::string> answers() const override {
        return {{"/account/restore_stamina.php", R"({"ServerResult": "0", "ResponseData": ""})"},
                {"/money/increase_card_slot.php", R"({"ServerResult": "3", "ResponseData": ""})"}};
    }
};

// Refused requests: result 0 offers a retry, another result the relogin popup and the title; nothing
// is changed on the screen.
TEST_F(ItemShopAnswers, RefusedPaidRequests) {
    enterShop();
    kvUserStatus::Instance()->SetStamina(3);
    const USER_INFO before = user();
    shop()->pressedChargeStaminaBtn(shop()->getStaminaBuyButton());
    harness.advance(0.2);
    EXPECT_EQ(contents(), "The request failed. Try again?");
    // Yes repeats the request. The server gives the same refusal, so the same question comes back.
    answerPopup(true);
    harness.advance(0.2);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/restore_stamina.php");
    EXPECT_EQ(contents(), "The request failed. Try again?");
    answerPopup(false);

    shop()->pressedExtendSlotBtn(shop()->getSlotBuyButton());
    harness.advance(0.2);
    EXPECT_EQ(contents(), "The connection was lost. Please start again.");
    EXPECT_TRUE(shop()->getSlotBuyButton()->isEnabled());
    EXPECT_EQ(user().voz, before.voz);
    EXPECT_EQ(user().stamina, 3);
    EXPECT_EQ(user().cardSlot, before.cardSlot);
    // Confirming this popup leaves the shop for the title, so nothing of the shop may be used
    // afterwards.
    answerPopup(true);
    harness.advance(0.6);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_TITLE);
}

class ItemShopUnreadable : public ItemShop {
protected:
    // 99999999999 is larger than 2147483647, the highest 32-bit int, so the result cannot be read
    // as one although the JSON itself is well formed.
    std::map<std::string, std::string> answers() const override {
        return {{"/account/restore_stamina.php", R"({"ServerResult": 99999999999})"},
                {"/money/increase_card_slot.php", R"({"ServerResult": 99999999999})"}};
    }
};

// An unreadable answer is no transport failure: no retry is offered, the relogin popup opens.
TEST_F(ItemShopUnreadable, UnreadablePaidAnswersOfferNoRetry) {
    enterShop();
    kvUserStatus::Instance()->SetStamina(3);
    const USER_INFO before = user();
    for (const PaidRoad& road : paidRoads()) {
        (shop()->*road.press)(road.button);
        harness.advance(0.2);
        EXPECT_EQ(contents(), "The connection was lost. Please start again.");
        EXPECT_EQ(user().voz, before.voz);
        EXPECT_EQ(user().stamina, 3);
        EXPECT_EQ(user().cardSlot, before.cardSlot);
        // The popup is removed without an answer: confirming it would lead to the title, and the
        // second road still needs the shop.
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

TEST_F(ItemShop, CardSlotExtension) {
    enterShop(true);
    eng::MenuItem* button = shop()->getSlotBuyButton();
    const int voz = user().voz;
    // Two quick presses: one request, one charge.
    shop()->pressedExtendSlotBtn(button);
    EXPECT_FALSE(button->isEnabled());
    // The handler is called past the button, which is already off, so it has to ignore the second
    // press itself. Two requests would have cost 10 Voz and given 60 slots instead of 55.
    shop()->pressedExtendSlotBtn(button);
    harness.advance(0.2);
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001");
    EXPECT_EQ(title(), "Slots added");
    EXPECT_EQ(user().voz, voz - 5);
    EXPECT_EQ(user().cardSlot, 55);
    EXPECT_EQ(shop()->getSlotCountLabel()->getString(), "Card slots 19/55");
    answerPopup(true);
    // The button stays off from the press until the popup is answered.
    EXPECT_TRUE(button->isEnabled());

    // At the limit: the OK of the slot-added popup turns the button off.
    kvUserStatus::Instance()->setCardSlot(195);
    shop()->pressedExtendSlotBtn(button);
    harness.advance(0.2);
    EXPECT_EQ(title(), "Slots added");
    EXPECT_EQ(user().cardSlot, 200);
    answerPopup(true);
    EXPECT_FALSE(button->isEnabled());
    // Calling the handler past the disabled button shows that it checks the limit itself.
    shop()->pressedExtendSlotBtn(button);
    EXPECT_EQ(title(), "No more slots");
    EXPECT_TRUE(button->isEnabled()); // the popups end the road
    kvPopUpMgr::instance()->cleanupPopup();
    // 60 slots are below the limit, so the limit no longer stops the press and the 4 Voz, one
    // short of the price, do.
    kvUserStatus::Instance()->setCardSlot(60);
    kvUserStatus::Instance()->voz() = 4;
    button->setEnabled(true);
    shop()->pressedExtendSlotBtn(button);
    EXPECT_EQ(title(), "Not enough Voz");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(user().cardSlot, 60);
}

TEST_F(ItemShop, HistoryPagesAndTerms) {
    tessel.config().charge = 300;
    tessel.config().free = 45;
    tessel.config().transactions.clear();
    // Entry i has the name "buy" and i, the paid amount 10 + i and the free amount i, so each
    // entry tells its own place in the history.
    for (int i = 0; i < 45; ++i)
        tessel.config().transactions.push_back({1, "2026-12-" + std::to_string(10 + i % 10),
                                                "buy" + std::to_string(i), 10 + i, i, 120.0, "", "",
                                                "JPY120"});
    enterShop();
    shop()->pressedShopPurchaseListBtn(nullptr);
    harness.advance(1.0);
    // A reference to the player's own list, so the later checks see the pages of the latest
    // request without fetching it again.
    const std::vector<std::string>& pages = kvUserStatus::Instance()->webPages;
    ASSERT_EQ(pages.size(), 3u);
    // 45 entries at 20 a page give two full pages and one of 5.
    const size_t sizes[] = {20, 20, 5};
    const std::string prefix =
        kvUserStatus::Instance()->getGameServerBase() + "/Tessel/gem_use_list.php?List=";
    for (size_t p = 0; p < pages.size(); ++p) {
        ASSERT_EQ(pages[p].rfind(prefix, 0), 0u) << p;
        const std::string text = decode64(pages[p].substr(prefix.size()));
        EXPECT_NE(text.find("\n   \"AccountID\" : "), std::string::npos) << text; // styled: one member a line
        // The members come sorted by name with capitals before small letters, hence AccountID,
        // List, buy_total, present_total.
        EXPECT_LT(text.find("\"AccountID\""), text.find("\"List\"")) << text;
        EXPECT_LT(text.find("\"List\""), text.find("\"buy_total\"")) << text;
        EXPECT_LT(text.find("\"buy_total\""), text.find("\"present_total\"")) << text;
        Json::Value v;
        std::istringstream in(text);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, nullptr)) << text;
        EXPECT_EQ(v["buy_total"].asString(), "300");
        EXPECT_EQ(v["present_total"].asString(), "45");
        ASSERT_EQ(v["List"].size(), sizes[p]) << p;
        // The third page, p = 2, starts at entry 40, so its first row reads "buy40", "50" and
        // "40".
        const int first = static_cast<int>(p) * 20;
        EXPECT_EQ(v["List"][0][1].asString(), "buy" + std::to_string(first));
        EXPECT_EQ(v["List"][0][2].asString(), std::to_string(10 + first));
        EXPECT_EQ(v["List"][0][3].asString(), std::to_string(first));
    }
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), 5);
    EXPECT_NE(popup(), nullptr);
    kvPopUpMgr::instance()->cleanupPopup();

    // An empty history still gives one page with an empty list.
    tessel.config().transactions.clear();
    shop()->pressedShopPurchaseListBtn(nullptr);
    harness.advance(1.0);
    // One page and not four: a new request replaces the earlier pages.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(decode64(pages[0].substr(prefix.size())).find("\"List\" : []"), std::string::npos);
    kvPopUpMgr::instance()->cleanupPopup();

    // A history that always says there are more stops at 100 pages.
    tessel.config().hasMore = true;
    // The transactions are still empty, so it is the flag and not the number of entries that keeps
    // the paging going.
    shop()->pressedShopPurchaseListBtn(nullptr);
    // The pages are fetched one after another, so a hundred of them need far more time than the
    // three above.
    harness.advance(30.0);
    EXPECT_EQ(pages.size(), 100u);
    tessel.config().hasMore = false;
    kvPopUpMgr::instance()->cleanupPopup();

    shop()->pressedShopTermsBtn(nullptr);
    harness.step();
    // The terms use link kind 4 with a fixed address, the history kind 5 with its pages.
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), 4);
    EXPECT_EQ(kvUserStatus::Instance()->webPageAddress, kvDeploymentConfig::instance()->getShopTermsPage());
    EXPECT_FALSE(kvUserStatus::Instance()->webPageAddress.empty());
}

namespace {

// A target for the delegate that counts its calls. It derives from eng::Ref because delegates are
// given as a Ref and a selector.
class Recorder : public eng::Ref {
public:
    void done() { ++calls; }
    int calls = 0;
};

} // namespace

TEST_F(ItemShop, BattleShopPopupDelegate) {
    enterShop();
    eng::RefPtr<Recorder> battle(new Recorder());
    // Gives up the reference that came with new, so the RefPtr alone keeps the recorder alive
    // during the test.
    battle->release();
    // Each call adds a fresh popup layer to the shop, so the steps below do not inherit a disabled
    // close button.
    auto open = [&] {
        return addLayerFromCCBIReader<kvBattleShopPopupLayer>(
            "POPUP_BATTLE_SHOP.ccbi", shop(), "POPUP_BATTLE_SHOP_LAYER", true, nullptr, true, nullptr);
    };
    // Without a delegate the close only disables itself.
    kvBattleShopPopupLayer* bare = open();
    bare->pressedClosePopupBtn(bare->getCloseButton());
    EXPECT_FALSE(bare->getCloseButton()->isEnabled());

    kvBattleShopPopupLayer* shopPopup = open();
    shopPopup->setCompleteDelegate(battle.get(), eng_callfunc_selector(Recorder::done));
    // Setting the delegate on the popup passes it on to the list, which calls it after a purchase.
    EXPECT_EQ(shopPopup->getList()->getCompleteTarget(), battle.get());
    harness.tapNode(shopPopup->getCloseButton());
    EXPECT_EQ(battle->calls, 1); // at once
    // This tap goes through the touch handling, where the button disabled by the first tap no
    // longer reacts, so the delegate is not called twice.
    harness.tapNode(shopPopup->getCloseButton());
    EXPECT_EQ(battle->calls, 1);

    // A purchase acknowledged in the list: the rows rebuilt first, the delegate 0.1 s later, kept.
    kvBattleShopPopupLayer* second = open();
    second->setCompleteDelegate(battle.get(), eng_callfunc_selector(Recorder::done));
    kvVozSellPopupLayer* list = second->getList();
    // The rows are kept as pointers, so the comparison after OK tells new rows from the old ones
    // even if they show the same packs.
    const std::vector<eng::Node*> before = list->getRows();
    kvIapMgr::Instance()->setPurchaseResult(kvIapMgr::RESULT_SUCCESS);
    rowsOf<kvVozBtn>(list).back()->onBuyResult(0);
    answerPopup(true);
    EXPECT_NE(list->getRows(), before);
    EXPECT_EQ(battle->calls, 1);
    // Just over the delay of 0.1 s; the check before it shows that the delegate had not run yet.
    harness.advance(0.11);
    EXPECT_EQ(battle->calls, 2);
    // The delegate is still set after its first call, so a second one reaches the same recorder.
    list->callCompleteDelegate();
    harness.advance(0.11);
    EXPECT_EQ(battle->calls, 3);

    // A target without a selector, or nothing at all: nothing runs.
    list->setCompleteDelegate(battle.get(), nullptr);
    list->callCompleteDelegate();
    list->setCompleteDelegate(nullptr, nullptr);
    list->callCompleteDelegate();
    // Three times the usual delay, so a call wrongly scheduled would have arrived by now.
    harness.advance(0.3);
    EXPECT_EQ(battle->calls, 3);
}

// A failed balance call and a failed history page each give the service-error popup, whose confirm
// repeats that call for the same page.
TEST_F(ItemShop, FailedHistoryCallsAreRepeated) {
    // 25 entries make two pages, 20 and 5, so the second request can fail after the first has
    // succeeded.
    tessel.config().transactions.assign(25, {1, "2026-12-01", "buy", 1, 0, 120.0, "", "", "JPY120"});
    enterShop();
    // Counts the logged requests that begin with the given name, whatever their arguments.
    auto requests = [&](const std::string& name) {
        return std::count_if(tessel.requests().begin(), tessel.requests().end(),
                             [&](const std::string& r) { return r.rfind(name, 0) == 0; });
    };
    tessel.script("depositbook.queryBalance", host::HostTessel::Outcome::failure(4001, "no balance"));
    shop()->pressedShopPurchaseListBtn(nullptr);
    harness.advance(0.5);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(title(), "Network error");
    // The balance is asked for first, and the history only once it has arrived.
    EXPECT_EQ(requests("depositbook.queryHistory"), 0);
    // Scripted outcomes are used up in order, one for each call: page 0 succeeds, page 1 fails,
    // and the repeated page 1 finds no script left and is answered from the config.
    tessel.script("depositbook.queryHistory", host::HostTessel::Outcome::success());
    tessel.script("depositbook.queryHistory", host::HostTessel::Outcome::failure(4002, "no page"));
    answerPopup(true); // the balance again, then page 0, then page 1 fails
    harness.advance(1.0);
    EXPECT_EQ(requests("depositbook.queryBalance"), 2);
    ASSERT_NE(popup(), nullptr);
    // Page 0 is kept while the popup is open, so the retry need not begin at the start.
    EXPECT_EQ(kvUserStatus::Instance()->webPages.size(), 1u);
    answerPopup(true); // page 1 again
    harness.advance(1.0);
    // The arguments (20,20) belong to page 1, asked for once with the failure and once more after
    // the confirm.
    EXPECT_EQ(
        std::count(tessel.requests().begin(), tessel.requests().end(), "depositbook.queryHistory(20,20)"), 2);
    EXPECT_EQ(kvUserStatus::Instance()->webPages.size(), 2u);
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), 5);
}

// A new game day since the login: the relogin popup 0.1 s after the entering transition, and no
// quiet receipt retry behind it.
TEST_F(ItemShop, ReloginPopupOnANewGameDay) {
    // 25 hours are more than a full day, so a day boundary is crossed whatever the time of the
    // login. The count is in nanoseconds and needs 64 bits.
    eng::Clock::advance(std::int64_t{25} * 3600 * 1000000000);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ITEM_SHOP, nullptr, true, 0.2f, true);
    // At 0.25 s the 0.2 s transition is over but the further 0.1 s is not; the next advance, to
    // 0.55 s, goes past both.
    harness.advance(0.25);
    EXPECT_FALSE(s_IsPopup());
    harness.advance(0.3);
    ASSERT_TRUE(s_IsPopup());
    EXPECT_EQ(contents(), kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CHANGE_DATE_DESC"));
}
