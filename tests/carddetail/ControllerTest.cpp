/*
 * Feeds touches to a kvCardController and checks which of its three delegates are asked, in what
 * order, and what they are told. A touch goes from press to drag to drop: a delegate claims the
 * press with a card handle, a move naming the same handle starts the drag, and the release looks
 * for a delegate whose target holds the point. The delegates write to one shared call list, so the
 * order between them can be compared.
 */
#include "CardDetailFixture.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/node/Sprite.h"

namespace {

// A delegate with scripted answers that records what it is asked and told, in one shared order.
class Scripted : public kvCardControllDelegate {
public:
    // Keeps a reference to the list, which therefore has to be constructed before the delegate and
    // outlive it.
    Scripted(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    int hasTouchResponse(kvCardController*, const eng::Point& p) override {
        calls_.push_back(name_ + ".hasTouchResponse");
        points.push_back(p);
        // -1 means no target here. As targetId also starts at -1, a delegate without a configured
        // target never accepts a drop.
        return target.containsPoint(p) ? targetId : -1;
    }
    void didSelectionChanged(kvCardController*, int index, int handle) override {
        // Stored as {handle, index}, the reverse of the parameter order, to match the arguments of
        // selectionDidChange().
        changed.push_back({handle, index});
    }
    void didSelectionDecided(kvCardController*, int handle, int t) override {
        decided.push_back({handle, t});
    }
    void didItemSelected(kvCardController*, int handle) override { selected.push_back(handle); }
    int ctrlTouchBegan(eng::TouchSet*) override {
        calls_.push_back(name_ + ".began");
        return began;
    }
    int ctrlTouchMoved(eng::TouchSet*) override {
        calls_.push_back(name_ + ".moved");
        return moved;
    }
    int ctrlTouchEnded(eng::TouchSet*) override {
        calls_.push_back(name_ + ".ended");
        return 0;
    }

    // began and moved are the card handles returned for a press and a move; 0 claims nothing.
    int began = 0, moved = 0, targetId = -1;
    eng::Rect target;
    std::vector<eng::Point> points;
    std::vector<std::pair<int, int>> changed, decided;
    std::vector<int> selected;

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class Controller : public ::testing::Test {
protected:
    // Delegates are added in the order a, b, c. Since they are asked from the last to the first, c
    // is always heard before b, and b before a.
    Controller() {
        CardDetailFixture::hold({{101, 1, 1}, {102, 2, 1}});
        controller = kvCardController::create();
        controller->setTouchEnabled(true);
        fixture.scene->addChild(controller);
        for (Scripted* d : {&a, &b, &c})
            controller->addDelegate(d);
        fixture.harness().step();
    }
    void down(eng::Point p) {
        // The events are queued for touch 1, and the frame stepped afterwards delivers them before
        // the test goes on.
        fixture.harness().touchDown(1, p);
        fixture.harness().step();
    }
    void move(eng::Point p) {
        fixture.harness().touchMove(1, p);
        fixture.harness().step();
    }
    void up(eng::Point p) {
        fixture.harness().touchUp(1, p);
        fixture.harness().step();
    }
    // Counts only the slide sound, so other effects played since the mark do not disturb the
    // result.
    std::vector<std::string> slideSounds(size_t mark) {
        std::vector<std::string> out;
        for (const std::string& e : eng::AudioEngine::recorder().effectsPlayed(mark))
            if (e == "sounds/SE_CARD_SLIDE.wav")
                out.push_back(e);
        return out;
    }

    CardDetailFixture fixture;
    kvCardController* controller = nullptr;
    // Declared before a, b and c because their constructors take a reference to it.
    std::vector<std::string> calls;
    Scripted a{"a", calls}, b{"b", calls}, c{"c", calls};
};

TEST_F(Controller, DelegatesAreAskedFromTheLastToTheFirstAndAnUnclaimedTouchReachesNoOne) {
    b.began = 101;
    a.began = 102;
    down({100, 500});
    // b claims the press with 101, so a is never asked although it would have answered 102.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.began", "b.began"}));
    EXPECT_EQ(controller->getPressedCard(), 101);
    up({100, 500});
    EXPECT_EQ(controller->getPressedCard(), 0);

    a.began = b.began = 0;
    calls.clear();
    down({100, 500});
    move({100, 400});
    up({100, 400});
    // Nobody claimed the press, so neither the move nor the release is passed on.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.began", "b.began", "a.began"}));
    EXPECT_EQ(controller->getDragIcon(), nullptr);
}

TEST_F(Controller, AMoveNamingAnotherCardStartsNoDrag) {
    // The press is for 101 but the move names 102; a drag needs both to agree.
    a.began = 101;
    b.moved = 102;
    down({100, 500});
    move({100, 400});
    EXPECT_EQ(controller->getDragIcon(), nullptr);
    up({100, 400});
}

TEST_F(Controller, TheIconFollowsTheTouchAndTurnsSolidOverATarget) {
    // Different delegates may supply the two answers: a claims the press and b names the same card
    // on the move.
    a.began = b.moved = 101;
    b.target = {0, 0, 640, 300};
    b.targetId = 3;
    const size_t mark = eng::AudioEngine::recorder().mark();
    down({100, 500});
    move({100, 450});
    eng::Sprite* icon = controller->getDragIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), controller);
    EXPECT_EQ(icon->getZOrder(), kvCardController::kDragIconZ);
    EXPECT_EQ(controller->getDraggedCard(), 101);
    // The sound belongs to the start of the drag, so it is heard once.
    EXPECT_EQ(slideSounds(mark).size(), 1u);
    // At y 450 the touch is above b's target, which ends at 300, so the icon stays translucent and
    // reduced.
    EXPECT_EQ(icon->getOpacity(), 200);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 510); // 60 above the touch

