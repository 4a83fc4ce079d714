/*
 * Builds a uniformly styled edit box as a child of a layout placeholder, and tests whether a touch
 * falls on such a box. The options choose size, placement and keyboard; the delegate receives the
 * box's events.
 */
#include "front/PopupEditBox.h"

#include "data/kvSqlite3Mgr.h"

#include "eng/input/Touch.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/ui/EditBox.h"

namespace PopupEditBox {

eng::EditBox* create(eng::Node* placeholder, eng::EditBoxDelegate* delegate, const Options& options) {
    if (!placeholder)
        return nullptr;
    eng::Size size = placeholder->getContentSize();
    // Only the height can be overridden; the width stays the placeholder's.
    if (options.height > 0)
        size.height = options.height;
    eng::EditBox* box = eng::EditBox::create(size, eng::NineSliceSprite::create("CM_BG_005_2.png"));
    if (!box)
        return nullptr;
    box->setContentSize(size);
    if (options.centred) {
        // The placeholder's own size is used, not the overridden one, so a box of height 60 over a
        // placeholder of 40 sticks out 10 above and 10 below.
        const eng::Size area = placeholder->getContentSize();
        box->setAnchorPoint(eng::Point(0.5f, 0.5f));
        box->setPosition(eng::Point(area.width * 0.5f, area.height * 0.5f));
    } else {
        box->setAnchorPoint(eng::Point(0, 0));
        box->setPosition(eng::Point(0, 0));
    }
    box->setFontColor(eng::Color3B(233, 170, 140));
    box->setFontName(kvSqlite3Mgr::sharedInstance()->getConfigTable("BOLD_FONT"));
    box->setFontSize(26);
    box->setMaxLength(options.maxLength);
    box->setReturnType(eng::EditBox::KeyboardReturnType::Done);
    if (options.password)
        box->setInputFlag(eng::EditBox::InputFlag::Password);
    if (options.decimal)
        box->setInputMode(eng::EditBox::InputMode::Decimal);
    box->setDelegate(delegate);
    box->setEnabled(true);
    placeholder->addChild(box);
    return box;
}

bool hits(const eng::EditBox* box, const eng::Touch* touch) {
    if (!box || !touch)
        return false;
    const eng::Point origin = box->convertToWorldSpace(eng::Point(0, 0));
    const eng::Size size = box->getContentSize();
    // The corner is in world space but the size is the box's own, so the rectangle fits a box that
    // is neither scaled nor rotated.
    return eng::Rect(origin.x, origin.y, size.width, size.height).containsPoint(touch->getLocation());
}

} // namespace PopupEditBox
