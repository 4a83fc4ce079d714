/*
 * Opens the sort menu as a popup and checks what a choice, a greyed choice, the close button and a
 * touch elsewhere do. The keys, the greyed index and the receiver are static state of the popup's
 * class, set before the popup is opened. A choice shows the progress sign at once; after a short
 * delay the popup closes and the receiver gets the choice's id. Closing drops the receiver and the
 * greyed index but keeps the keys, which a later opening uses again.
 */
#include "framework/kvPopUpMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "platform/kvJavaBridge.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include "WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

// Notes the popup and progress state at the moment of the call, because the progress sign is gone
// again by the time a test can look.
class Receiver : public eng::Ref {
public:
    void onSort(int id) {
        ids.push_back(id);
        popupOpenAtCall = kvPopUpMgr::instance()->isPopup();
        progressAtCall = isProgressShown();
    }
    std::vector<int> ids;
    // Both flags start as the opposite of what the test expects, so a call that did not come
    // cannot pass for a correct one.
    bool popupOpenAtCall = true;
    bool progressAtCall = false;
};

// Ids are the index plus one, so a test can tell an id from an index: index 3 carries id 4. The
// count must not exceed the nine texts.
std::vector<kvSortDropMenuLayer::SortKey> keys(int count) {
    const char* texts[] = {"LAB_GET_SORT",  "LAB_ATTRIBUTE_SORT", "LAB_ATTACK_SORT",
                           "LAB_HP_SORT",   "LAB_HEAL_SORT",      "LAB_LEVEL_SORT",
                           "LAB_COST_SORT", "LAB_RARE_SORT",      "LAB_TYPE_SORT"};
    std::vector<kvSortDropMenuLayer::SortKey> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(i + 1, texts[i]);
    return out;
}

class SortMenu : public ::testing::Test {
protected:
    // Gives null when the current popup is of another type or missing, so callers assert on the
    // result first.
    kvSortDropMenuLayer* open() {
        ShowSortMenu();
        fixture.harness.advance(0.3); // past "OPEN"
        return dynamic_cast<kvSortDropMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    }
    WidgetFixture fixture;
    eng::RefPtr<Receiver> receiver{new Receiver()};
    // Gives up the reference that came with new and leaves the one held by the RefPtr, which then
    // decides the receiver's lifetime.
    SortMenu() { receiver->release(); }
};

TEST_F(SortMenu, ChoosingIndexThreeDeliversItsIdAfterTheDelay) {
    kvSortDropMenuLayer::setDropMenuKeys(keys(9));
    // -1 greys no choice.
    kvSortDropMenuLayer::setDropMenuDisableItem(-1);
    kvSortDropMenuLayer::setReturnCallBack(receiver.get(), kv_sortmenu_selector(Receiver::onSort));
    kvSortDropMenuLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(popup->getButton(i), nullptr) << i;
        EXPECT_TRUE(popup->getButton(i)->isEnabled()) << i;
        EXPECT_EQ(popup->getLabel(i)->getString(), keys(9)[static_cast<size_t>(i)].second);
    }

    // The mark is taken right before the tap, so that only sounds from the tap onwards are
    // compared.
    size_t mark = eng::AudioEngine::recorder().mark();
    fixture.harness.tapNode(popup->getButton(3));
    EXPECT_TRUE(isProgressShown());
    EXPECT_TRUE(receiver->ids.empty());
    // At 0.05 s the delay is still running; at 0.15 s it is over and the call has been made.
    fixture.harness.advance(0.05);
    EXPECT_TRUE(receiver->ids.empty());
    fixture.harness.advance(0.1);
    // One entry also proves that the receiver was called once.
    EXPECT_EQ(receiver->ids, std::vector<int>({4}));
    EXPECT_EQ(eng::AudioEngine::recorder().effectsPlayed(mark),
              std::vector<std::string>({"sounds/SE_OK.wav"}));
    EXPECT_FALSE(receiver->popupOpenAtCall); // closed before the call
    EXPECT_TRUE(receiver->progressAtCall);
    EXPECT_FALSE(isProgressShown());
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    fixture.harness.step(2);
    // The popup is gone and took the receiver and the greyed index with it; the keys stay.
    EXPECT_EQ(kvSortDropMenuLayer::getReturnTarget(), nullptr);
    EXPECT_EQ(kvSortDropMenuLayer::getDropMenuKeys().size(), 9u);
}

TEST_F(SortMenu, MissingChoicesAndTheGreyedOneAreDisabledAndCloseCallsNothing) {
    kvSortDropMenuLayer::setDropMenuKeys(keys(5));
    kvSortDropMenuLayer::setDropMenuDisableItem(2);
    kvSortDropMenuLayer::setReturnCallBack(receiver.get(), kv_sortmenu_selector(Receiver::onSort));
    kvSortDropMenuLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 9; ++i) {
        // With five keys and index 2 greyed, buttons 0, 1, 3 and 4 are enabled. Button 2 keeps its
        // text, while 5 to 8 have neither a key nor a text.
        EXPECT_EQ(popup->getButton(i)->isEnabled(), i < 5 && i != 2) << i;
        EXPECT_EQ(popup->getLabel(i)->getString(), i < 5 ? keys(5)[static_cast<size_t>(i)].second : "") << i;
    }
    fixture.harness.tapNode(popup->getButton(2)); // greyed: nothing happens
    fixture.harness.advance(0.2);
    EXPECT_TRUE(kvPopUpMgr::instance()->isPopup());
    EXPECT_FALSE(isProgressShown());

    size_t mark = eng::AudioEngine::recorder().mark();
    fixture.harness.tap(eng::Point(320, 360)); // the close button
    fixture.harness.advance(0.2);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    // Unlike a choice, closing plays no effect.
    EXPECT_TRUE(eng::AudioEngine::recorder().effectsPlayed(mark).empty());
    EXPECT_TRUE(receiver->ids.empty());
    EXPECT_EQ(kvSortDropMenuLayer::getDropMenuDisableItem(), -1);

    // Opened again without a new receiver: a press closes the popup and calls nothing.
    popup = open();
    ASSERT_NE(popup, nullptr);
    // Button 2 is enabled again because the first popup's closing reset the greyed index; the five
    // keys are still set.
    EXPECT_TRUE(popup->getButton(2)->isEnabled());
    fixture.harness.tapNode(popup->getButton(0));
    fixture.harness.advance(0.2);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_TRUE(receiver->ids.empty());
    EXPECT_FALSE(isProgressShown());
}

TEST_F(SortMenu, PopupSwallowsTouchesOutsideItsButtons) {
    kvSortDropMenuLayer::setDropMenuKeys(keys(9));
    // The list is built before the popup opens and so lies beneath it.
    kvWidgetDemoLayer* demo = buildWidgetDemo(fixture.scene);
    fixture.harness.step();
    ASSERT_NE(open(), nullptr);
    // Cleared after the opening, so that anything recorded from here on comes from the tap.
    demo->touchTypes.clear();
    fixture.harness.tap(eng::Point(320, 950)); // a row of the list under the popup
    EXPECT_TRUE(demo->list->events.empty());
    EXPECT_TRUE(demo->touchTypes.empty());
}

} // namespace
