/*
 * Checks how frames of different pixel sizes are fitted to a design box of 640 by 1136 units. A
 * table drives the first test, which compares the scale, the design size and the margin that
 * centres the box. The second sends raw pixel touches through the view and the dispatcher to a
 * catcher and compares where they land in box units. The frame size has to be in the harness
 * configuration before the harness is built, and the box is fitted after that.
 */
#include "support/AppHarness.h"

#include "eng/eng.h"

#include <gtest/gtest.h>

using namespace eng;

// A frame in pixels and the values expected once the box is fitted. For 720x1280 the scale is 720
// / 640 = 1.125, and 1280 / 1.125 = 1137.8 is cut to 1137. For 1536x2048 the height decides: 1536
// / (2048 / 1136) = 852 units across, and (852 - 640) / 2 gives the margin of 106.
struct FitCase {
    int frameW, frameH;
    Size standard;
    Point margin;
    Size design;
    float scale;
};

class DesignBoxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(DesignBoxFit, StandardSizeMarginDesignSizeAndScale) {
    const FitCase& c = GetParam();
    HarnessConfig config;
    config.frameWidth = c.frameW;
    config.frameHeight = c.frameH;
    AppHarness h(config);
    Director* d = Director::instance();
    EXPECT_EQ(d->getWinSize(), Size(c.frameW, c.frameH)) << "before the design size: the frame in pixels";
    h.fitDesignBox();
    EXPECT_EQ(d->getStandardSize(), c.standard);
    EXPECT_EQ(d->getCenterMargin(), c.margin);
    EXPECT_EQ(d->getWinSize(), c.design);
    EXPECT_EQ(d->getWinSizeInPixels(), Size(c.frameW, c.frameH));
    EXPECT_FLOAT_EQ(h.view().getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(h.view().getScaleY(), c.scale);
    EXPECT_EQ(d->getDrawTranslation(), c.margin);
    d->setProjection(); // a projection reset keeps the translation
    EXPECT_EQ(d->getDrawTranslation(), c.margin);
}

INSTANTIATE_TEST_SUITE_P(Table, DesignBoxFit,
                         ::testing::Values(
                             // taller than the box; the standard height 1137 still gives no margin
                             FitCase{720, 1280, {640, 1137}, {0, 0}, {640, 1136}, 1.125f},
                             FitCase{1080, 1920, {640, 1137}, {0, 0}, {640, 1136}, 1.6875f},
                             // wider: centred horizontally
                             FitCase{1536, 2048, {852, 1136}, {106, 0}, {852, 1136}, 2048.0f / 1136.0f},
                             FitCase{768, 1024, {852, 1136}, {106, 0}, {852, 1136}, 1024.0f / 1136.0f},
                             // much taller: centred vertically, odd difference truncates
                             FitCase{1080, 2340, {640, 1386}, {0, 125}, {640, 1386}, 1.6875f},
                             FitCase{1440, 2960, {640, 1315}, {0, 89}, {640, 1315}, 2.25f},
                             // exactly the box's proportions: the second branch
                             FitCase{1280, 2272, {640, 1136}, {0, 0}, {640, 1136}, 2.0f},
                             FitCase{640, 1136, {640, 1136}, {0, 0}, {640, 1136}, 1.0f}),
                         [](const auto& info) {
                             // Names each case after its frame, such as 720x1280. Test names must
                             // be unique and made of letters, digits and underscores, so a frame
                             // size can stand in the table only once.
                             return std::to_string(info.param.frameW) + "x" +
                                    std::to_string(info.param.frameH);
                         });

namespace {
// Keeps the location of each touch that begins, as the dispatcher delivers it.
class Catcher : public Ref, public TargetedTouchDelegate {
public:
    static Catcher* create() {
        auto* c = new Catcher();
        c->autorelease();
        return c;
    }
    bool touchBegan(Touch* t) override {
        where.push_back(t->getLocation());
        return true;
    }
    std::vector<Point> where;
};
} // namespace

TEST(DesignBox, PlatformTouchesArriveInDesignBoxCoordinatesWithoutTheMargin) {
    struct Case {
        int w, h;
        Point pixel;
        Point expected;
    };
    // On 1536x2048 the centre pixel 768 is 426 design units from the left, and 426 - 106 = 320. On
    // 1080x2340, 1170 / 1.6875 - 125 misses 568 by a third of a unit: the 1386 design units cover
    // only 2338.875 pixels, so half of the spare 1.125 pixels has to be counted too.
    const std::vector<Case> cases = {
        {640, 1136, {0, 0}, {0, 1136}},        // top left corner of the screen, y up
        {640, 1136, {320, 568}, {320, 568}},   // centre
        {1536, 2048, {768, 1024}, {320, 568}}, // centre of a wide screen is the box centre
        {1536, 2048, {0, 2048}, {-106, 0}},    // bottom left of the screen lies in the left margin
        {1080, 2340, {540, 1170}, {320, 568}}, // tall screen
    };
    for (const Case& c : cases) {
        HarnessConfig config;
        config.frameWidth = c.w;
        config.frameHeight = c.h;
        AppHarness h(config);
        h.fitDesignBox();
        // create() leaves the catcher to the autorelease pool, so this reference keeps it alive
        // while the test reads its points.
        RefPtr<Catcher> catcher(Catcher::create());
        Director::instance()->getTouchDispatcher()->addTargetedDelegate(catcher.get(), 0, true);
        // The view takes touches as parallel arrays with one element per finger.
        const int ids[] = {1};
        const float xs[] = {c.pixel.x};
        const float ys[] = {c.pixel.y};
        h.view().handleTouchesBegin(1, ids, xs, ys);
        h.view().handleTouchesEnd(1, ids, xs, ys);
        ASSERT_EQ(catcher->where.size(), 1u);
        EXPECT_NEAR(catcher->where[0].x, c.expected.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(catcher->where[0].y, c.expected.y, 0.01f) << c.w << "x" << c.h;

        // The harness's own taps are given in design-box coordinates and come back unchanged.
        catcher->where.clear();
        h.tap(Point(100, 200));
        ASSERT_EQ(catcher->where.size(), 1u);
        EXPECT_NEAR(catcher->where[0].x, 100, 0.01f);
        EXPECT_NEAR(catcher->where[0].y, 200, 0.01f);
    }
}
