/*
 * Checks kvControlSlider's value, bounds and touch handling on a slider of known size, so that the
 * expected numbers can be worked out by hand. The fixture's make() puts the slider in the scene,
 * hooks up a listener and steps the harness once. Touches go in as world points through world(),
 * and a touch down, move or up is followed by a step before the checks read the slider. The
 * listener keeps value and end events in one list, which shows their order; tests that look at
 * that list clear it after make().
 */
#include "cards/kvControlSlider.h"

#include "eng/input/Touch.h"
#include "eng/node/Sprite.h"

#include "CardsFixture.h"

#include <gtest/gtest.h>

namespace {

// Counts the slider's events in the order they come.
class Listener : public eng::Ref {
public:
    void changed(eng::Ref* sender, unsigned int) {
        events.push_back("value " + std::to_string(static_cast<kvControlSlider*>(sender)->getValue()));
    }
    void ended(eng::Ref*, unsigned int) { events.push_back("end"); }
    std::vector<std::string> events;
};

eng::Sprite* sized(float w, float h) {
    eng::Sprite* s = eng::Sprite::create();
    s->setTextureRect(eng::Rect(0, 0, w, h));
    return s;
}

class Slider : public ::testing::Test {
protected:
    // Track 400 × 20, thumb 40 × 40: the usable track runs from x 20 to 380 in the slider's space.
    kvControlSlider* make(float trackWidth = 400, eng::Sprite* pressed = nullptr) {
        slider =
            kvControlSlider::create(sized(trackWidth, 20), sized(trackWidth, 10), sized(40, 40), pressed);
        slider->setPosition(eng::Point(320, 300));
        slider->setAnchorPoint(eng::Point(0, 0));
        fixture.scene->addChild(slider);
        slider->addTargetWithActionForControlEvents(listener.get(), eng_control_selector(Listener::changed),
                                                    eng::Control::kValueChanged);
        slider->addTargetWithActionForControlEventsEnded(listener.get(),
                                                         eng_control_selector(Listener::ended));
        fixture.harness().step();
        return slider;
    }
    eng::Point world(float x, float y = 20) const { return slider->convertToWorldSpace(eng::Point(x, y)); }

    CardsFixture fixture;
    eng::RefPtr<Listener> listener{new Listener()};
    kvControlSlider* slider = nullptr;
    // new gives the listener a count on top of the one RefPtr holds; releasing it here leaves the
    // RefPtr as the owner. Member initialisers have run by then, so listener is already set.
    Slider() { listener->release(); }
};

// Counts every event the slider sends, the one of its creation included.
class CountingSlider : public kvControlSlider {
public:
    void sendActionsForControlEvents(unsigned int events) override {
        sent.push_back(events);
        kvControlSlider::sendActionsForControlEvents(events);
    }
    std::vector<unsigned int> sent;
};

TEST_F(Slider, CreationGivesValueZeroInZeroToOneWithOneEvent) {
    // Built by new and initWithSprites instead of create, which would make a plain
    // kvControlSlider. The override is thus in place when the initialiser sends its event.
    eng::RefPtr<CountingSlider> s(new CountingSlider());
    s->release();
    ASSERT_TRUE(s->initWithSprites(sized(400, 20), sized(400, 10), sized(40, 40), nullptr));
    EXPECT_EQ(s->sent, std::vector<unsigned int>{256});
    EXPECT_FLOAT_EQ(s->getValue(), 0);
    EXPECT_FLOAT_EQ(s->getMinimumValue(), 0);
    EXPECT_FLOAT_EQ(s->getMaximumValue(), 1);
    EXPECT_EQ(s->getContentSize(), eng::Size(400, 40));
    // Half the thumb's width, the left end of the usable track. The y of 24 is 4 above the middle
    // of the 40 high control.
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPositionX(), 20);
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPositionY(), 24);
    EXPECT_EQ(s->getBackgroundSprite()->getPosition(), eng::Point(200, 20));
    EXPECT_EQ(s->getProgressSprite()->getPosition(), eng::Point(0, 20));
}

TEST_F(Slider, ThumbAndProgressFollowTheValueAndASilentSetSendsNothing) {
    make();
    listener->events.clear();
    // The thumb goes to 20 + 0.5 × 360 = 200, and the progress picture is cut to that same x while
    // its height stays 10.
    slider->setValueWithoutEvent(0.5f);
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 200);
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 200);
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.height, 10);
    slider->setValueWithoutEvent(2);
    EXPECT_FLOAT_EQ(slider->getValue(), 1);
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 380);
    EXPECT_TRUE(listener->events.empty());
    slider->setValue(0.25f);
    EXPECT_EQ(listener->events, std::vector<std::string>{"value 0.250000"});
}