    down({500, 500}); // a second touch during the drag changes nothing
    EXPECT_EQ(controller->getPressedCard(), 101);

    move({120, 200});
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(icon->getPositionX(), 120);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 260);

    // Cleared so that only the calls made by the release remain to be compared.
    calls.clear();
    up({120, 200});
    EXPECT_EQ(controller->getDragIcon(), nullptr);
    // The drop is announced to all three delegates, not just to b, whose target took it.
    for (Scripted* d : {&a, &b, &c})
        EXPECT_EQ(d->decided, (std::vector<std::pair<int, int>>{{101, 3}}));
    // Every delegate hears the end; the targets are asked until one answers.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.ended", "c.hasTouchResponse", "b.ended",
                                               "b.hasTouchResponse", "a.ended"}));
}

TEST_F(Controller, AReleaseAwayFromEveryTargetDropsNothing) {
    a.began = a.moved = 101;
    down({100, 500});
    move({100, 450});
    ASSERT_NE(controller->getDragIcon(), nullptr);
    // All three still have targetId -1, so the drag ends without a decision.
    up({100, 450});
    EXPECT_EQ(controller->getDragIcon(), nullptr);
    for (Scripted* d : {&a, &b, &c})
        EXPECT_TRUE(d->decided.empty());
}

TEST_F(Controller, ACancelledDragEndsWithoutADropAndTheNextTouchStartsAfresh) {
    a.began = a.moved = 101;
    // The target covers the point of the touch, so an ordinary release here would drop the card;
    // only the cancel prevents it.
    c.target = {0, 0, 640, 1136};
    c.targetId = 3;
    down({100, 500});
    move({100, 450});
    ASSERT_NE(controller->getDragIcon(), nullptr);
    calls.clear();
    fixture.harness().touchCancel(1);
    fixture.harness().step();
    EXPECT_EQ(controller->getDragIcon(), nullptr);
    EXPECT_EQ(controller->getPressedCard(), 0);
    EXPECT_EQ(controller->getDraggedCard(), 0);
    // The delegates hear that the touch ended, but none is asked for a target.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.ended", "b.ended", "a.ended"}));
    for (Scripted* d : {&a, &b, &c})
        EXPECT_TRUE(d->decided.empty());

    // A new touch id runs through the whole sequence again, to show that the cancel left nothing
    // behind.
    fixture.harness().touchDown(2, {100, 500});
    fixture.harness().step();
    fixture.harness().touchMove(2, {100, 450});
    fixture.harness().step();
    EXPECT_NE(controller->getDragIcon(), nullptr);
    fixture.harness().touchUp(2, {100, 450});
    fixture.harness().step();
    // One entry only: the drop of the second touch, none from the cancelled one.
    EXPECT_EQ(a.decided, (std::vector<std::pair<int, int>>{{101, 3}}));
}

TEST_F(Controller, SelectionsAreForwardedWithTheSlideSoundButNotToTheCarouselsDefaults) {
    const size_t mark = eng::AudioEngine::recorder().mark();
    controller->selectionDidChange(101, 4);
    EXPECT_EQ(a.changed, (std::vector<std::pair<int, int>>{{101, 4}}));
    fixture.harness().advance(0.5);
    controller->selectionDidDecide(102, 5);
    // Only the handle reaches didItemSelected(); the second argument, 5, is not part of it.
    EXPECT_EQ(c.selected, std::vector<int>{102});
    // One sound for the change and one for the decision.
    EXPECT_EQ(slideSounds(mark).size(), 2u);
}

} // namespace
