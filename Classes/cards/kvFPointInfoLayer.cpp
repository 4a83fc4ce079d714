/*
 * Fills a popup with the friend points collected and held, and with one line on what the held
 * points are good for. The layout's nodes are bound by onAssignMember, after which onNodeLoaded
 * sets the captions and passes the user's figures to SetFPoint. Of the two summon lines one at
 * most is meant to be seen, so showing one goes with hiding the other.
 */
#include "cards/kvFPointInfoLayer.h"

#include "cards/SummonSteps.h"
#include "data/USER_INFO.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/TextUtil.h"
#include "framework/kvScreenHelpers.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

namespace {

// The pointer is taken by reference because setting a stroked text can put a new label in its
// place, and the member has to follow it.
void stroke(eng::StrokeLabel*& label, const char* key) {
    if (label)
        setLabelWithStrokeText(label, SummonSteps::label(key));
}

} // namespace

// Returns null when init fails. The layer is autoreleased, so a caller must add it to a parent or
// retain it to keep it.
kvFPointInfoLayer* kvFPointInfoLayer::create() {
    auto* layer = new kvFPointInfoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvFPointInfoLayer::~kvFPointInfoLayer() = default;

bool kvFPointInfoLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    kvCommonPopupLayer::onAssignMember(target, name, node);
    // The chain stops at the first name that matches. The result is true for unknown names too.
    if (name)
        LayoutBinding::bind(name, "TXT_TITLE_PFG", node, title_) ||
            LayoutBinding::bind(name, "LAB_GETFPOINT_PFG", node, collectedCaption_) ||
            LayoutBinding::bind(name, "LAB_HAVEFPOINT_PFG", node, heldCaption_) ||
            LayoutBinding::bind(name, "TXT_FSUMMON1_PFG", node, summon1_) ||
            LayoutBinding::bind(name, "TXT_FSUMMON2_PFG", node, summon2_) ||
            LayoutBinding::bind(name, "TXT_GETFPOINT_PFG", node, collected_) ||
            LayoutBinding::bind(name, "TXT_HAVEFPOINT_PFG", node, held_);
    return true;
}

void kvFPointInfoLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    stroke(title_, "LAB_FPOINTGET_TITLE");
    stroke(collectedCaption_, "LAB_FPOINT_GET");
    stroke(heldCaption_, "LAB_FPOINT_HAVE");
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    SetFPoint(user.collectedFriendPoint, user.friendPoint);
}

void kvFPointInfoLayer::SetFPoint(int collected, int held) {
    if (collected_)
        collected_->setString(std::to_string(collected));
    if (held_)
        held_->setString(std::to_string(held));
    const int price = SummonSteps::price("FSUMMON_NEEDPOINT");
    if (price == 0) {
        // Without a price neither line can be told.
        OptionalNode::setShown(summon1_, false);
        OptionalNode::setShown(summon2_, false);
        return;
    }
    // With at least one summon affordable, summon1_ tells how many.
    const int n = SummonSteps::summonsFor(held, price);
    if (n != 0) {
        if (!summon1_)
            return;
        summon1_->setString(formatNumberText(SummonSteps::label("LAB_FPOINT_STATE1"), n));
        summon1_->setVisible(n > 0);
        OptionalNode::setShown(summon2_, false);
        return;
    }
    if (!summon2_)
        return;
    // Tells the points still missing: with a price of 200 and 50 points held, the number is 150.
    summon2_->setString(formatNumberText(SummonSteps::label("LAB_FPOINT_STATE2"), price - held));
    OptionalNode::setShown(summon1_, false);
    summon2_->setVisible(true);
}

void kvFPointInfoLayer::pressedConfirmBtn(eng::Ref* sender) {
    // The home screen's chain goes on through the callback it registered.
    kvCommonPopupLayer::pressedConfirmBtn(sender);
}
