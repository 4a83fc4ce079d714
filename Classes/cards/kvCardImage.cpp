/*
 * Turns card picture names into sprites or frames and swaps them into a layout. Both ways of
 * looking up a picture pass isPlainName first, so a refused name reaches neither the file system
 * nor the frame cache.
 */
#include "cards/kvCardImage.h"

#include "eng/node/Sprite.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/SpriteFrameCache.h"

bool kvCardImage::isPlainName(const std::string& name) {
    // A std::string can carry a NUL that a C file call would take as the end of the name, so the
    // checked name and the opened one could differ.
    return eng::FileUtils::isSafeRelativeName(name) && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && name.front() != '/';
}

eng::Sprite* kvCardImage::fromFile(const std::string& name) {
    return isPlainName(name) ? eng::Sprite::create(name) : nullptr;
}

eng::SpriteFrame* kvCardImage::frame(const std::string& name, const char* atlas) {
    if (!isPlainName(name))
        return nullptr;
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    if (atlas)
        cache->addSpriteFramesWithFile(atlas);
    return cache->spriteFrameByName(name);
}

eng::Sprite* kvCardImage::fromFrame(const std::string& name, const char* atlas) {
    eng::SpriteFrame* f = frame(name, atlas);
    return f ? eng::Sprite::createWithSpriteFrame(f) : nullptr;
}

bool kvCardImage::exchange(eng::Sprite*& member, eng::Sprite* fresh, int z) {
    if (!member || !fresh)
        return false;
    // Position, anchor and parent are read before the removal, which may free the old sprite.
    // Nothing else, such as scale or visibility, is carried over.
    fresh->setPosition(member->getPosition());
    fresh->setAnchorPoint(member->getAnchorPoint());
    eng::Node* parent = member->getParent();
    member->removeFromParentAndCleanup(true);
    if (parent)
        parent->addChild(fresh, z);
    member = fresh;
    return true;
}
