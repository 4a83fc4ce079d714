/*
 * Binds a row's label, number and picture by the member names its subclass passed in, and fills
 * them in showRow. The base class is asked first about each name; a part the layout lacks stays
 * null and is skipped.
 */
#include "framework/kvReviewListBtn.h"

#include "framework/kvListBtnMenu.h"
#include "framework/kvScreenHelpers.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <strings.h>

bool kvReviewListBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (kvListButtonLayer::onAssignMember(target, name, node))
        return true;
    if (!name)
        return false;
    // A node of another type leaves the pointer null and the name counts as not taken.
    if (strcasecmp(name, members_.name) == 0)
        return (name_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (strcasecmp(name, members_.number) == 0)
        return (number_ = dynamic_cast<eng::BitmapLabel*>(node)) != nullptr;
    if (strcasecmp(name, members_.thumbnail) == 0)
        return (thumbnail_ = dynamic_cast<eng::Sprite*>(node)) != nullptr;
    return false;
}

// A rect at y 100 becomes one at y 90 of the same height. The menu is given the shifted area as
// well.
void kvReviewListBtn::setTouchAccetableArea(const eng::Rect& rect) {
    eng::Rect area = rect;
    area.origin.y -= kTouchDrop;
    kvListButtonLayer::setTouchAccetableArea(area);
    if (kvListBtnMenu* menu = getMenu())
        menu->setTouchAccetableArea(area);
}

void kvReviewListBtn::showRow(const std::string& name, int number, const std::string& icon) {
    if (name_)
        name_->setString(name);
    if (number_)
        number_->setString(std::to_string(number));
    if (thumbnail_ && isPlainImageName(icon))
        _ExchangeSprite(thumbnail_, icon, false);
}
