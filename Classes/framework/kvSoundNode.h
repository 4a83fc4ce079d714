/*
 * Declares a node that requests a sound when it is made visible, and the loader that builds it
 * from a layout. The loader's property handlers fill the name and the two flags through the
 * setters, and the node reads them at the moment it is shown, so a later change affects only the
 * next showing.
 */
#pragma once

#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/NodeLoader.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Node.h"

#include <string>

// A node that layout timelines show to play a sound: music when its "bgm" flag is set, otherwise
// an effect. Nothing plays while the reader is still setting its properties.
class kvSoundNode : public eng::Node,
                    public eng::MemberAssigner,
                    public eng::SelectorResolver,
                    public eng::NodeLoadedListener {
public:
    static kvSoundNode* create();
    bool init() override { return eng::Node::init(); }

    virtual bool getLooping() const { return looping_; }
    virtual void setLooping(bool looping) { looping_ = looping; }
    virtual bool getBGM() const { return music_; }
    virtual void setBGM(bool music) { music_ = music; }
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void draw() override;
    void setVisible(bool visible) override;

    void setSoundName(const std::string& name) { soundName_ = name; }
    const std::string& getSoundName() const { return soundName_; }
    bool isLoaded() const { return loaded_; }

private:
    // While this is empty, showing the node stays silent.
    std::string soundName_;
    // Goes from false to true once and is not reset, so the node can play for the rest of its
    // life.
    bool loaded_ = false;
    bool looping_ = false;
    bool music_ = false;
};

// The handlers cast the node they are given and ignore one that is not a kvSoundNode.
class kvSoundNodeLoader : public eng::NodeLoader {
public:
    static kvSoundNodeLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::LayoutReader* reader) override;
    void onHandlePropString(eng::Node* node, const char* name, const char* value) override;
    void onHandlePropInteger(eng::Node* node, const char* name, int value) override;
    void onHandlePropCheck(eng::Node* node, const char* name, bool value) override;
};
