#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/node/Layer.h"
#include "eng/node/Scene.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class AnimationManager;
}

// Base of every scene: it loads layout files as layers under one root layer, keeps them by file
// name, and builds its content in initScene.
class kvCCBIScene : public eng::Scene {
public:
    kvCCBIScene();
    ~kvCCBIScene() override;
    bool init() override { return eng::Scene::init(); }

    // Loads the file as a layer of class T (or a class derived from it) into this scene; a file
    // loaded before returns its first layer. Null when the file cannot be read or its root is
    // not a T.
    template <class T> T* addCCBILayer(const std::string& file) {
        auto it = loaded_.find(file);
        if (it != loaded_.end())
            return dynamic_cast<T*>(it->second.layer);
        eng::AnimationManager* manager = nullptr;
        eng::Node* node = readPending(file, manager);
        T* layer = dynamic_cast<T*>(node);
        if (!layer) {
            resetPending();
            return nullptr;
        }
        attachLoaded(file, layer, manager);
        return layer;
    }

    // Manage type 0: the layer loaded from the file; 1: its animation manager; otherwise null.
    eng::Ref* getCCBILayer(const std::string& file, int manageType) const;
    void removeAllCCBI(bool detach);
    virtual void initScene(void* param);
    void onExit() override;

    eng::Layer* getRootLayer() const { return rootLayer_; }
    size_t getLoadedCount() const { return loaded_.size(); }

    // Settings for the next load; they return to their defaults after it.
    void setPendingParent(eng::Node* parent) { pendingParent_ = parent; }
    void setPendingVisible(bool visible) { pendingVisible_ = visible; }
    void setPendingSubstitution(const std::vector<std::string>* list) { pendingSubstitution_ = list; }
    void setPendingIgnoreAnchor(bool ignore) { pendingIgnoreAnchor_ = ignore; }
    void setPendingRootName(const std::string& name) { pendingRootName_ = name; }
    eng::Node* getPendingParent() const { return pendingParent_; }
    bool getPendingVisible() const { return pendingVisible_; }
    const std::vector<std::string>* getPendingSubstitution() const { return pendingSubstitution_; }
    bool getPendingIgnoreAnchor() const { return pendingIgnoreAnchor_; }
    const std::string& getPendingRootName() const { return pendingRootName_; }

protected:
    // The short exit purge: children, then the textures nothing holds.
    void purgeShort();
    // The full exit purge: children, sprite frames, the director's caches, children, textures.
    void purgeFull();

private:
    struct Loaded {
        eng::Node* layer;
        eng::AnimationManager* manager;
    };

    eng::Node* readPending(const std::string& file, eng::AnimationManager*& manager);
    void attachLoaded(const std::string& file, eng::Node* layer, eng::AnimationManager* manager);
    void resetPending();

    std::map<std::string, Loaded> loaded_;
    eng::Layer* rootLayer_ = nullptr;
    eng::Node* pendingParent_ = nullptr;
    bool pendingVisible_ = true;
    const std::vector<std::string>* pendingSubstitution_ = nullptr;
    bool pendingIgnoreAnchor_ = true;
    std::string pendingRootName_;
};
