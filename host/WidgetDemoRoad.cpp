/*
 * Plays scripted touches on the widget demo and prints how the widgets answer. play builds the
 * demo on the running scene, runs the list, sort menu, number, gesture and gauge parts in turn,
 * and takes the demo down again. The parts share demo_ and the touch input. The list part changes
 * the scene near its end and builds a second demo, so the parts after it work on that one. Nothing
 * is returned: the printed lines are the result.
 */
#include "WidgetDemoRoad.h"

#include "HostInput.h"
#include "WidgetDemo.h"

#include "framework/PopNumber.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "framework/kvTableView.h"
#include "framework/kvTableViewBtnLayer.h"
#include "framework/kvTableView_ScrollBar.h"
#include "platform/kvJavaBridge.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/director/View.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrame.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("widgets", text);
}

std::string num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(v));
    return buffer;
}

// Device pixels per design point, as the list's drag threshold measures them.
float pixelsPerPoint() {
    eng::View* view = eng::Director::instance()->getOpenGLView();
    // The mean of both scales: 0.5 and 0.7 give 0.6. Without a view a point counts as one pixel.
    return view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
}

// Two decimals are kept because the value is read against a pixel threshold: 4 points at a scale
// of 1.125 print as 4.50.
std::string pixelsOf(float points) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(points * pixelsPerPoint()));
    return buffer;
}

// The list mixes two kinds of row, the page button and the demo row, so both casts are tried. A
// row of another kind, or one without a label, reads as "?".
std::string rowText(eng::Node* row) {
    if (auto* page = dynamic_cast<kvTableViewBtnLayer*>(row))
        return page->getLabel() ? page->getLabel()->getString() : "?";
    auto* cell = dynamic_cast<kvDemoRow*>(row);
    return cell && cell->getCaption() ? cell->getCaption()->getString() : "?";
}

std::string rowsOf(kvDemoTableView* list) {
    std::string out;
    for (eng::Node* row : list->getRows())
        out += (out.empty() ? "" : ", ") + rowText(row);
    return out;
}

// The row whose top edge is at the top of the view, given the list's offset.
std::string topRow(kvDemoTableView* list) {
    // Turns the top of the view into the container's coordinates. With a view 500 high and an
    // offset of -250 it is 750, so a row 100 high matches when it stands at y 650. The half point
    // of tolerance absorbs rounding.
    const float top = list->getViewSize().height - list->getContentOffset().y;
    for (eng::Node* row : list->getRows())
        if (std::fabs(row->getPositionY() + row->getContentSize().height - top) < 0.5f)
            return rowText(row);
    return "between rows";
}

std::string offsetOf(kvDemoTableView* list) {
    return num(list->getContentOffset().y);
}

const char* directionName(int type) {
    switch (type) {
    case TouchModifier::TOUCH_UP:
        return "up";
    case TouchModifier::TOUCH_DOWN:
        return "down";
    case TouchModifier::TOUCH_RIGHT:
        return "right";
    case TouchModifier::TOUCH_LEFT:
        return "left";
    case TouchModifier::TOUCH_UP_RIGHT:
        return "up-right";
    case TouchModifier::TOUCH_DOWN_RIGHT:
        return "down-right";
    case TouchModifier::TOUCH_UP_LEFT:
        return "up-left";
    case TouchModifier::TOUCH_DOWN_LEFT:
        return "down-left";
    case TouchModifier::TOUCH_DOUBLE_TAP:
        return "double tap";
    case TouchModifier::TOUCH_ENDED:
        return "ended";
    // Covers a value without a name here.
    default:
        return "none";
    }
}

// Receives the sort popup's choice.
class SortReceiver : public eng::Ref {
public:
    // The popup and overlay states are printed from inside the callback, so the log shows what was
    // still open at the moment the choice arrived.
    void onSort(int id) {
        say("sort callback: id " + std::to_string(id) + ", popup " +
            (kvPopUpMgr::instance()->isPopup() ? "open" : "closed") + ", progress overlay " +
            (isProgressShown() ? "shown" : "hidden"));
    }
};

} // namespace

