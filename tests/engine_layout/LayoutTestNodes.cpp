/*
 * Turns callbacks into text lines such as "root loaded" or "integer volume=3" in the list behind
 * events(). The two createNode overrides build their node through that class's create(), which
 * returns it autoreleased, so whoever keeps the node must retain it. Layer hooks start their line
 * with the label, while the reader's and the delegate's use fixed words. The control selector
 * hooks return null without writing a line, and PagedList writes none either.
 */
#include "LayoutTestNodes.h"

#include "eng/node/Node.h"

using namespace eng;

// The list is built at the first call and lives until the process ends, so lines from an earlier
// test stay in it until a caller clears it through this reference.
std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

// Nodes that are no RecordingLayer go by their tag: tag 7 gives "tag7".
static std::string nameOf(Node* node) {
    if (auto* layer = dynamic_cast<RecordingLayer*>(node))
        return layer->label_;
    return "tag" + std::to_string(node->getTag());
}

RecordingLayer* RecordingLayer::create(const std::string& label) {
    auto* layer = new RecordingLayer();
    layer->label_ = label;
    // The label "decliner" makes a layer that refuses its members; other labels leave it claiming
    // them.
    layer->claimMembers = label != "decliner";
    layer->init();
    layer->autorelease();
    events().push_back(label + " created");
    return layer;
}

bool RecordingLayer::onAssignMember(Ref* target, const char* name, Node* node) {
    // Logged before the decision, so a declined offer shows in the list but not in bound.
    events().push_back(label_ + " member " + name);
    if (!claimMembers)
        return false;
    bound.push_back(name);
    return true;
}

SEL_MenuHandler RecordingLayer::onResolveMenuItemSelector(Ref* target, const char* name) {
    events().push_back(label_ + " selector " + name);
    return std::string(name) == "onOk" ? eng_menu_selector(RecordingLayer::onOk) : nullptr;
}

SEL_Control RecordingLayer::onResolveControlSelector(Ref* target, const char* name) {
    return nullptr;
}

void RecordingLayer::onNodeLoaded(Node* node, NodeLoader* loader) {
    events().push_back(label_ + " loaded");
}

void RecordingLayer::completedAnimationSequenceNamed(const char* name) {
    events().push_back(label_ + " completed " + name);
}

void RecordingLayer::setPosition(const Point& position) {
    events().push_back(label_ + " position");
    Layer::setPosition(position);
}

RecordingLayerLoader* RecordingLayerLoader::loader(const std::string& label) {
    auto* loader = new RecordingLayerLoader();
    loader->label_ = label;
    loader->autorelease();
    return loader;
}

Node* RecordingLayerLoader::createNode(Node* parent, LayoutReader* reader) {
    return RecordingLayer::create(label_);
}

CustomPropsLoader* CustomPropsLoader::loader() {
    auto* loader = new CustomPropsLoader();
    loader->autorelease();
    return loader;
}

void CustomPropsLoader::onHandlePropString(Node* node, const char* name, const char* value) {
    events().push_back(std::string("string ") + name + "=" + value);
}

void CustomPropsLoader::onHandlePropInteger(Node* node, const char* name, int value) {
    events().push_back(std::string("integer ") + name + "=" + std::to_string(value));
}

void CustomPropsLoader::onHandlePropCheck(Node* node, const char* name, bool value) {
    events().push_back(std::string("check ") + name + "=" + (value ? "true" : "false"));
}

PagedList* PagedList::create(const Size& viewSize) {
    auto* list = new PagedList();
    list->init();
    // The qualified call skips the override below, which would drop the size because container is
    // still null. Later calls through the override reach only the container, so the list itself
    // keeps its view size.
    list->Layer::setContentSize(viewSize);
    list->container = Node::create();
    list->addChild(list->container);
    list->autorelease();
    return list;
}

void PagedList::setContentSize(const Size& size) {
    // Routed to the container, as the game's paged lists do.
    if (container)
        container->setContentSize(size);
}

PagedListLoader* PagedListLoader::loader() {
    auto* loader = new PagedListLoader();
    loader->autorelease();
    return loader;
}

Node* PagedListLoader::createNode(Node* parent, LayoutReader* reader) {
    return PagedList::create(Size(400, 600));
}

bool ReaderHooks::onAssignMember(Ref* target, const char* name, Node* node) {
    events().push_back(std::string("reader member ") + name);
    return true;
}

SEL_MenuHandler ReaderHooks::onResolveMenuItemSelector(Ref* target, const char* name) {
    events().push_back(std::string("reader selector ") + name);
    return nullptr;
}

SEL_Control ReaderHooks::onResolveControlSelector(Ref* target, const char* name) {
    return nullptr;
}

void ReaderHooks::onNodeLoaded(Node* node, NodeLoader* loader) {
    events().push_back("reader loaded " + nameOf(node));
}

void RecordingDelegate::completedAnimationSequenceNamed(const char* name) {
    events().push_back(std::string("delegate completed ") + name);
}
