/*
 * Drives the card book and card collection screens inside a running scene and reads back what they
 * show. Held cards, formerly owned cards and database rows are prepared before the scene is
 * entered; enter() then changes the scene, steps two frames and looks the layer up. Page contents
 * are compared as (slot, card index) pairs. The new-day tests swap the static gameDayChanged hook
 * and put the saved one back at the end.
 */
#include "CardDetailFixture.h"

#include "cards/kvCardBookIcon.h"
#include "cards/kvCardBookLayer.h"
#include "cards/kvCardBookScene.h"
#include "cards/kvCardCollectionLayer.h"
#include "data/kvPlayerStateLink.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/node/TextLabel.h"

#include <functional>

namespace {

// The value is spliced in as text, so "many" is possible but a quote is not. The closing semicolon
// lets a caller append further statements, as BookPages does.
std::string configured(const std::string& n) {
    return "UPDATE CONFIG SET value = '" + n + "' WHERE name = 'NOW_VER_MAX_CARDBOOKIDNUMBER';";
}

// The book's numbers, by slot, of the page shown.
std::vector<std::pair<int, int>> slotsAndCards(kvCardBookLayer* book) {
    // Slots are walked upward from 1, so the pairs come out sorted by slot. A slot without an icon
    // adds no pair.
    std::vector<std::pair<int, int>> shown;
    for (int k = 1; k <= kvCardBookLayer::kSlots; ++k)
        for (eng::Node* child : book->getSlot(k)->getChildren())
            if (auto* icon = dynamic_cast<kvCardBookIcon*>(child))
                shown.push_back({k, icon->getCardIndex()});
    return shown;
}

class CardBook : public ::testing::Test {
protected:
    explicit CardBook(const std::string& sql = "") : fixture(sql) {}
    // May return null when no book layer is found, so callers assert on the result before using
    // it.
    kvCardBookLayer* enter() {
        kvSceneChangeMgr::instance()->changeScene(SCENE_CARD_BOOK, nullptr, false, 0, true);
        fixture.harness().step(2);
        return fixture.harness().findFirst<kvCardBookLayer>();
    }
    // A missing label reads as "?", so the comparison fails instead of following a null pointer.
    static std::string text(eng::TextLabel* l) { return l ? l->getString() : "?"; }
    CardDetailFixture fixture;
};

TEST_F(CardBook, TheSceneBuildsItsTwentyEightSlotsAndShowsEachStateOnPageOne) {
    // Owned now: card 1 (number 1); owned before: card 6 (number 3); never: the rest.
    CardDetailFixture::hold({{101, 1, 5}});
    kvCardBookMgr::Instance()->addOwnedCard(6);
    kvCardBookLayer* book = enter();
    ASSERT_NE(book, nullptr);
    for (int k = 1; k <= kvCardBookLayer::kSlots; ++k)
        EXPECT_NE(book->getSlot(k), nullptr) << k;
    EXPECT_EQ(text(book->getRecentPageLabel()), "1");
    // A page holds 28 numbers: 100 fills three pages (84) and leaves 16 for a fourth.
    EXPECT_EQ(text(book->getMaxPageLabel()), "4"); // 100 numbers
    EXPECT_EQ(slotsAndCards(book), (std::vector<std::pair<int, int>>{
                                       {1, 1}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}}));
    // Having owned a card once is enough for the normal opening; only the card never owned shows
    // the lock and opens with the locked sequence.
    struct Row {
        int slot;
        OWNERSHIP_STATE state;
        bool lock;
        const char* opening;
    } rows[] = {{1, OWNERSHIP_OWNED, false, "OPEN"},
                {3, OWNERSHIP_OWNED_BEFORE, false, "OPEN"},
                {4, OWNERSHIP_NEVER, true, "OPEN_LOCK"}};
    for (const Row& r : rows) {
        kvCardBookIcon* icon = nullptr;
        for (eng::Node* child : book->getSlot(r.slot)->getChildren())
            if ((icon = dynamic_cast<kvCardBookIcon*>(child)))
                break;
        ASSERT_NE(icon, nullptr) << r.slot;
        EXPECT_EQ(icon->getState(), r.state) << r.slot;
        EXPECT_EQ(icon->getLock()->isVisible(), r.lock) << r.slot;
        icon->pressedSelect(nullptr);
        fixture.harness().step();
        kvCardDetailLayer* d = CardDetailFixture::detail();
        ASSERT_NE(d, nullptr) << r.slot;
        EXPECT_EQ(CardDetailFixture::sequence(d), r.opening) << r.slot;
        EXPECT_EQ(d->getShownCardIndex(), icon->getCardIndex());
        // Card 1 is held at level 5, yet level 1 appears without the experience-to-max row: the
        // book opens the card kind, not the held copy.
        EXPECT_EQ(d->textOf("TXT_CARD_LEVEL_PCD"), "1");
        EXPECT_FALSE(d->member("TXT_CARD_MAXEXP_PCD")->isVisible());
        // An open popup refuses new targets, so it has to be closed before the next row presses
        // its icon.
        kvCardDetailLayer::closeCardDetail();
    }
}