void WidgetDemoRoad::play() {
    // Clears the remembered list offset, so the first list does not open where an earlier screen
    // left one.
    kvSceneChangeMgr::instance()->setListOffset(eng::Point(0, 0));
    demo_ = buildWidgetDemo(eng::Director::instance()->getRunningScene());
    HostInput::frame();
    say("demo screen: a list of 25 rows, a damage number, a gauge and a text view");
    list();
    sortMenu();
    number();
    gestures();
    gaugeAndText();
    demo_->removeFromParent();
    // The demo belonged to its parent, so the pointer may be stale after the removal and is
    // cleared.
    demo_ = nullptr;
    HostInput::frame();
}

void WidgetDemoRoad::list() {
    using L = WidgetDemoLayout;
    // Points at the first demo's list and is good until the scene change below; from there on
    // demo_->list has to be used.
    kvDemoTableView* list = demo_->list;
    // Pages are counted from 0 and printed from 1.
    say("list page " + std::to_string(list->getCurrentPage() + 1) + ": " + rowsOf(list));
    say("list shows " + topRow(list) + " at the top (offset " + offsetOf(list) + ")");
    kvTableView_ScrollBar* bar = list->getScrollBar();
    // Reads the bar afresh at each call, so the same line can be printed before and after a drag
    // and compared.
    auto barState = [&] {
        if (!bar || !bar->getBar())
            return std::string("no scroll bar");
        return "scroll bar " + std::string(bar->isVisible() ? "shown" : "hidden") + ", thumb " +
               num(bar->getBar()->getContentSize().height) + " tall at y " +
               num(bar->getBar()->getPositionY());
    };
    say(barState());

    // A touch that moves less than the drag threshold (device pixels) leaves the list where it is,
    // also while it is held; two steps, since the first step past it only starts the drag.
    const eng::Point at(320, 700);
    // The list covers x 20 to 620 and y 500 to 1000, so this touch starts inside it.
    input_.down(1, at);
    HostInput::frame();
    for (float y : {702.0f, 704.0f}) {
        input_.move(1, eng::Point(320, y));
        HostInput::frame();
    }
    // Read before the release, because letting go can move the list and hide what happened while
    // the finger was down.
    const std::string still = offsetOf(list);
    input_.up(1, eng::Point(320, 704));
    HostInput::frames(0.05);
    // Whether 4 points are under the threshold depends on the screen's scale, so the word is
    // worked out here: at a scale of 1 they are 4 pixels, at 2 they are 8.
    say("drag of 4 points (" + pixelsOf(4) + " pixels on this screen): " +
        (4 * pixelsPerPoint() < kvTableView::kDragThresholdPixels ? "under" : "over") + " the " +
        num(kvTableView::kDragThresholdPixels) + "-pixel threshold, offset " + still + " while held, " +
        offsetOf(list) + " after");

    // Past the threshold: the first step starts the drag, the next ones move the list.
    input_.down(1, at);
    HostInput::frame();
    for (float y : {705.0f, 715.0f, 785.0f}) {
        input_.move(1, eng::Point(320, y));
        HostInput::frame();
    }
    // The touch went from y 700 to 785. The offset is taken while it is still held, to tell
    // following the finger from the snap after the release.
    const std::string held = offsetOf(list);
    input_.up(1, eng::Point(320, 785));
    HostInput::frame();
    say("drag of 85 points: the list follows it (offset " + held +
        "); on release it glides one more step and snaps, " + topRow(list) + " at the top (offset " +
        offsetOf(list) + ")");
    say(barState());

    // A fast fling towards the end stops at the last row.
    input_.drag(eng::Point(320, 520),
                {eng::Point(320, 540), eng::Point(320, 690), eng::Point(320, 840), eng::Point(320, 990)});
    // The fling ran from y 520 to 990, a step of 20 points and then three of 150, and so stayed
    // within the list.
    HostInput::frames(0.05);
    say("fling up: the list stops at its end (offset " + offsetOf(list) + ")");
    say(barState());

    // The page row at the end opens the next page.
    input_.tap(eng::Point(320, L::kListY + 50));
    // The tap was at y 550, 50 points above the list's lower edge, so it needs the fling before it
    // to have brought the page row there.
    HostInput::frame();
    say("tap " + std::string("Next: list page ") + std::to_string(list->getCurrentPage() + 1) + ": " +
        rowsOf(list));

    // Back on the first page, a row press reaches the list's owner.
    list->setCurrentPage(0);
    // The page and position are set before reloadData, so the rows are built for the first page.
    // The events are cleared after that, so the front entry can come from no earlier press.
    list->Listposinit();
    list->reloadData();
    list->events.clear();
    // y 950 is 50 points below the list's upper edge, where the first row lies after the reload.
    input_.tap(eng::Point(320, 950));
    say("tap on the first row: " + (list->events.empty() ? std::string("nothing") : list->events.front()));

    // The offset is remembered when the screen is left and found again on the next one.
    list->setContentOffset(eng::Point(0, -250));
    say("list left at offset " + offsetOf(list) + ", the screen is changed");
    // The offset of -250 must be set before this change, since the list on the next screen is
    // expected to pick it up.
    kvSceneChangeMgr::instance()->changeScene(SCENE_ORGANIZE, nullptr, true, 0.2f, false);
    // Touches come back once the new screen has settled.
    for (int i = 0; i < 60 && !eng::Director::instance()->getTouchDispatcher()->isDispatchEvents(); ++i)
        HostInput::frame();
    // The old pointer is simply replaced: the first demo was part of the scene that has been left.
    demo_ = buildWidgetDemo(eng::Director::instance()->getRunningScene());
    HostInput::frame();
    say("list on the new screen opens at offset " + offsetOf(demo_->list));
}

