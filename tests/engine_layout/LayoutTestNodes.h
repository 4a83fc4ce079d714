#pragma once

// Small node and loader classes that record what the layout reader does with them.

#include "eng/layout/AnimationManagerDelegate.h"
#include "eng/layout/LayerLoader.h"
#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/NodeLoader.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Layer.h"

#include <string>
#include <vector>

// Every recorder appends to one list, so that tests can check the order across objects.
std::vector<std::string>& events();

// A game-style layer: binds the members it knows, resolves "onOk", logs its hooks.
class RecordingLayer : public eng::Layer,
                       public eng::MemberAssigner,
                       public eng::SelectorResolver,
                       public eng::NodeLoadedListener,
                       public eng::AnimationManagerDelegate {
public:
    static RecordingLayer* create(const std::string& label);

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char* name) override;
    void setPosition(const eng::Point& position) override;

    void onOk(eng::Ref* sender) { events().push_back(label_ + " onOk"); }
    void onFinished() { events().push_back(label_ + " callback"); }

    std::string label_;
    std::vector<std::string> bound; // member names taken
    bool claimMembers = true;

protected:
    RecordingLayer() = default;
};

class RecordingLayerLoader : public eng::LayerLoader {
public:
    static RecordingLayerLoader* loader(const std::string& label);
    eng::Node* createNode(eng::Node* parent, eng::LayoutReader* reader) override;

private:
    std::string label_;
};

// Custom properties in the way of the game's sound node: every hook call is logged with its type.
class CustomPropsLoader : public eng::NodeLoader {
public:
    static CustomPropsLoader* loader();
    void onHandlePropString(eng::Node* node, const char* name, const char* value) override;
    void onHandlePropInteger(eng::Node* node, const char* name, int value) override;
    void onHandlePropCheck(eng::Node* node, const char* name, bool value) override;
};

// A paged list: built with its view size, and its content size goes to its container.
class PagedList : public eng::Layer {
public:
    static PagedList* create(const eng::Size& viewSize);
    void setContentSize(const eng::Size& size) override;
    eng::Node* container = nullptr;

protected:
    PagedList() = default;
};

class PagedListLoader : public eng::LayerLoader {
public:
    static PagedListLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::LayoutReader* reader) override;
};

// The reader's own hooks, for the order checks.
class ReaderHooks : public eng::MemberAssigner, public eng::SelectorResolver, public eng::NodeLoadedListener {
public:
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
};

class RecordingDelegate : public eng::AnimationManagerDelegate {
public:
    void completedAnimationSequenceNamed(const char* name) override;
};
