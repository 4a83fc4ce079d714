/*
 * Checks the invite reward popup and the two postcard popups, each popup test in an environment of
 * its own. Invite tiers go into the shared reward manager and are read back from the popup's
 * labels, icons and groups, so the manager is reset before each set. The postcard tests set the
 * player's current sub-area, press the post button directly and then look at the recorded shares,
 * the last request and whether a popup is left.
 */
#include "../social/SocialEnv.h"

#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "social/PostcardImage.h"
#include "social/kvInviteRewardPopup.h"
#include "social/kvPostFirstLayer.h"
#include "social/kvPostLayer.h"
#include "world/kvRewardMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/texture/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shows the popup through the manager and returns the current one. The cast gives null when
// nothing, or a popup of another class, is current.
kvInviteRewardPopup* openInvite() {
    kvPopUpMgr::instance()->showPopUp(POPUP_INVITE_REWARD);
    return dynamic_cast<kvInviteRewardPopup*>(kvPopUpMgr::instance()->getCurrentPopup());
}

} // namespace

TEST(InviteReward, TiersFromTheModelAndTheSpecialRanks) {
    SocialEnv s;
    kvRewardMgr* rewards = kvRewardMgr::Instance();
    rewards->reset();
    // The arguments run as tier, friends needed, reward type and value: tier 1 is reached at 3
    // friends and pays 50 of type 1.
    rewards->addEventReward(1, 3, 1, "50");
    rewards->addEventReward(2, 5, 3, "200");
    rewards->addEventReward(3, 10, 6, "LAB_WINTER_RUNE.1");
    kvInviteRewardPopup* popup = openInvite();
    ASSERT_NE(popup, nullptr);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(popup->getGroup(k)->isVisible(), k <= 3) << k;
    EXPECT_EQ(popup->getFriendsLabel(1)->getString(), "3 friends invited");
    EXPECT_TRUE(popup->getAmountLabel(1)->isVisible());
    EXPECT_FALSE(popup->getRuneLabel(1)->isVisible());
    EXPECT_EQ(popup->getAmountLabel(2)->getString(), "x200");
    EXPECT_FLOAT_EQ(popup->getIcon(2)->getScale(), 0.7f);
    const std::string icon = popup->getIcon(2)->getTexture()->getKey();
    EXPECT_NE(icon.find("REWARD_TYPE_3.png"), std::string::npos) << icon;
    // A type 6 value is a label key, a dot and a number: LAB_WINTER_RUNE.1 shows as "Winter rune"
    // in the rune label, which takes the place of the amount label.
    EXPECT_FALSE(popup->getAmountLabel(3)->isVisible());
    EXPECT_TRUE(popup->getRuneLabel(3)->isVisible());
    EXPECT_EQ(popup->getRuneLabel(3)->getString(), "Winter rune");
    // The special ranks do not depend on the rewards added above: all eight are expected although
    // only three tiers exist.
    const char* const ranks[] = {"5", "10", "15", "20", "30", "40", "50", "60"};
    const char* const voz[] = {"10", "20", "30", "40", "50", "60", "80", "100"};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(popup->getRankLabel(k)->getString(), std::string("Rank ") + ranks[k - 1]) << k;
        EXPECT_EQ(popup->getSpecialVozLabel(k)->getString(), std::string("x") + voz[k - 1]) << k;
    }
    // The base popup's texts do not reach this popup.
    popup->setText(POPUP_LABEL_TITLE, "other");
    kvPopUpMgr::instance()->cleanupPopup();

    // More than eight: the first eight; a type-6 key holding a quote reads as an empty text.
    rewards->reset();
    for (int k = 1; k <= 10; ++k)
        rewards->addEventReward(k, k, k == 2 ? 6 : 1, k == 2 ? "LAB_\"x\" OR 1=1.2" : "7");
    popup = openInvite();
    ASSERT_NE(popup, nullptr);
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(popup->getGroup(k)->isVisible()) << k;
    EXPECT_EQ(popup->getFriendsLabel(8)->getString(), "8 friends invited");
    EXPECT_EQ(popup->getRuneLabel(2)->getString(), "");
    kvPopUpMgr::instance()->cleanupPopup();
    rewards->reset();
    popup = openInvite();
    for (int k = 1; k <= 8; ++k)
        EXPECT_FALSE(popup->getGroup(k)->isVisible()) << k;
    kvPopUpMgr::instance()->cleanupPopup();
}