void WidgetDemoRoad::sortMenu() {
    const char* texts[] = {"LAB_GET_SORT",  "LAB_ATTRIBUTE_SORT", "LAB_ATTACK_SORT",
                           "LAB_HP_SORT",   "LAB_HEAL_SORT",      "LAB_LEVEL_SORT",
                           "LAB_COST_SORT", "LAB_RARE_SORT",      "LAB_TYPE_SORT"};
    std::vector<kvSortDropMenuLayer::SortKey> keys;
    // The ids run from 1 while the array and the buttons count from 0, so index 3 is LAB_HP_SORT
    // with id 4.
    for (int i = 0; i < 9; ++i)
        keys.emplace_back(i + 1, texts[i]);
    eng::RefPtr<SortReceiver> receiver(new SortReceiver());
    // Drops the reference held from new, leaving the RefPtr as the owner. The receiver lasts until
    // this method returns, so the frames that bring the callback are run in here.
    receiver->release();
    // ShowSortMenu takes no arguments; the keys and the callback have to be set beforehand through
    // these static calls.
    kvSortDropMenuLayer::setDropMenuKeys(keys);
    kvSortDropMenuLayer::setDropMenuDisableItem(-1);
    kvSortDropMenuLayer::setReturnCallBack(receiver.get(), kv_sortmenu_selector(SortReceiver::onSort));
    ShowSortMenu();
    HostInput::frames(0.3);
    auto* popup = dynamic_cast<kvSortDropMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    // The cast gives null when no popup or a different one is current, and the button is tested
    // too because it is tapped below.
    if (!popup || !popup->getButton(3)) {
        say("sort menu did not open");
        return;
    }
    std::string choices;
    for (int i = 0; i < kvSortDropMenuLayer::kButtons; ++i)
        if (popup->getLabel(i))
            choices += (choices.empty() ? "" : ", ") + popup->getLabel(i)->getString();
    say("sort menu open: " + choices);
    eng::Node* button = popup->getButton(3);
    const eng::Size size = button->getContentSize();
    // The rectangle is in the button's own space and the tap needs world coordinates. A button of
    // 100 by 40 has its centre at (50, 20) before the transform.
    const eng::Point centre =
        button->nodeToWorldTransform().apply(eng::Rect(0, 0, size.width, size.height)).getCenter();
    say("tap choice 4 (" + popup->getLabel(3)->getString() + ")");
    input_.tap(centre);
    // Printed right after the tap and again after the wait, so the log shows the overlay on both
    // sides of the callback.
    say(std::string("progress overlay ") + (isProgressShown() ? "shown" : "hidden") +
        ", waiting for the choice");
    HostInput::frames(0.15);
    say(std::string("after the choice: popup ") + (kvPopUpMgr::instance()->isPopup() ? "open" : "closed") +
        ", progress overlay " + (isProgressShown() ? "shown" : "hidden"));
}

