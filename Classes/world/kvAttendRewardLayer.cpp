/*
 * Fills the attendance reward popup, one cell per day, and plays a stamp on today's cell. While
 * the layout loads, onAssignMember sorts its nodes into days_ by the day number in their names.
 * onNodeLoaded then walks the reward records and has SetDay write into those nodes, so the binding
 * has to come first. The stamp is loaded in SetDay but starts only when the "OPEN" animation ends.
 * Its animation manager is retained from then until "ANI_STAMP_ON" ends or the layer is destroyed.
 */
#include "world/kvAttendRewardLayer.h"

#include "data/ConfigNumber.h"
#include "data/STATIC_CARDINFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvScreenHelpers.h"
#include "world/kvAttendRewardMgr.h"

#include "eng/layout/AnimationManager.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using OptionalNode::setShown;

} // namespace

kvAttendRewardLayer::~kvAttendRewardLayer() {
    releaseStampTimeline();
}

void kvAttendRewardLayer::releaseStampTimeline() {
    // The pointer is nulled after the release, so the destructor can call this again after the
    // animation has ended.
    if (stampManager_) {
        stampManager_->release();
        stampManager_ = nullptr;
    }
}

int kvAttendRewardLayer::dayOfName(const std::string& name, const std::string& prefix) {
    // find_last_of looks for any one character of the prefix, not for the whole prefix. That works
    // because the prefixes hold no digits: in "LAB_REWARD_VALUE12" the last match is the E and the
    // rest reads as 12. A name without a number gives 0, which dayNodes rejects.
    const std::size_t last = name.find_last_of(prefix);
    if (last == std::string::npos)
        return 0;
    return std::atoi(name.c_str() + last + 1);
}

// Days count from 1 and the array from 0. Null for a day outside the range lets callers ignore
// such nodes and records.
kvAttendRewardLayer::DayNodes* kvAttendRewardLayer::dayNodes(int day) {
    if (day < 1 || day > kDays)
        return nullptr;
    return &days_[static_cast<std::size_t>(day - 1)];
}

bool kvAttendRewardLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return kvCommonPopupLayer::onAssignMember(target, name, node);
    if (LayoutBinding::sameName(name, "LAB_TITLE_PAR") || LayoutBinding::sameName(name, "LAB_MESSAGE_PAR")) {
        if (auto* t = dynamic_cast<eng::TextLabel*>(node))
            t->setString(label(LayoutBinding::sameName(name, "LAB_TITLE_PAR") ? "LAB_ATTEND_REWARD_TITLE"
                                                                              : "LAB_ATTEND_REWARD_COMMENT"));
        return true;
    }
    const std::string n = name;
    // "GROUP_REWARD_TYPE2_5" is kind 2 of day 5 and lands in days_[4].kinds[1]. These names are
    // handled before the patterns below because they also contain "GROUP_". A day out of range
    // still counts as handled.
    for (int k = 1; k <= kKinds; ++k) {
        const std::string prefix = "GROUP_REWARD_TYPE" + std::to_string(k) + "_";
        if (n.compare(0, prefix.size(), prefix) == 0) {
            if (DayNodes* d = dayNodes(std::atoi(n.c_str() + prefix.size())))
                d->kinds[static_cast<std::size_t>(k - 1)] = node;
            return true;
        }
    }
    struct Pattern {
        const char* prefix;
        void (*bind)(DayNodes&, eng::Node*);
    };
    // A node of an unexpected class is stored as null by the cast, and SetDay leaves it alone. The
    // card level stays a plain node because it may be either of two label classes.
    static const Pattern patterns[] = {
        {"LAB_REWARD_VALUE", [](DayNodes& d, eng::Node* x) { d.value = dynamic_cast<eng::TextLabel*>(x); }},
        {"GRA_REWARD_CLEAR", [](DayNodes& d, eng::Node* x) { d.cleared = dynamic_cast<eng::Sprite*>(x); }},
        {"SPR_CICON_IMAGE_", [](DayNodes& d, eng::Node* x) { d.cardIcon = dynamic_cast<eng::Sprite*>(x); }},
        {"TXT_CICON_LEVEL_", [](DayNodes& d, eng::Node* x) { d.cardLevel = x; }},
        {"SPR_CICON_TYPE_", [](DayNodes& d, eng::Node* x) { d.cardType = dynamic_cast<eng::Sprite*>(x); }},
        {"GROUP_",
         [](DayNodes& d, eng::Node* x) {
             d.group = x;
             // Cells start hidden and SetDay shows them again, so a day without a reward record
             // stays out of sight.
             if (x)
                 x->setVisible(false);
         }},
    };
    for (const Pattern& p : patterns)
        if (n.find(p.prefix) != std::string::npos && n.find("GROUP_REWARD_TYPE") == std::string::npos) {
            if (DayNodes* d = dayNodes(dayOfName(n, p.prefix)))
                p.bind(*d, node);
            return true;
        }
    return kvCommonPopupLayer::onAssignMember(target, name, node);
}

void kvAttendRewardLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    kvAttendRewardMgr* rewards = kvAttendRewardMgr::Instance();
    // With a count of 3, days 1 and 2 are marked as cleared, day 3 gets the stamp and later days
    // show only their reward.
    const int count = kvUserStatus::Instance()->getAttendDay();
    const int last = std::min(rewards->size(), kDays);
    // Days are visited by number up to the number of records.
    for (int d = 1; d <= last; ++d)
        if (const kvAttendRewardMgr::ATTEND_REWARD_ITEM* item = rewards->GetItem(d))
            SetDay(item->day, item->value, item->type, item->day < count, item->day == count);
}

std::string kvAttendRewardLayer::valueText(int type, const std::string& value) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
        return label("LAB_NUMBERUNIT") + value;
    case 5: {
        // A card value is the card number, a dot and the level, so "120.3" looks up the name of
        // card 120. Without a dot the whole text is taken as the number.
        const std::size_t dot = value.rfind('.');
        return GetCardInfoByIndex(std::atoi(value.substr(0, dot).c_str())).name;
    }
    case 6:
        // The text before ".csv" serves as the configuration key; without that ending the whole
        // value does.
        return kvSqlite3Mgr::sharedInstance()->getConfigTable(value.substr(0, value.find(".csv")));
    default:
        return "";
    }
}

void kvAttendRewardLayer::SetDay(int day, const std::string& value, int type, bool cleared, bool today) {
    DayNodes* d = dayNodes(day);
    if (!d)
        return;
    setShown(d->group, true);
    // The stamp_ check keeps this to one stamp, even if SetDay is called again for today.
    if (today && d->group && !stamp_) {
        stamp_ = addLayerFromCCBIReader<kvCCBLayer>("COMMON_ATTEND_STAMP.ccbi", d->group, "", false, this,
                                                    true, nullptr);
        if (stamp_ && stamp_->getAnimationManager()) {
            stampManager_ = stamp_->getAnimationManager();
            stampManager_->retain();
        }
    }
    if (d->value)
        d->value->setString(valueText(type, value));
    setShown(d->cleared, cleared);
    // Shows the node of the matching kind and hides the others; a type outside the range hides
    // them all.
    for (int k = 1; k <= kKinds; ++k)
        setShown(d->kinds[static_cast<std::size_t>(k - 1)], k == type);
    // What follows fills the card icon, level and frame, which only kind 5 has.
    if (type != 5)
        return;
    const std::size_t dot = value.rfind('.');
    const int card = std::atoi(value.substr(0, dot).c_str());
    // A value without a dot means level 1: "120.3" gives card 120 at level 3, and "120" gives the
    // same card at level 1.
    const int level = dot == std::string::npos ? 1 : std::atoi(value.c_str() + dot + 1);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string icon = db->getTableDataByTableNameAndIndex("Resource_card", card, "icon");
    // If the name is not accepted, the sprite keeps the image it has from the layout.
    if (d->cardIcon && isPlainImageName(icon))
        _ExchangeSprite(d->cardIcon, icon, false);
    const std::string levelText = label("LAB_LEVEL_E") + std::to_string(level);
    if (auto* t = dynamic_cast<eng::TextLabel*>(d->cardLevel))
        t->setString(levelText);
    else if (auto* b = dynamic_cast<eng::BitmapLabel*>(d->cardLevel))
        b->setString(levelText);
    // The frame takes two lookups: the card's row gives its attribute, and that number is the row
    // of the frame image.
    const int attribute =
        ConfigNumber::toInt(db->getTableDataByTableNameAndIndex("UserCardData", card, "Attr1"));
    const std::string frame =
        db->getTableDataByTableNameAndIndex("Resource_card_type", attribute, "small_image");
    if (d->cardType && isPlainImageName(frame))
        _ExchangeSprite(d->cardType, frame, true);
}

void kvAttendRewardLayer::completedAnimationSequenceNamed(const char* name) {
    kvCommonPopupLayer::completedAnimationSequenceNamed(name);
    if (!name)
        return;
    // Both must be set for the stamp to start. Once its animation has ended the manager is null,
    // so a later "OPEN" does not play it again.
    if (std::string(name) == "OPEN" && stamp_ && stampManager_) {
        stamp_->runAnimation("ANI_STAMP_ON");
    } else if (std::string(name) == "ANI_STAMP_ON") {
        releaseStampTimeline();
    }
}

void kvAttendRewardLayer::pressedConfirmBtn(eng::Ref* sender) {
    // The opener's next step runs from the base confirm; the card stores nothing itself.
    kvCommonPopupLayer::pressedConfirmBtn(sender);
}
