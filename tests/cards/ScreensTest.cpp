/*
 * Opens each of the four card screens through the scene manager and checks that they are wired
 * alike: carousel and header in one parent, and a controller on the scene that passes events to
 * them. It then leaves for the home scene, so that the next screen starts with no current
 * carousel.
 */
#include "cards/kvCardController.h"
#include "cards/kvConsScene.h"
#include "cards/kvEvolutionScene.h"
#include "cards/kvOrganizeScene.h"
#include "cards/kvSellScene.h"
#include "cards/kvUserCardUI.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/node/TextLabel.h"

#include "CardsFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CardScreens, EachBuildsTheCarouselHeaderAndControllerAndAnnouncesTheFrontCard) {
    struct Row {
        int id;
        bool selectorTouch;
    } rows[] = {{SCENE_ORGANIZE, false}, {SCENE_EVOLUTION, true}, {SCENE_CONS, false}, {SCENE_SELL, false}};
    for (const Row& r : rows) {
        // A new fixture for each row keeps cards and scenes of one screen from reaching the next.
        CardsFixture fixture;
        // Handle 4 is of kind 5 at level 12, which is where the name and "Lv.12" below come from.
        CardsFixture::own({{4, 5, 12}, {9, 1, 3}});
        kvSceneChangeMgr::instance()->changeScene(r.id, nullptr, false, 0, true);
        fixture.harness().step(2);
        kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
        kvCardInfoView* header = kvCardInfoView::getCardInfoView();
        ASSERT_NE(selector, nullptr) << r.id;
        ASSERT_NE(header, nullptr) << r.id;
        auto* controller = fixture.harness().findFirst<kvCardController>();
        ASSERT_NE(controller, nullptr) << r.id;
        EXPECT_EQ(controller->getParent(), fixture.harness().runningScene()) << r.id;
        EXPECT_TRUE(controller->isTouchEnabled());
        EXPECT_EQ(selector->isTouchEnabled(), r.selectorTouch) << r.id;
        // Carousel and header live in the screen view; a built view takes part between them.
        EXPECT_EQ(selector->getParent(), header->getParent()) << r.id;
        EXPECT_EQ(selector->getZOrder(), 1);
        EXPECT_EQ(header->getZOrder(), 1);
        // Null when the parent view is not itself a delegate; the controller then holds two
        // delegates instead of three.
        auto* view = dynamic_cast<kvCardControllDelegate*>(selector->getParent());
        const auto& delegates = controller->getDelegates();
        ASSERT_EQ(delegates.size(), view ? 3u : 2u) << r.id;
        // The order is part of the check: carousel first, the view if it takes part, header last.
        EXPECT_EQ(delegates.front(), static_cast<kvCardControllDelegate*>(selector));
        if (view) {
            EXPECT_EQ(delegates[1], view);
        }
        EXPECT_EQ(delegates.back(), static_cast<kvCardControllDelegate*>(header));
        // Told before any touch: the header shows the front card (handle 4, "Flame Lord").
        EXPECT_EQ(header->getLabel("TXT_CARDNAME_GCI")->getString(), "Flame Lord") << r.id;
        EXPECT_EQ(header->getLabel("TXT_CARDSCROLL_RECENT_GSC")->getString(), "1");
        EXPECT_EQ(header->getLabel("TXT_CARDLEVEL_GCI")->getString(), "Lv.12");
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0, true);
        fixture.harness().step(2);
        EXPECT_EQ(kvCardSelectorLayer::getCurrentSelector(), nullptr);
    }
}

} // namespace
