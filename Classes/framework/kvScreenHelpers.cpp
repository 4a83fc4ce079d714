/*
 * Swaps labels and sprites in a live node tree, recolours whole trees and checks image names. Both
 * swaps build the new node first, so a failed creation leaves the tree as it was. They then copy
 * what they need from the old node, detach it and redirect the caller's pointer.
 */
#include "framework/kvScreenHelpers.h"

#include "eng/layout/LayoutNames.h"
#include "eng/node/Node.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"

#include <algorithm>

eng::StrokeLabel* setLabelWithStrokeText(eng::StrokeLabel*& label, const std::string& text) {
    if (!label)
        return nullptr;
    eng::StrokeLabel* old = label;
    eng::StrokeLabel* fresh = eng::StrokeLabel::create();
    if (!fresh)
        return old;
    fresh->setString(text);
    // Everything is read from the old label before it is detached, because removal may release the
    // last reference to it.
    fresh->setContentSize(old->getContentSize());
    fresh->setDimensions(old->getContentSize());
    fresh->setPosition(old->getPosition());
    fresh->setAnchorPoint(old->getAnchorPoint());
    fresh->setFontName(old->getFontName());
    fresh->setFontSize(old->getFontSize());
    fresh->setOpacity(old->getOpacity());
    fresh->setColor(old->getColor());
    fresh->setStrokeColor(old->getStrokeColor());
    fresh->setStrokeSize(old->getStrokeSize());
    fresh->setHorizontalAlignment(old->getHorizontalAlignment());
    // The new label answers to the old one's layout name.
    if (const std::string* name = eng::LayoutNames::get(old)) {
        const std::string copy = *name; // set may move the entry name points at
        eng::LayoutNames::set(fresh, copy);
    }
    eng::Node* parent = old->getParent();
    if (parent) {
        old->removeFromParentAndCleanup(true);
        parent->addChild(fresh);
    }
    // The caller's variable is redirected even when there was no parent; the new label is then
    // attached to nothing.
    label = fresh;
    return fresh;
}

bool _ExchangeSprite(eng::Sprite*& sprite, const std::string& name, bool byFrame) {
    if (!sprite)
        return false;
    eng::Sprite* fresh = byFrame ? eng::Sprite::createWithSpriteFrameName(name) : eng::Sprite::create(name);
    if (!fresh)
        return false;
    // Position is the only property carried over; scale, anchor, colour and opacity are those of a
    // new sprite.
    fresh->setPosition(sprite->getPosition());
    eng::Node* parent = sprite->getParent();
    sprite->removeFromParentAndCleanup(true);
    if (parent)
        parent->addChild(fresh);
    sprite = fresh;
    return true;
}

void setSpriteColorRecursively(eng::Node* node, const eng::Color3B& color, unsigned char opacity) {
    if (!node)
        return;
    // Nodes of other kinds are left unchanged but still searched for sprites below them.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        sprite->setOpacity(opacity);
        sprite->setColor(color);
    }
    for (eng::Node* child : node->getChildren())
        setSpriteColorRecursively(child, color, opacity);
}

bool isPlainImageName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Compares whole parts between slashes: "a/../b" fails at its second part, while "a..b"
        // passes. Without the min, a last part would give npos, and end + 1 would wrap to 0 and
        // loop forever.
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
