#include "battle/kvRuneLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvScreenHelpers.h"

#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <boost/algorithm/string/predicate.hpp>

namespace {

template <class T> bool bind(const char* name, const char* member, eng::Node* node, T*& out) {
    if (!boost::algorithm::iequals(name, member))
        return false;
    out = dynamic_cast<T*>(node);
    return true;
}

void exchange(eng::Sprite*& sprite, const std::string& file) {
    if (sprite && isPlainImageName(file))
        _ExchangeSprite(sprite, file, false);
}

} // namespace

kvRuneLayer* kvRuneLayer::create() {
    auto* layer = new kvRuneLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvRuneLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name &&
        (bind(name, "SPR_RUNE_IMAGE", node, rune_) || bind(name, "SPR_CARD_ICON", node, cardIcon_) ||
         bind(name, "SPR_CARD_TYPE", node, typeIcon_) || bind(name, "TXT_RUNE_LEVEL", node, levelLabel_)))
        return true;
    return kvCCBLayer::onAssignMember(target, name, node);
}

void kvRuneLayer::SetRuneIcon(const std::string& runeImage, const std::string& cardIcon,
                              const std::string& typeIcon) {
    if (!runeImage.empty())
        exchange(rune_, runeImage);
    exchange(cardIcon_, cardIcon);
    exchange(typeIcon_, typeIcon);
}

void kvRuneLayer::SetRuneLevel(int level, bool isMax) {
    level_ = level;
    if (!levelLabel_)
        return;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    std::string text = db->getUILabelTable("LAB_LEVEL_E") +
                       (isMax ? db->getUILabelTable("LAB_MAX_LEVEL") : std::to_string(level));
    // The level text holds at most 31 bytes.
    levelLabel_->setString(text.substr(0, 31));
}
