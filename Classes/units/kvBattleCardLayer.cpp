/*
 * Connects the named nodes of the icon scene to members as the scene is loaded, then changes their
 * pictures on request. Both picture setters go through showImage, so a call made before the
 * sprites are bound does nothing.
 */
#include "units/kvBattleCardLayer.h"

#include "eng/node/Sprite.h"
#include "eng/texture/TextureCache.h"

#include <strings.h>

namespace {
void showImage(eng::Sprite* sprite, const std::string& image) {
    if (!sprite)
        return;
    if (image.empty()) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    // If the image cannot be loaded, the sprite is shown with the texture it already had.
    if (eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image))
        sprite->setTexture(texture);
}
} // namespace

kvBattleCardLayer* kvBattleCardLayer::create() {
    auto* layer = new kvBattleCardLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleCardLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Names match in any letter case. A node of another type makes the cast give null, and later
    // picture changes are then ignored.
    if (strcasecmp(name, "IMG_BICON_IMAGE_BCI") == 0)
        image_ = dynamic_cast<eng::Sprite*>(node);
    else if (strcasecmp(name, "SPR_BICON_TYPE_BCI") == 0)
        typeIcon_ = dynamic_cast<eng::Sprite*>(node);
    else if (strcasecmp(name, "GROUP_SKILL_EFFECT") == 0)
        skillEffect_ = node;
    else if (strcasecmp(name, "BICON_SELECT_BCI") == 0)
        select_ = node;
    // Every other name is accepted too, bound to nothing.
    return true;
}

void kvBattleCardLayer::completedAnimationSequenceNamed(const char*) {}

void kvBattleCardLayer::SetIcon(const std::string& image) {
    showImage(image_, image);
}

void kvBattleCardLayer::SetTypeIcon(const std::string& image) {
    showImage(typeIcon_, image);
}
