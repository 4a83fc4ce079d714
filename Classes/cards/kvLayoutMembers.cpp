/*
 * Keeps a table from upper-cased member names to layout nodes and lets a screen change those nodes
 * by name. Names have to be declared before the layout loads, because bind turns down names it
 * does not know. The setters look the node up, cast it to the kind they need and do nothing when
 * it is missing or of another kind. Calls that may swap a node for a new one write the pointer
 * back, so later lookups do not find the old one. The table does not retain its nodes.
 */
#include "cards/kvLayoutMembers.h"

#include "cards/kvCardImage.h"
#include "data/kvStaticCardDB.h"
#include "framework/kvScreenHelpers.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrameCache.h"

#include <boost/algorithm/string/case_conv.hpp>

namespace {
constexpr const char* kEmptyIcon = "NO_SELECT_CARD.png";
}

std::string kvLayoutMembers::upper(const std::string& name) {
    return boost::algorithm::to_upper_copy(name);
}

// A declared name is known even while its node is still null.
bool kvLayoutMembers::isKnown(const char* name) const {
    return name && known_.count(upper(name)) != 0;
}

bool kvLayoutMembers::bind(const char* name, eng::Node* node) {
    if (!isKnown(name))
        return false;
    known_[upper(name)] = node;
    return true;
}

eng::Node* kvLayoutMembers::node(const std::string& name) const {
    const auto it = known_.find(upper(name));
    return it == known_.end() ? nullptr : it->second;
}

// Null for an unknown name, an unbound member or a node of another class.
eng::Sprite* kvLayoutMembers::sprite(const std::string& name) const {
    return dynamic_cast<eng::Sprite*>(node(name));
}

eng::MenuItem* kvLayoutMembers::button(const std::string& name) const {
    return dynamic_cast<eng::MenuItem*>(node(name));
}

// Stroked labels are not among the kinds tried here; they go through setStrokeText.
void kvLayoutMembers::setText(const std::string& name, const std::string& text) {
    eng::Node* n = node(name);
    if (auto* l = dynamic_cast<eng::TextLabel*>(n))
        l->setString(text);
    else if (auto* b = dynamic_cast<eng::BitmapLabel*>(n))
        b->setString(text);
}

void kvLayoutMembers::setStrokeText(const std::string& name, const std::function<std::string()>& text) {
    auto* label = dynamic_cast<eng::StrokeLabel*>(node(name));
    if (!label)
        return;
    setLabelWithStrokeText(label, text());
    // The call above may have changed the local pointer to a new label, so the table is brought up
    // to date.
    replace(name, label);
}

std::string kvLayoutMembers::textOf(const std::string& name) const {
    eng::Node* n = node(name);
    if (auto* l = dynamic_cast<eng::TextLabel*>(n))
        return l->getString();
    if (auto* b = dynamic_cast<eng::BitmapLabel*>(n))
        return b->getString();
    // A missing member and one without text both read as empty.
    return std::string();
}

void kvLayoutMembers::show(const std::string& name, bool visible) {
    if (eng::Node* n = node(name))
        n->setVisible(visible);
}

bool kvLayoutMembers::isShown(const std::string& name) const {
    eng::Node* n = node(name);
    return n && n->isVisible();
}

void kvLayoutMembers::setEnabled(const std::string& name, bool enabled) {
    if (eng::MenuItem* item = button(name))
        item->setEnabled(enabled);
}

void kvLayoutMembers::showIcon(const std::string& name, const std::string& file, unsigned char opacity) {
    eng::Sprite* icon = sprite(name);
    if (!icon)
        return;
    // Names come from downloaded data: only plain relative ones are opened.
    const bool plain = !file.empty() && kvCardImage::isPlainName(file);
    // A file that fails to load falls back to the empty frame, so the picture of an earlier card
    // does not stay.
    if (!_ExchangeSprite(icon, plain ? file : kEmptyIcon, false))
        _ExchangeSprite(icon, kEmptyIcon, false);
    icon->setOpacity(opacity);
    replace(name, icon);
}

void kvLayoutMembers::showAttribute(const std::string& name, int attribute) {
    eng::Sprite* mark = sprite(name);
    if (!mark)
        return;
    if (attribute == 0) {
        mark->setVisible(false);
        return;
    }
    // The frame is looked up by name in the cache, so its atlas has to be added first.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist");
    const std::string frame = GetElementSmallIconName(attribute);
    if (kvCardImage::isPlainName(frame))
        _ExchangeSprite(mark, frame, true);
    mark->setVisible(true);
    replace(name, mark);
}
