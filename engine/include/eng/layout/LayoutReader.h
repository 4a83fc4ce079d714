#pragma once

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"

#include <json/value.h>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace eng {

class AnimationManager;
class Array;
class LayoutProperties;
class MemberAssigner;
class Node;
class NodeLoader;
class NodeLoadedListener;
class NodeLoaderLibrary;
class SelectorResolver;
class TimelineTrack;

// Reads one layout file (our JSON layout text; see engine/docs/layout-format.md) into a node tree,
// binding members and button selectors by name and building the file's animation manager, which it
// attaches to the root as its user object. One reader per file read.
class LayoutReader : public Ref {
public:
    static LayoutReader* create(NodeLoaderLibrary* library, MemberAssigner* memberAssigner = nullptr,
                                SelectorResolver* selectorResolver = nullptr,
                                NodeLoadedListener* nodeLoadedListener = nullptr);
    ~LayoutReader() override;

    // Every string value of the file equal to the list's first entry is read as its second; a list
    // of fewer than two strings changes nothing. The entries are copied.
    void setSubstitution(const Array* list);
    void setSubstitution(const std::string& from, const std::string& to);
    // The root is built by the loader of this name, whatever the file's root class says.
    void setRootLoaderName(const std::string& name) { rootLoaderName_ = name; }

    // The root node (autoreleased), or null when the file cannot be found or read, its root has no
    // loader, or a sequence length or key time is a number outside the engine's time (then nothing is
    // built). The file is looked up through the resource search order.
    Node* readNodeGraphFromFile(const std::string& fileName, Ref* owner = nullptr);
    // The same from layout text; the name only labels diagnostics.
    Node* readNodeGraphFromString(const std::string& text, Ref* owner = nullptr,
                                  const std::string& name = "<text>");

    // The animation manager of the last successful read.
    AnimationManager* getAnimationManager() const { return animationManager_; }
    Ref* getOwner() const { return owner_; }
    // The root of the read in progress (null before it is built).
    Node* getRootNode() const { return root_; }

    // Strict mode, for tests: unknown keys, classes, easings and a root class that differs from the
    // root loader name fail the read with a message. Otherwise they are reported and ignored.
    static void setStrict(bool strict);
    static bool isStrict();
    // Messages of the last read, in order.
    const std::vector<std::string>& getDiagnostics() const { return diagnostics_; }
    // Records a problem of the file being read; in strict mode it fails the read.
    void report(const std::string& message);
    // Records something worth knowing that never fails the read (a missing image).
    void note(const std::string& message);

    // The menu-item callback for a selector name: the target is the root ("root") or the owner
    // ("owner"); its own resolver is asked first, then the reader's. False when nothing resolves.
    bool resolveMenuItemSelector(const std::string& targetKind, const std::string& name, Ref*& target,
                                 SEL_MenuHandler& selector);
    bool resolveControlSelector(const std::string& targetKind, const std::string& name, Ref*& target,
                                SEL_Control& selector);

    // The root as the class the caller expects: null, and a diagnostic, when it is of another class.
    // What building a document's timelines did, kept with the parsed document (defined with the reader).
    struct TimelinePlan;

    template <class T> static T* castRoot(Node* root, const std::string& fileName) {
        if (!root)
            return nullptr;
        T* cast = dynamic_cast<T*>(root);
        if (!cast)
            reportWrongRootClass(root, fileName, typeid(T));
        return cast;
    }

private:
    LayoutReader() = default;
    struct TrackSource;

    Node* readDocument(const Json::Value& document);
    Node* readNode(const Json::Value& json, Node* parent, bool isRoot, int& zOrder);
    void bindMember(const std::string& memberName, const std::string& targetKind, Node* node);
    void readCustom(const Json::Value& custom, Node* node, NodeLoader* loader, const LayoutProperties& props);
    void readSequences(const Json::Value& document);
    void buildAnimationManager(const Json::Value& document);
    void addTracks(AnimationManager* manager, const std::string& sequence, Node* node, int source,
                   const std::string& id, const std::string& where, const Json::Value& tracks);
    // What the timelines of the document do to a new manager; recorded into recording_ when set.
    void buildTimelines(const Json::Value& document, AnimationManager* manager, std::string& autoplay);
    bool addSequenceStep(AnimationManager* manager, const std::string& name, float length,
                         const std::string& chain);
    void reportStep(const std::string& message);
    void addTrackStep(AnimationManager* manager, const std::string& sequence, Node* node, int source,
                      const std::string& id, const TimelineTrack& track);
    // The plan was made for nodes read as these were.
    bool planFits(const TimelinePlan& plan) const;
    void replayTimelines(const TimelinePlan& plan, AnimationManager* manager, std::string& autoplay);
    Ref* targetFor(const std::string& targetKind);
    // A problem that fails the read in every mode.
    void fail(const std::string& message);
    void substitute(Json::Value& value) const;
    static void reportWrongRootClass(Node* root, const std::string& fileName, const std::type_info& expected);

    NodeLoaderLibrary* library_ = nullptr;
    MemberAssigner* memberAssigner_ = nullptr;
    SelectorResolver* selectorResolver_ = nullptr;
    NodeLoadedListener* nodeLoadedListener_ = nullptr;
    bool hasSubstitution_ = false;
    std::string substituteFrom_, substituteTo_;
    std::string rootLoaderName_;

    // State of one read.
    std::string fileName_;
    Ref* owner_ = nullptr;
    Node* root_ = nullptr;
    bool failed_ = false;
    std::vector<std::string> diagnostics_;
    std::vector<std::string> sequenceNames_;
    std::vector<TrackSource> trackSources_;
    std::map<std::string, Node*> ids_;
    AnimationManager* animationManager_ = nullptr;
    TimelinePlan* plan_ = nullptr;      // of the parsed document being read, if it has one
    TimelinePlan* recording_ = nullptr; // being made by this read
};

} // namespace eng
