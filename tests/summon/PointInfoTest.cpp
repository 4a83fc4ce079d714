#include "SummonEnv.h"

#include "cards/kvFPointInfoLayer.h"
#include "framework/kvPopUpMgr.h"

#include "eng/base/Ref.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

kvFPointInfoLayer* open(SummonEnv& s) {
    kvPopUpMgr::instance()->showPopUp(POPUP_FPOINT_INFO);
    s.harness.step();
    return dynamic_cast<kvFPointInfoLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
}

std::string line(eng::TextLabel* label) {
    if (!label)
        return "missing";
    return label->isVisible() ? label->getString() : "hidden";
}

struct Chain : eng::Ref {
    int calls = 0;
    void next() { ++calls; }
};

} // namespace

// The numbers of the login and the summon line by the points held (the price is 200).
TEST(PointInfo, NumbersAndSummonLine) {
    const struct {
        int held;
        const char* summons;
        const char* missing;
    } rows[] = {
        {500, "You can summon 2 times with friend points.", "hidden"},
        {199, "hidden", "1 more points for a friend-point summon."},
        {0, "hidden", "200 more points for a friend-point summon."},
    };
    for (const auto& r : rows) {
        SummonEnv s;
        s.login();
        s.setBalance(0, r.held);
        kvFPointInfoLayer* popup = open(s);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCollectedLabel()->getString(), "12") << "collected at the login";
        EXPECT_EQ(popup->getHeldLabel()->getString(), std::to_string(r.held));
        EXPECT_EQ(line(popup->getSummonLine()), r.summons);
        EXPECT_EQ(line(popup->getMissingLine()), r.missing);
        ASSERT_NE(popup->getTitle(), nullptr);
        EXPECT_EQ(popup->getTitle()->getString(), "Friend points");
    }
}

// A text that is not a format of one number is shown as it stands.
TEST(PointInfo, TextsThatAreNotOneNumberFormats) {
    for (const char* text : {"Summon with friend points now", "%1% of %2%", "%d%%%"}) {
        SummonEnv s;
        s.env.box.alterDatabase(std::string("UPDATE UI_LABEL SET value = '") + text +
                                "' WHERE name = 'LAB_FPOINT_STATE1'");
        s.login();
        s.setBalance(0, 500);
        kvFPointInfoLayer* popup = open(s);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(line(popup->getSummonLine()), text);
    }
}

// Every member is optional: without the summon line, nothing of that step happens.
TEST(PointInfo, LayoutWithoutTheSummonLine) {
    SummonEnv s;
    s.login();
    kvFPointInfoLayer* popup = kvFPointInfoLayer::create();
    eng::TextLabel* missing = eng::TextLabel::create("before", "Bold", 20);
    popup->onAssignMember(popup, "TXT_FSUMMON2_PFG", missing);
    popup->SetFPoint(3, 500);
    EXPECT_EQ(line(missing), "before");
    popup->SetFPoint(3, 100);
    EXPECT_EQ(line(missing), "100 more points for a friend-point summon.");
    // No price: neither line is told.
    s.env.box.alterDatabase("UPDATE CONFIG SET value = '0' WHERE name = 'FSUMMON_NEEDPOINT'");
    popup->SetFPoint(3, 100);
    EXPECT_EQ(line(missing), "hidden");
}

// The confirm button runs the step the home screen's chain registered, then the popup closes.
TEST(PointInfo, ConfirmRunsTheChainsNextStep) {
    SummonEnv s;
    s.login();
    kvFPointInfoLayer* popup = open(s);
    ASSERT_NE(popup, nullptr);
    eng::RefPtr<Chain> chain(new Chain());
    chain->release();
    kvPopUpMgr::instance()->setPopupDelegate(POPUP_FPOINT_INFO, POPUP_BTN_CONFIRM, chain.get(),
                                             eng_callfunc_selector(Chain::next));
    s.answerPopup(true);
    EXPECT_EQ(chain->calls, 1);
    EXPECT_FALSE(s_IsPopup());
}
