/*
 * Loads layout files in two halves driven by addCCBILayer: readPending builds the node from the
 * pending settings, then attachLoaded places it, records it under its file name and resets those
 * settings. The record holds plain pointers and owns nothing, so it is cleared whenever the
 * children are removed. Leaving the scene purges its content, so a scene entered again has to
 * build it anew.
 */
#include "framework/kvCCBIScene.h"

#include "framework/addLayerFromCCBIReader.h"

#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"

#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/TextureCache.h"

kvCCBIScene::kvCCBIScene() {
    // Held by the scene too, so that popups placed late never meet a freed root.
    rootLayer_ = eng::Layer::create();
    rootLayer_->retain();
    addChild(rootLayer_);
}

// The records go first, then the children, and the constructor's extra hold on the root is given
// back last, so the root stays valid throughout.
kvCCBIScene::~kvCCBIScene() {
    removeAllCCBI(false);
    removeAllChildren();
    rootLayer_->release();
}

eng::Node* kvCCBIScene::readPending(const std::string& file, eng::AnimationManager*& manager) {
    return kvLayoutLoading::readLayout(file, pendingRootName_, pendingSubstitution_, manager);
}

// Making the layer the manager's delegate is what brings the end of a sequence to its
// completedAnimationSequenceNamed. Without a pending parent the layer goes under the root.
void kvCCBIScene::attachLoaded(const std::string& file, eng::Node* layer, eng::AnimationManager* manager) {
    layer->setVisible(pendingVisible_);
    if (auto* ccb = dynamic_cast<kvCCBLayer*>(layer)) {
        ccb->setAnimationManager(manager);
        if (manager)
            manager->setDelegate(ccb);
    }
    eng::Node* parent = pendingParent_ ? pendingParent_ : rootLayer_;
    layer->ignoreAnchorPointForPosition(pendingIgnoreAnchor_);
    parent->addChild(layer);
    loaded_[file] = Loaded{layer, manager};
    resetPending();
}

void kvCCBIScene::resetPending() {
    pendingParent_ = nullptr;
    pendingVisible_ = true;
    pendingSubstitution_ = nullptr;
    pendingIgnoreAnchor_ = true;
    pendingRootName_.clear();
}

eng::Ref* kvCCBIScene::getCCBILayer(const std::string& file, int manageType) const {
    auto it = loaded_.find(file);
    if (it == loaded_.end())
        return nullptr;
    if (manageType == 0)
        return it->second.layer;
    if (manageType == 1)
        return it->second.manager;
    return nullptr;
}

// Without detach only the records are forgotten and the layers stay in the tree, which suits
// callers that remove all children themselves.
void kvCCBIScene::removeAllCCBI(bool detach) {
    if (detach)
        for (auto& entry : loaded_)
            rootLayer_->removeChild(entry.second.layer, true);
    loaded_.clear();
}

void kvCCBIScene::initScene(void*) {}

void kvCCBIScene::purgeShort() {
    // The recorded layers go with the children.
    removeAllCCBI(false);
    removeAllChildrenWithCleanup(true);
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

// Textures come last because only unheld ones are dropped: the nodes and cached frames must have
// let go of theirs before.
void kvCCBIScene::purgeFull() {
    removeAllCCBI(false);
    removeAllChildrenWithCleanup(true);
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    eng::Director::instance()->purgeCachedData();
    removeAllChildrenWithCleanup(true);
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void kvCCBIScene::onExit() {
    purgeShort();
    eng::Scene::onExit();
}