void WidgetDemoRoad::number() {
    PopNumber* number = demo_->number;
    // Reads the number back from the sprites instead of from its value. A slot that is not fully
    // opaque counts as hidden, and each shown slot is matched against the ten digit frames: 1234
    // lights four of the eight slots and gives "1234".
    auto shown = [&] {
        std::string digits;
        for (int slot = 0; slot < 8; ++slot) {
            eng::Sprite* digit = number->getDigit(slot);
            if (!digit || digit->getOpacity() != 255)
                continue;
            for (int d = 0; d < 10; ++d)
                if (digit->isFrameDisplayed(number->getFrame(d)))
                    digits += static_cast<char>('0' + d);
        }
        return digits;
    };
    // Slot 7 is the last digit, so its x beside the left edge shows how the alignment shifts the
    // whole number.
    auto place = [&](eALIGN_TYPE align, const char* name) {
        number->SetAlignType(align);
        say(std::string("damage number aligned ") + name + ": left edge at x " +
            num(number->GetLeftBottomPoint().x) + ", last digit at x " +
            num(number->getDigit(7)->getPositionX()));
    };
    say("damage number shows " + shown());
    place(eALIGN_LEFT, "left");
    place(eALIGN_CENTER, "centre");
    place(eALIGN_RIGHT, "right");
    // Nine digits for eight slots, which brings out the cap.
    number->resetNumber(987654321);
    say("damage number 987654321 is capped: shows " + shown());
    number->resetNumber(0);
    say("damage number 0 with zero shown: " + shown());
    // Puts back the alignment and value that the builder had set.
    number->SetAlignType(eALIGN_CENTER);
    number->resetNumber(1234);
}

void WidgetDemoRoad::gestures() {
    // Drags in the free area above the list, one step of 60 points each.
    const eng::Point from(320, 1060);
    const struct {
        float dx, dy;
    } steps[] = {{0, 60}, {0, -60}, {60, 0}, {-60, 0}, {60, 60}, {60, -60}, {-60, 60}, {-60, -60}};
    std::string seen;
    for (const auto& s : steps) {
        // Cleared for each drag, since the types are counted from the end of the vector.
        demo_->touchTypes.clear();
        input_.drag(from, {eng::Point(from.x + s.dx, from.y + s.dy)});
        // The pause keeps one drag apart from the next, as touches in quick succession can read as
        // a double tap.
        HostInput::frames(0.5);
        const size_t n = demo_->touchTypes.size();
        // The last entry comes from the end of the touch, so the move is the one before it: begin,
        // move and end make n 3 and the index 1. The test of n also keeps n - 2 from wrapping
        // below zero.
        seen += (seen.empty() ? "" : ", ") +
                std::string(n >= 2 ? directionName(demo_->touchTypes[n - 2]) : "none");
    }
    say("drags of 60 points read as: " + seen);
    demo_->touchTypes.clear();
    input_.tap(from);
    input_.tap(from);
    // Here the last entry is wanted, the one left by the end of the second tap.
    say(std::string("two quick taps read as: ") +
        (demo_->touchTypes.empty() ? "none" : directionName(demo_->touchTypes.back())));
    HostInput::frames(0.5);
}

void WidgetDemoRoad::gaugeAndText() {
    eng::ProgressBar* bar = demo_->gauge ? demo_->gauge->getBar() : nullptr;
    if (bar) {
        for (float percent : {75.0f, 30.0f, 100.0f, 0.0f}) {
            // The shown width is printed beside the sprite's full width so that the share can be
            // checked: 30% of a bar 200 wide is 60.
            bar->setPercentage(percent);
            say("gauge at " + num(percent) + "%: bar " + num(bar->getShownRect().size.width) + " of " +
                num(bar->getSprite()->getContentSize().width) + " points wide");
        }
    }
    kvCommonViewLayer* text = demo_->text;
    if (!text || !text->getTextLabel()) {
        say("text view missing");
        return;
    }
    // Only the first line has a forced break; the twelve sentences form one paragraph, so the
    // further lines counted below come from wrapping.
    std::string notice = "Notice\r\n";
    for (int i = 1; i <= 12; ++i)
        notice += "Line " + std::to_string(i) + " of the news wraps across the width of the text view. ";
    text->SetText(notice, eng::Size(600, 200));
    // The 580 and the 200 are fixed words in the message, so they have to be changed together with
    // the size passed to SetText.
    say("text view: " + std::to_string(text->getTextLabel()->getLines().size()) +
        " lines in 580 points, view grown to " + num(text->getContentSize().height) +
        " points (asked for 200)");
}