TEST_F(CardBook, BackPlaysTheBackSoundAndOpensTheCardMenu) {
    kvCardBookLayer* book = enter();
    ASSERT_NE(book, nullptr);
    // Marked after entering, so sounds played while the scene was built do not count.
    const size_t mark = eng::AudioEngine::recorder().mark();
    book->pressedBack(nullptr);
    EXPECT_EQ(eng::AudioEngine::recorder().effectsPlayed(mark),
              std::vector<std::string>{"sounds/SE_BACK.wav"});
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_TEAM_MENU);
}

TEST_F(CardBook, TheReloginPopupComesATenthOfASecondAfterEnteringOnANewDay) {
    auto saved = kvPlayerStateLink::gameDayChanged;
    // Replaced before entering, so the layer hears of a new day whenever it asks.
    kvPlayerStateLink::gameDayChanged = [] { return true; };
    ASSERT_NE(enter(), nullptr);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    fixture.harness().advance(0.1);
    EXPECT_TRUE(kvPopUpMgr::instance()->isPopup());
    kvPlayerStateLink::gameDayChanged = saved;
}

struct PagesCase {
    // Text, because the configured value need not be a number.
    const char* count;
    int pages;
};

class BookPages : public CardBook, public ::testing::WithParamInterface<PagesCase> {
protected:
    // The other cards move up by 200, past the largest count tested, so only these four can
    // appear. 28 and 29 lie on either side of the first page break, 56 and 57 on either side of
    // the second.
    BookPages()
        : CardBook(configured(GetParam().count) +
                   // numbers 28, 29, 56 and 57 carry cards 1, 2, 3 and 5
                   "UPDATE UserCardData SET CardBookIDNumber = CASE idx WHEN 1 THEN 28 WHEN 2 THEN 29"
                   " WHEN 3 THEN 56 WHEN 5 THEN 57 ELSE CardBookIDNumber + 200 END;") {}
};