TEST_F(Slider, BoundsStayOrderedAndFireTheEvent) {
    make();
    listener->events.clear();
    slider->setMinimumValue(3); // above the maximum: the maximum moves to 4
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 4);
    EXPECT_FLOAT_EQ(slider->getValue(), 3);
    slider->setMaximumValue(2); // below the minimum: the minimum moves to 1
    EXPECT_FLOAT_EQ(slider->getMinimumValue(), 1);
    // A bound that is pushed along leaves its allowed value behind: the minimum is now 1, while
    // the allowed minimum keeps the 3 set above.
    EXPECT_FLOAT_EQ(slider->getMinimumAllowedValue(), 3);
    EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), 2);
    EXPECT_EQ(listener->events.size(), 2u);
}

TEST_F(Slider, TouchesMapOntoTheUsableTrack) {
    make();
    slider->setValue(0.5f);
    // Grabbing the thumb off its centre keeps the value.
    fixture.harness().touchDown(1, world(210));
    fixture.harness().step();
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    // Touch x 210 less thumb centre 200. The offset is taken off the next point of the drag, so x
    // 300 counts as 290 and gives 270 / 360 = 0.75.
    EXPECT_FLOAT_EQ(slider->getThumbOffset(), 10);
    EXPECT_EQ(slider->getThumbSprite()->getColor(), eng::Color3B(166, 166, 166));
    fixture.harness().touchMove(1, world(300));
    fixture.harness().step();
    EXPECT_FLOAT_EQ(slider->getValue(), (300 - 10 - 20) / 360.0f);
    fixture.harness().touchUp(1, world(300));
    fixture.harness().step();
    EXPECT_EQ(slider->getThumbSprite()->getColor(), eng::Color3B(255, 255, 255));

    // Off the thumb: left and right of the usable track give the ends.
    fixture.harness().tap(world(5));
    // The thumb stood at x 290 after the drag and covered 270 to 310, so the tap at 5 was beside
    // it.
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    fixture.harness().tap(world(395));
    EXPECT_FLOAT_EQ(slider->getValue(), 1);
}

TEST_F(Slider, AllowedValuesStopADrag) {
    make();
    slider->setMinimumAllowedValue(0.25f);
    slider->setMaximumAllowedValue(0.75f);
    fixture.harness().tap(world(395));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    fixture.harness().tap(world(5));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    // setValueWithoutEvent passes the allowed 0.75 that held the tap above and stops only at the
    // maximum 1.
    slider->setValueWithoutEvent(2);
    EXPECT_FLOAT_EQ(slider->getValue(), 1);
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 380);
}

TEST_F(Slider, TheEndCallbackComesOncePerDragAfterTheLastValue) {
    auto* pressed = sized(40, 40);
    pressed->setVisible(false);
    fixture.scene->addChild(pressed);
    make(400, pressed);
    listener->events.clear();
    // The thumb covers x 0 to 40 at value 0, so this touch lands beside it and already changes the
    // value; with the move that makes at least two value events before the end.
    fixture.harness().touchDown(1, world(100));
    fixture.harness().step();
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(slider->getThumbSprite()->getColor(), eng::Color3B(255, 255, 255)); // no tint with a picture
    fixture.harness().touchMove(1, world(200));
    fixture.harness().step();
    fixture.harness().touchUp(1, world(200));
    fixture.harness().step();
    EXPECT_FALSE(pressed->isVisible());
    ASSERT_GE(listener->events.size(), 3u);
    EXPECT_EQ(listener->events.back(), "end");
    EXPECT_EQ(std::count(listener->events.begin(), listener->events.end(), "end"), 1);
}

TEST_F(Slider, ADisabledSliderAnswersOnlyItsThumb) {
    make();
    slider->setValue(0.5f);
    slider->setEnabled(false);
    // x 380 is off the thumb, which covers 180 to 220 at value 0.5, so the disabled slider ignores
    // the tap; x 200 is on it and still selects.
    fixture.harness().tap(world(380));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    fixture.harness().touchDown(1, world(200));
    fixture.harness().step();
    EXPECT_TRUE(slider->isSelected());
    fixture.harness().touchUp(1, world(200));
    fixture.harness().step();
    EXPECT_FALSE(slider->isSelected());
}

TEST_F(Slider, ATrackNoWiderThanTheThumbGivesTheMinimum) {
    // The usable track would be 30 - 40 = -10 wide. With no positive width to divide by, the left,
    // middle and right must all give the minimum, and so must the direct call below.
    make(30);
    for (float x : {0.f, 15.f, 30.f}) {
        fixture.harness().tap(world(x));
        EXPECT_FLOAT_EQ(slider->getValue(), 0) << x;
    }
    EXPECT_FLOAT_EQ(slider->valueForLocation(eng::Point(25, 20)), 0);
}

} // namespace