TEST(Postcard, NamesBySubArea) {
    // The last digit of the sub-area is dropped and the rest padded to three digits: 7 gives 000,
    // 129 gives 012 and 1203 gives 120.
    const std::pair<int, const char*> cases[] = {
        {7, "post000.png"}, {129, "post012.png"}, {1203, "post120.png"}};
    for (const auto& [area, name] : cases)
        EXPECT_EQ(postcardImageName(postcardNumber(area)), name) << area;
}

TEST(Postcard, ShareAndTheFirstShareReward) {
    SocialEnv s;
    s.loginToServer();
    kvUserStatus::Instance()->currentSArea = 1203;
    s.env.activity.shares.clear();
    // Taken after the login, whose own requests would otherwise change the path; an equal path
    // after the share means no reward claim went out.
    const std::string before = kvNetworkSender::Instance()->getPath();
    kvPopUpMgr::instance()->showPopUp(POPUP_POSTING);
    auto* plain = dynamic_cast<kvPostLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPostcardNumber(), 120);
    plain->pressedPostBtn(nullptr);
    ASSERT_EQ(s.env.activity.shares.size(), 1u);
    EXPECT_EQ(s.env.activity.shares[0].a, "A postcard from my journey");
    EXPECT_EQ(s.env.activity.shares[0].b, "https://example.invalid/postcard");
    EXPECT_EQ(s.env.activity.shares[0].c, "post120.png");
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), before); // the plain popup asks for nothing
    EXPECT_FALSE(s_IsPopup());

    // 1201 and 1203 share postcard 120, so the image stays the same while the claim must carry the
    // full sub-area, 1201.
    kvUserStatus::Instance()->currentSArea = 1201;
    kvPopUpMgr::instance()->showPopUp(POPUP_POSTING_FIRST);
    auto* first = dynamic_cast<kvPostFirstLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(first, nullptr);
    const std::string key = first->getPostcard()->getTexture()->getKey();
    EXPECT_NE(key.find("post120.png"), std::string::npos) << key;
    first->pressedPostBtn(nullptr);
    EXPECT_EQ(s.env.activity.shares.back().c, "post120.png");
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/post_reward.php");
    EXPECT_EQ(kvNetworkSender::Instance()->getBody(),
              "AccountID=" + eng::Settings::getInstance()->getStringForKey("UniqueID", "0") + "&SArea=1201");
    EXPECT_FALSE(s_IsPopup());
}

TEST(Postcard, FailedRewardClaimsCloseWithoutAMessage) {
    SocialEnv s;
    const std::string dir = GameServerProcess::fixturesWithAnswers(
        s.env.box.root() + "fixtures",
        {{"/account/post_reward.php", R"({"ServerResult": "6", "ResponseData": ""})"}});
    s.loginToServer(dir);
    // The first pass gets server code 6 as its answer; the second drops the server, so the claim
    // gets no answer. The popup must close in both.
    for (bool stopped : {false, true}) {
        if (stopped)
            s.env.server.reset();
        kvPopUpMgr::instance()->showPopUp(POPUP_POSTING_FIRST);
        auto* first = dynamic_cast<kvPostFirstLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        ASSERT_NE(first, nullptr);
        first->pressedPostBtn(nullptr);
        s.harness.advance(0.3);
        EXPECT_FALSE(s_IsPopup()) << stopped;
    }
}