TEST_P(BookPages, PagesWrapBothWaysAndNeverShowANumberBeyondTheCount) {
    kvCardBookLayer* book = enter();
    ASSERT_NE(book, nullptr);
    const int pages = GetParam().pages;
    EXPECT_EQ(kvCardBookLayer::getMaxPageNum(), pages);
    EXPECT_EQ(text(book->getMaxPageLabel()), std::to_string(pages));
    std::vector<std::vector<std::pair<int, int>>> seen;
    // Each pass reads a page and then presses right, so the press of the last pass is the one that
    // wraps to page 0.
    for (int i = 0; i < pages; ++i) {
        EXPECT_EQ(book->getPage(), i);
        EXPECT_EQ(text(book->getRecentPageLabel()), std::to_string(i + 1));
        seen.push_back(slotsAndCards(book));
        book->pressedRight(nullptr);
    }
    EXPECT_EQ(book->getPage(), 0); // next on the last page
    book->pressedLeft(nullptr);
    EXPECT_EQ(book->getPage(), pages - 1); // previous on the first
    const std::string count = GetParam().count;
    // Number n lands on page (n - 1) / 28, slot (n - 1) % 28 + 1: 28 is page 0 slot 28, 29 is page
    // 1 slot 1, 56 is page 1 slot 28. Card 5 with number 57 is beyond this count and stays out.
    if (count == "56") {
        EXPECT_EQ(seen, (std::vector<std::vector<std::pair<int, int>>>{{{28, 1}}, {{1, 2}, {28, 3}}}));
    } else if (count == "57") {
        EXPECT_EQ(seen[2], (std::vector<std::pair<int, int>>{{1, 5}}));
    } else {
        // One page without icons: number 28 would fit its last slot but exceeds the count.
        EXPECT_EQ(seen, (std::vector<std::vector<std::pair<int, int>>>{{}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, BookPages,
                         ::testing::Values(PagesCase{"56", 2}, PagesCase{"57", 3}, PagesCase{"0", 1},
                                           PagesCase{"-5", 1}, PagesCase{"many", 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CardBookStates, TheLastRowOfABookNumberWinsAndStatesFollowOwnership) {
    // Card 10 has number 7 as well, so two rows now compete for it.
    CardDetailFixture fixture("UPDATE UserCardData SET CardBookIDNumber = 7 WHERE idx = 11;");
    CardDetailFixture::hold({{101, 5, 1}});
    kvCardBookMgr* mgr = kvCardBookMgr::Instance();
    mgr->addOwnedCard(6);
    mgr->addOwnedCard(6);
    // Card 5 is both held and recorded in the book; being held wins, so its state below is 0.
    mgr->addOwnedCard(5);
    EXPECT_EQ(mgr->cards(), (std::set<int>{5, 6}));
    const auto states = mgr->getCardOwnershipState(2, 8);
    std::vector<std::tuple<int, int, int>> rows;
    for (const auto& [n, info] : states)
        rows.push_back({info.bookNumber, info.cardIndex, info.state});
    // State 0 is owned, 1 owned before, 2 never. Number 8 has no row, since card 11 left it for 7.
    EXPECT_EQ(rows, (std::vector<std::tuple<int, int, int>>{
                        {2, 5, 0}, {3, 6, 1}, {4, 7, 2}, {5, 8, 2}, {6, 9, 2}, {7, 11, 2}}));
    mgr->init();
    EXPECT_TRUE(mgr->cards().empty());
}

TEST(CardCollection, ChecksTheDayOnEnteringAndItsBackDoesNothing) {
    CardDetailFixture fixture;
    auto saved = kvPlayerStateLink::gameDayChanged;
    kvPlayerStateLink::gameDayChanged = [] { return true; };
    kvCardCollectionLayer* layer = kvCardCollectionLayer::create();
    // The name has to include the colon and the target has to be the layer itself; otherwise the
    // answer is null.
    EXPECT_NE(layer->onResolveMenuItemSelector(layer, "pressedBackBtn:"), nullptr);
    EXPECT_EQ(layer->onResolveMenuItemSelector(layer, "pressedBackBtn"), nullptr);
    EXPECT_EQ(layer->onResolveMenuItemSelector(nullptr, "pressedBackBtn:"), nullptr);
    fixture.scene->getRootLayer()->addChild(layer);
    layer->pressedBackBtn(nullptr);
    // 0.05 s and then 0.06 s put the two checks on either side of the 0.1 s delay.
    fixture.harness().advance(0.05);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    fixture.harness().advance(0.06);
    EXPECT_TRUE(kvPopUpMgr::instance()->isPopup());
    kvPlayerStateLink::gameDayChanged = saved;
}

} // namespace
