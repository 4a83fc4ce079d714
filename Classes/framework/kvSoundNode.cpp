/*
 * Turns showing a layout node into playing a sound. The loader creates the node and copies the
 * name, loop and music properties into it, and setVisible later hands them to kvSoundMgr. Until
 * onNodeLoaded or a first draw sets loaded_, showing the node makes no sound.
 */
#include "framework/kvSoundNode.h"

#include "framework/LayoutBinding.h"
#include "framework/kvSoundMgr.h"

#include <cstring>

kvSoundNode* kvSoundNode::create() {
    auto* node = new kvSoundNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

eng::SEL_MenuHandler kvSoundNode::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvSoundNode::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

bool kvSoundNode::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return true;
}

void kvSoundNode::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    loaded_ = true;
}

// Drawn once, it is loaded; later frames have nothing more to draw.
void kvSoundNode::draw() {
    loaded_ = true;
    eng::Node::draw();
}

// The former visibility is not compared, so each setVisible(true) on a loaded, named node requests
// the sound again, even when it was visible already. Hiding the node does not stop what it
// started.
void kvSoundNode::setVisible(bool visible) {
    eng::Node::setVisible(visible);
    if (!visible || soundName_.empty() || !loaded_)
        return;
    if (music_)
        kvSoundMgr::instance()->playBGM(soundName_, looping_);
    else
        kvSoundMgr::instance()->playSE(soundName_, looping_);
}

kvSoundNodeLoader* kvSoundNodeLoader::loader() {
    auto* l = new kvSoundNodeLoader();
    l->autorelease();
    return l;
}

eng::Node* kvSoundNodeLoader::createNode(eng::Node*, eng::LayoutReader*) {
    return kvSoundNode::create();
}

void kvSoundNodeLoader::onHandlePropString(eng::Node* node, const char* name, const char* value) {
    auto* sound = dynamic_cast<kvSoundNode*>(node);
    if (sound && LayoutBinding::sameName(name, "name"))
        sound->setSoundName(value);
}

// The loop flag is accepted both as a number, where anything but 0 means looping, and as a check
// box in onHandlePropCheck.
void kvSoundNodeLoader::onHandlePropInteger(eng::Node* node, const char* name, int value) {
    auto* sound = dynamic_cast<kvSoundNode*>(node);
    if (sound && LayoutBinding::sameName(name, "loop"))
        sound->setLooping(value != 0);
}

void kvSoundNodeLoader::onHandlePropCheck(eng::Node* node, const char* name, bool value) {
    auto* sound = dynamic_cast<kvSoundNode*>(node);
    if (!sound)
        return;
    if (std::strcmp(name, "loop") == 0)
        sound->setLooping(value);
    else if (std::strcmp(name, "bgm") == 0)
        sound->setBGM(value);
}
