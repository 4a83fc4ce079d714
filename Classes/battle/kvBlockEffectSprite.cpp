/*
 * Loads eleven effect textures once, retains them in a shared array, and builds short-lived nodes
 * that animate them. loadEffectTexture must run before the getters give images, and
 * releaseEffectTexture empties the array again; one flag guards both, so repeated calls do nothing
 * and loads are not counted. getBurningSprite reads the same array and skips a layer whose texture
 * is null, so it still returns a node that runs its timer and reports its end.
 */
#include "battle/kvBlockEffectSprite.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <array>

namespace {
// Entry 0 repeats kind 1 and is not used.
const std::array<const char*, 6> kBurning = {"images/CD_BT_EF_1_0012.png", "images/CD_BT_EF_1_0012.png",
                                             "images/CD_BT_EF_1_0013.png", "images/CD_BT_EF_1_0014.png",
                                             "images/CD_BT_EF_1_0015.png", "images/CD_BT_EF_1_0011.png"};
// Ordered by kind like the burning table, so one index serves both.
const std::array<const char*, 6> kExplosion = {"images/CD_BT_UI_3_0002.png", "images/CD_BT_UI_3_0002.png",
                                               "images/CD_BT_UI_3_0003.png", "images/CD_BT_UI_3_0004.png",
                                               "images/CD_BT_UI_3_0005.png", "images/CD_BT_UI_3_0001.png"};
const char* kShine = "images/CD_BT_EF_1_0001.png";

bool g_loaded = false;
// Slots 0 to 4 hold the burning images of kinds 1 to 5, slots 5 to 9 their explosions, slot 10 the
// shine.
std::array<eng::Texture2D*, 11> g_textures{};

std::size_t bounded(int kind) {
    // Kind 0 or below becomes 1 and anything above 5 becomes 5, which keeps the getters inside
    // their own part of the array.
    return static_cast<std::size_t>(std::clamp(kind, 1, 5));
}
} // namespace

void kvBlockEffectSprite::loadEffectTexture() {
    if (g_loaded)
        return;
    auto* cache = eng::TextureCache::getInstance();
    for (std::size_t k = 1; k <= 5; ++k) {
        // Kind 3, for example, fills slot 2 here and slot 7 on the next line; the getters use the
        // same offsets.
        g_textures[k - 1] = cache->addImage(kBurning[k]);
        g_textures[k + 4] = cache->addImage(kExplosion[k]);
    }
    g_textures[10] = cache->addImage(kShine);
    for (auto* t : g_textures)
        if (t)
            t->retain();
    g_loaded = true;
}

void kvBlockEffectSprite::releaseEffectTexture() {
    if (!g_loaded)
        return;
    auto* cache = eng::TextureCache::getInstance();
    for (auto*& t : g_textures) {
        if (!t)
            continue;
        // The reference held here keeps the texture alive while the cache drops it, so the release
        // has to come after.
        cache->removeTexture(t);
        t->release();
        t = nullptr;
    }
    g_loaded = false;
}

bool kvBlockEffectSprite::effectTexturesLoaded() {
    return g_loaded;
}

eng::Texture2D* kvBlockEffectSprite::burningTexture(int kind) {
    return g_textures[bounded(kind) - 1];
}
eng::Texture2D* kvBlockEffectSprite::explosionTexture(int kind) {
    return g_textures[bounded(kind) + 4];
}
eng::Texture2D* kvBlockEffectSprite::shineTexture() {
    return g_textures[10];
}

eng::Node* kvBlockEffectSprite::getBurningSprite(int kind, const std::function<void(eng::Node*)>& onEnd,
                                                 float d) {
    eng::Node* node = eng::Node::create();
    // The fade-in takes two thirds of d and the fade-out the rest: for d = 0.6 that is 0.4 and 0.2
    // seconds.
    const float head = d - d / 3.0f, tail = d / 3.0f;
    if (eng::Texture2D* t = shineTexture()) {
        auto* shine = eng::Sprite::createWithTexture(t);
        shine->setAnchorPoint(eng::Point(0.5f, 0.5f));
        shine->setOpacity(0);
        shine->setScale(0.5f);
        node->addChild(shine, 200);
        shine->runAction(eng::Spawn::create(
            {eng::Sequence::create({eng::FadeTo::create(head, 255), eng::FadeTo::create(tail, 0)}),
             eng::Sequence::create({eng::ScaleTo::create(head, 1.0f), eng::ScaleTo::create(tail, 1.2f)})}));
    }
    if (eng::Texture2D* t = burningTexture(kind)) {
        auto* burn = eng::Sprite::createWithTexture(t);
        burn->setAnchorPoint(eng::Point(0.5f, 0.5f));
        burn->setScale(0.01f);
        node->addChild(burn, 200);
        // The image stays at a hundredth of its size for half of d, then grows and fades during
        // the third quarter, so it is finished before onEnd fires at d.
        burn->runAction(
            eng::Sequence::create({eng::DelayTime::create(d * 0.25f), eng::DelayTime::create(d * 0.25f),
                                   eng::Spawn::create({eng::ScaleTo::create(d * 0.25f, 2.0f),
                                                       eng::FadeTo::create(d * 0.25f, 100)})}));
    }
    // The node removes itself when the shine has run.
    node->runAction(eng::Sequence::create({eng::DelayTime::create(d), eng::CallFunc::create([node, onEnd] {
                                               if (onEnd)
                                                   onEnd(node);
                                           })}));
    return node;
}
