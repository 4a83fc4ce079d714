/*
 * Turns a JSON layout document into a tree of nodes and an AnimationManager for its timelines. A
 * read resets the per-read state, takes the parsed document from a cache keyed by its text, and
 * refuses it if a time is out of range. It then checks the sequences, builds the nodes recursively
 * through their loaders, and builds the timelines last, from the trackSources_ and ids_ that the
 * node pass filled. The first timeline build of a cached document is recorded as a plan, which
 * later reads replay when their nodes match. Problems go through report, note or fail; strict mode
 * makes a report fatal.
 */
#include "eng/layout/LayoutReader.h"

#include "eng/base/Array.h"
#include "eng/base/CheckedNumber.h"
#include "eng/base/JsonParse.h"
#include "eng/base/Log.h"
#include "eng/base/String.h"
#include "eng/base/TypeName.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutNames.h"
#include "eng/layout/LayoutProperties.h"
#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/NodeLoader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/layout/TimelineTrack.h"
#include "eng/node/Node.h"
#include "eng/storage/FileUtils.h"

#include <json/reader.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace eng {

namespace {

// Booleans are excluded explicitly, so that true cannot pass as the number 1 where a time is
// expected.
bool isNumber(const Json::Value& v) {
    return v.isNumeric() && !v.isBool();
}

std::string timeLimitText() {
    return "0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) + " seconds";
}

// The first key of the tracks ({property: [[time, ...], ...]}) whose time is a number but no time the
// engine can keep; the shapes are checked, with their own messages, when the tracks are read.
std::string badKeyTime(const Json::Value& tracks, const std::string& where) {
    if (!tracks.isObject())
        return {};
    // Malformed entries are stepped over here; only a numeric time that checkedSeconds refuses
    // ends the search, and the first one found is the one returned.
    for (auto property = tracks.begin(); property != tracks.end(); ++property) {
        if (!property->isArray())
            continue;
        for (const auto& key : *property) {
            if (key.isArray() && !key.empty() && isNumber(key[0]) && !checkedSeconds(key[0].asDouble()))
                return where + ", " + property.name() + ": a key time must be " + timeLimitText();
        }
    }
    return {};
}

// Searches a node's own timelines first and then its children, depth first. A missing key reads as
// a JSON null on a const value, so nodes without timelines or children fall through to the empty
// result.
std::string badNodeTime(const Json::Value& node) {
    if (!node.isObject())
        return {};
    const Json::Value& timelines = node["timelines"];
    if (timelines.isObject()) {
        for (auto sequence = timelines.begin(); sequence != timelines.end(); ++sequence) {
            std::string bad = badKeyTime(*sequence, "timeline \"" + sequence.name() + "\"");
            if (!bad.empty())
                return bad;
        }
    }
    if (node["children"].isArray()) {
        for (const auto& child : node["children"]) {
            std::string bad = badNodeTime(child);
            if (!bad.empty())
                return bad;
        }
    }
    return {};
}

// Sequence lengths and key times are read into the engine's time, so a number that does not fit it
// makes the whole file unreadable; checked before anything is built, so that a refused file leaves
// no node behind and no member bound.
std::string badTime(const Json::Value& document) {
    if (!document.isObject())
        return {};
    if (document["sequences"].isArray()) {
        for (const auto& seq : document["sequences"]) {
            if (!seq.isObject())
                continue;
            // The name has not been validated at this point, so a missing or non-string one is
            // shown as "?" in the message.
            const std::string name = seq["name"].isString() ? seq["name"].asString() : "?";
            if (isNumber(seq["length"]) && !checkedSeconds(seq["length"].asDouble()))
                return "sequence \"" + name + "\": the length must be " + timeLimitText();
            if (seq["tracks"].isObject()) {
                for (auto id = seq["tracks"].begin(); id != seq["tracks"].end(); ++id) {
                    std::string bad = badKeyTime(*id, "sequence \"" + name + "\", id \"" + id.name() + "\"");
                    if (!bad.empty())
                        return bad;
                }
            }
        }
    }
    return badNodeTime(document["root"]);
}

// Parsed documents by their text: a layout loaded again (a combo counter each combo, a block's layer)
// is read from the same text, and parsing is most of a load. Keyed by the whole text, a file that
// changes is parsed anew.
template <class Plan> class ParsedLayouts {
public:
    // Both pointers are shared, so a copy of this struct keeps its document and plan alive even if
    // the cache is emptied while a read is still using them.
    struct Parsed {
        std::shared_ptr<const Json::Value> document;
        std::shared_ptr<Plan> plan;
        std::string badTime; // why the document cannot be read; empty when its times fit
    };
    // A miss is a Parsed with a null document, which is what the caller tests.
    Parsed find(const std::string& text) const {
        auto it = documents_.find(text);
        return it == documents_.end() ? Parsed{} : it->second;
    }
    // Documents with a bad time are stored too, so reading the same text again is refused without
    // another parse. When 256 texts are held, the next one empties the map and then becomes its
    // only entry. Since emplace keeps an existing entry, this is meant to follow a failed find.
    Parsed add(const std::string& text, std::shared_ptr<const Json::Value> document) {
        // A bound on what is kept; the layouts of one screen fit many times over.
        if (documents_.size() >= kMaxDocuments)
            documents_.clear();
        // Has to run before the move below, which leaves the document pointer empty.
        std::string bad = badTime(*document);
        Parsed parsed{std::move(document), std::make_shared<Plan>(), std::move(bad)};
        documents_.emplace(text, parsed);
        return parsed;
    }

private:
    static constexpr std::size_t kMaxDocuments = 256;
    std::unordered_map<std::string, Parsed> documents_;
};

} // namespace

// Remembers a node that carries timelines until the whole tree exists. The pointer is valid only
// as long as the document being read, so the list is cleared at the end of the read.
struct LayoutReader::TrackSource {
    Node* node;
    std::string where;
    const Json::Value* timelines; // sequence name -> property -> keys; in the document being read
};

// What building a document's animation manager did (sequences added, diagnostics, tracks, in that
// order), kept with the parsed document: a block's layer is read 35 times a board, and walking the
// keys of its timelines was most of each read. Replayed only for nodes read as those it was made for.
struct LayoutReader::TimelinePlan {
    enum class Kind { Sequence, Report, Track };
    // The fields are shared by the three kinds. A Sequence uses text, length and chain; a Report
    // uses only text; a Track uses text, track, and either source or chain to find its node again.
    struct Step {
        Kind kind;
        std::string text; // the sequence's name, the message, or the track's sequence
        float length = 0;
        std::string chain; // the sequence's chain, or the id of the track's node
        int source = -1;   // the track's node as the index of its track source; -1: by its id
        std::optional<TimelineTrack> track;
    };
    // Set once a complete build has been recorded; until then the plan must not be replayed.
    bool ready = false;
    // The addresses serve as identity: they point into the cached document stored beside this
    // plan, so equal addresses mean the same JSON object.
    std::vector<std::pair<const Json::Value*, std::string>> sources; // timelines and where, in order
    // Kept in the iteration order of ids_, because planFits compares the two position by position.
    std::vector<std::string> ids;
    std::vector<Step> steps;
    std::string autoplay;
};

namespace {
// A function-local static, created at first use, so every reader shares one cache and one set of
// plans.
ParsedLayouts<LayoutReader::TimelinePlan>& parsedLayouts() {
    static ParsedLayouts<LayoutReader::TimelinePlan> cache;
    return cache;
}
} // namespace

// Applies to all readers, and is looked up when a problem is reported rather than when a reader is
// created.
static bool g_strict = false;

void LayoutReader::setStrict(bool strict) {
    g_strict = strict;
}
bool LayoutReader::isStrict() {
    return g_strict;
}

// Returns an autoreleased reader. Only the library is retained here; the assigner, resolver and
// listener are stored as plain pointers and so have to stay valid while the reader uses them.
LayoutReader* LayoutReader::create(NodeLoaderLibrary* library, MemberAssigner* memberAssigner,
                                   SelectorResolver* selectorResolver,
                                   NodeLoadedListener* nodeLoadedListener) {
    auto* reader = new LayoutReader();
    reader->library_ = library;
    if (library)
        library->retain();
    reader->memberAssigner_ = memberAssigner;
    reader->selectorResolver_ = selectorResolver;
    reader->nodeLoadedListener_ = nodeLoadedListener;
    reader->autorelease();
    return reader;
}

// Gives back the two references the reader holds, either of which may be null.
LayoutReader::~LayoutReader() {
    if (animationManager_)
        animationManager_->release();
    if (library_)
        library_->release();
}

// Switches substitution off first, so a null list, one with fewer than two entries, or one whose
// first two entries are not strings leaves it off. Entries after the second are ignored.
void LayoutReader::setSubstitution(const Array* list) {
    hasSubstitution_ = false;
    if (!list || list->count() < 2)
        return;
    auto* from = dynamic_cast<String*>(list->objectAtIndex(0));
    auto* to = dynamic_cast<String*>(list->objectAtIndex(1));
    if (from && to)
        setSubstitution(from->getString(), to->getString());
}

void LayoutReader::setSubstitution(const std::string& from, const std::string& to) {
    hasSubstitution_ = true;
    substituteFrom_ = from;
    substituteTo_ = to;
}

// For mistakes in the layout itself: recorded and logged, and the read goes on, but in strict mode
// it will end with no root.
void LayoutReader::report(const std::string& message) {
    std::string text = fileName_ + ": " + message;
    diagnostics_.push_back(text);
    Log::emit("layout", text);
    if (g_strict)
        failed_ = true;
}

// For errors that make the document unreadable whatever the mode.
void LayoutReader::fail(const std::string& message) {
    note(message);
    failed_ = true;
}

// For problems that are not fatal even in strict mode, such as a missing image or a member that
// names an absent owner.
void LayoutReader::note(const std::string& message) {
    std::string text = fileName_ + ": " + message;
    diagnostics_.push_back(text);
    Log::emit("layout", text);
}

// Only logs; it adds nothing to any reader's diagnostics. The root is dereferenced to obtain its
// dynamic type, so it must not be null.
void LayoutReader::reportWrongRootClass(Node* root, const std::string& fileName,
                                        const std::type_info& expected) {
    Log::emit("layout",
              fileName + ": the root is a " + typeName(*root) + ", not a " + demangledTypeName(expected));
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner) {
    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->getFileData(fileName, data)) {
        // The string reader, which normally sets the name and clears the previous diagnostics, is
        // not reached on this path, so both are done here before the note.
        fileName_ = fileName;
        diagnostics_.clear();
        note("cannot be found or read");
        return nullptr;
    }
    return readNodeGraphFromString(std::string(data.begin(), data.end()), owner, fileName);
}

// The name is used only to prefix messages, while the cache looks at the text alone, so the same
// text under two names shares one parsed document. Returns null when the document is refused, with
// the reason in the diagnostics.
Node* LayoutReader::readNodeGraphFromString(const std::string& text, Ref* owner, const std::string& name) {
    fileName_ = name;
    owner_ = owner;
    root_ = nullptr;
    failed_ = false;
    diagnostics_.clear();
    sequenceNames_.clear();
    trackSources_.clear();
    ids_.clear();

    // This is a copy that shares ownership, so the document and plan outlive a cache clear caused
    // by another layout being read during this one.
    auto cached = parsedLayouts().find(text);
    if (!cached.document) {
        Json::CharReaderBuilder builder;
        // JsonCpp's strict mode refuses comments and repeated keys, among other leniencies. A text
        // that fails to parse is not cached and is parsed again next time.
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        auto document = std::make_shared<Json::Value>();
        std::string errors;
        if (!parseJson(builder, text, *document, &errors)) {
            fail("not a layout file: " + errors);
            return nullptr;
        }
        cached = parsedLayouts().add(text, document);
    }
    // Checked on cached and fresh documents alike. Substitution comes later but replaces only
    // strings, so it cannot change this result.
    if (!cached.badTime.empty()) {
        fail(cached.badTime);
        return nullptr;
    }
    Node* root = nullptr;
    // Substitution edits a private copy, so the cached document stays as parsed for other readers.
    // plan_ is not set on this branch: the plan identifies timelines by address in the cached
    // document, and the copy has other addresses and perhaps other names.
    if (hasSubstitution_) {
        Json::Value document = *cached.document;
        substitute(document);
        root = readDocument(document);
    } else {
        plan_ = cached.plan.get();
        root = readDocument(*cached.document);
    }
    // Both are plain pointers into a plan owned by the cache entry, so they are dropped before the
    // local copy of that entry goes away.
    plan_ = nullptr;
    recording_ = nullptr;
    // They point into the document.
    trackSources_.clear();
    root_ = nullptr;
    owner_ = nullptr;
    return root;
}

// Replaces whole string values only, at any depth. With "red" changed to "blue", the value "red"
// becomes "blue" but "dark red" stays. Object keys are untouched, so a sequence's "name" can
// change while a timeline key that refers to it does not.
void LayoutReader::substitute(Json::Value& value) const {
    if (value.isString()) {
        if (value.asString() == substituteFrom_)
            value = substituteTo_;
    } else if (value.isArray() || value.isObject()) {
        for (auto& item : value)
            substitute(item);
    }
}

// The order matters: sequences are checked first, then the node tree fills root_, ids_ and
// trackSources_, and only then can the timelines be attached to nodes.
Node* LayoutReader::readDocument(const Json::Value& document) {
    bool fatal = false;
    if (!document.isObject()) {
        fatal = true;
    } else if (!document.isMember("layout") || !document["layout"].isInt() ||
               document["layout"].asInt() != 1) {
        fatal = true;
    } else if (!document.isMember("root") || !document["root"].isObject()) {
        fatal = true;
    }
    if (fatal) {
        fail("not a layout file (needs \"layout\": 1 and a \"root\" node)");
        return nullptr;
    }
    for (const auto& key : document.getMemberNames()) {
        if (key != "layout" && key != "root" && key != "sequences" && key != "autoplay")
            report("unknown key \"" + key + "\" at the top level");
    }
    readSequences(document);

    int z = 0;
    Node* root = readNode(document["root"], nullptr, true, z);
    // In strict mode failed_ may have been set long before this point. Testing it only after the
    // whole tree is read lets one read collect the diagnostics of every node it reaches.
    if (!root || failed_)
        return nullptr;
    buildAnimationManager(document);
    if (failed_)
        return nullptr;
    return root;
}

// Validates and collects names only; buildTimelines adds the sequences to the manager later. A
// rejected entry is skipped, and the rest are still checked.
void LayoutReader::readSequences(const Json::Value& document) {
    if (!document.isMember("sequences"))
        return;
    const Json::Value& list = document["sequences"];
    if (!list.isArray()) {
        report("\"sequences\" must be an array");
        return;
    }
    for (const auto& seq : list) {
        if (!seq.isObject() || !seq["name"].isString() || seq["name"].asString().empty()) {
            report("a sequence needs a \"name\"");
            continue;
        }
        std::string name = seq["name"].asString();
        for (const auto& key : seq.getMemberNames()) {
            if (key != "name" && key != "length" && key != "chain" && key != "tracks")
                report("sequence \"" + name + "\": unknown key \"" + key + "\"");
        }
        // The first definition of a name stands, and later ones are reported and skipped.
        bool duplicate = false;
        for (const auto& known : sequenceNames_)
            duplicate = duplicate || known == name;
        if (duplicate) {
            report("sequence \"" + name + "\" is defined twice");
            continue;
        }
        // The type tests come first because asDouble throws on values such as arrays. The negated
        // comparison refuses NaN as well as negatives, while a length of 0 passes.
        if (!seq["length"].isNumeric() || seq["length"].isBool() || !(seq["length"].asDouble() >= 0)) {
            report("sequence \"" + name + "\" needs a \"length\" of 0 or more seconds");
            continue;
        }
        // A bad "chain" or "tracks" is reported without dropping the sequence, whose name is still
        // recorded below.
        if (seq.isMember("chain") && !seq["chain"].isNull() && !seq["chain"].isString())
            report("sequence \"" + name + "\": \"chain\" must be a sequence name or null");
        if (seq.isMember("tracks") && !seq["tracks"].isObject())
            report("sequence \"" + name + "\": \"tracks\" must be an object of node ids");
        sequenceNames_.push_back(name);
    }
}

// Any kind other than "owner" means the root. The result is null when the read was given no owner,
// or while the root node is still being created.
Ref* LayoutReader::targetFor(const std::string& targetKind) {
    return targetKind == "owner" ? owner_ : root_;
}

// Builds one node and its subtree, and hands its z order back to the caller, which attaches it to
// the parent. A null result leaves out the node with all its children. Timelines are registered
// after the children, so for a root with children A and B the order in trackSources_ is A, B,
// root.
Node* LayoutReader::readNode(const Json::Value& json, Node* parent, bool isRoot, int& zOrder) {
    if (!json.isObject()) {
        report("a node must be an object");
        return nullptr;
    }
    if (!json["class"].isString() || json["class"].asString().empty()) {
        report("a node needs a \"class\"");
        return nullptr;
    }
    const std::string className = json["class"].asString();
    std::string loaderName = className;
    // The configured root loader takes precedence over the class in the document, for the root
    // only. In strict mode a difference between the two is an error.
    if (isRoot && !rootLoaderName_.empty()) {
        loaderName = rootLoaderName_;
        if (g_strict && className != rootLoaderName_)
            report("the root class \"" + className + "\" differs from the root loader name \"" +
                   rootLoaderName_ + "\"");
    }
    NodeLoader* loader = library_ ? library_->getLoader(loaderName) : nullptr;
    if (!loader) {
        report("no loader for class \"" + loaderName + "\"; the node and its children are left out");
        return nullptr;
    }
    Node* node = loader->createNode(parent, this);
    if (!node) {
        report("class \"" + loaderName + "\" could not be built");
        return nullptr;
    }
    // Set before the properties are parsed, because selectors and members that target "root" are
    // resolved through root_ from here on.
    if (isRoot)
        root_ = node;

    LayoutProperties props(json, this);
    // These keys are handled by this method rather than by the loader, so they are marked first to
    // keep them out of the unknown-key report below.
    for (const char* key : {"class", "id", "member", "memberTarget", "custom", "timelines", "children"})
        props.markUsed(key);
    // A node without "z" ends up at 0.
    zOrder = 0;
    props.getInt("z", zOrder);
    loader->parseProperties(node, parent, props, this);
    // Has to follow parseProperties, since only then is it known which keys the loader has asked
    // for.
    for (const auto& key : props.unusedKeys())
        props.report("unknown key \"" + key + "\"");

    if (json.isMember("member")) {
        // The root is the default, and it also remains the target after a bad "memberTarget" has
        // been reported.
        std::string target = "root";
        if (json.isMember("memberTarget")) {
            if (json["memberTarget"].isString() &&
                (json["memberTarget"].asString() == "root" || json["memberTarget"].asString() == "owner"))
                target = json["memberTarget"].asString();
            else
                props.report("\"memberTarget\" must be \"root\" or \"owner\"");
        }
        if (json["member"].isString())
            bindMember(json["member"].asString(), target, node);
        else
            props.report("\"member\" must be a string");
    }

    if (json.isMember("custom"))
        readCustom(json["custom"], node, loader, props);

    if (json.isMember("children")) {
        const Json::Value& children = json["children"];
        if (!children.isArray()) {
            props.report("\"children\" must be an array");
        } else {
            // Counts only the children that were built, so their indices have no gaps: if the
            // second of three fails, the others get 0 and 1.
            unsigned int count = 0;
            for (const auto& childJson : children) {
                int childZ = 0;
                Node* child = readNode(childJson, node, false, childZ);
                if (child)
                    loader->addChildNode(node, child, childZ, count++);
            }
        }
    }

    // The node is told first and the reader's listener second, both after the children have been
    // added. The animation manager of this document does not exist yet at this point.
    if (auto* listener = dynamic_cast<NodeLoadedListener*>(node))
        listener->onNodeLoaded(node, loader);
    if (nodeLoadedListener_)
        nodeLoadedListener_->onNodeLoaded(node, loader);

    // The label used in timeline messages, for example Sprite "hero". It is also part of what
    // planFits compares, so it has to come out the same on each read of the same document.
    std::string where = className;
    if (json["member"].isString())
        where += " \"" + json["member"].asString() + "\"";
    if (json.isMember("id")) {
        // On a repeated id emplace keeps the first node, so tracks given by that id go to the
        // first one.
        if (!json["id"].isString() || json["id"].asString().empty())
            props.report("\"id\" must be a string");
        else if (!ids_.emplace(json["id"].asString(), node).second)
            props.report("id \"" + json["id"].asString() + "\" is used twice");
    }
    if (json.isMember("timelines")) {
        if (json["timelines"].isObject())
            trackSources_.push_back(TrackSource{node, where, &json["timelines"]});
        else
            props.report("\"timelines\" must be an object of sequence names");
    }
    return node;
}

// The name is put on the node even when there is no target to bind it to. The target is asked
// first if it is a MemberAssigner; the reader's own assigner is asked only if the target did not
// take the member.
void LayoutReader::bindMember(const std::string& memberName, const std::string& targetKind, Node* node) {
    LayoutNames::set(node, memberName);
    Ref* target = targetFor(targetKind);
    if (!target) {
        note("member \"" + memberName + "\" names the owner, and there is none");
        return;
    }
    bool bound = false;
    if (auto* assigner = dynamic_cast<MemberAssigner*>(target))
        bound = assigner->onAssignMember(target, memberName.c_str(), node);
    if (!bound && memberAssigner_)
        memberAssigner_->onAssignMember(target, memberName.c_str(), node);
}

// Asks the target itself first and then the reader's resolver, passing the same target to both. On
// failure the selector is null, but target may still be set, so callers should rely on the return
// value.
bool LayoutReader::resolveMenuItemSelector(const std::string& targetKind, const std::string& name,
                                           Ref*& target, SEL_MenuHandler& selector) {
    target = targetFor(targetKind);
    selector = nullptr;
    if (!target)
        return false;
    if (auto* resolver = dynamic_cast<SelectorResolver*>(target))
        selector = resolver->onResolveMenuItemSelector(target, name.c_str());
    if (!selector && selectorResolver_)
        selector = selectorResolver_->onResolveMenuItemSelector(target, name.c_str());
    return selector != nullptr;
}

// The same lookup order as for menu items, with the control selector type.
bool LayoutReader::resolveControlSelector(const std::string& targetKind, const std::string& name,
                                          Ref*& target, SEL_Control& selector) {
    target = targetFor(targetKind);
    selector = nullptr;
    if (!target)
        return false;
    if (auto* resolver = dynamic_cast<SelectorResolver*>(target))
        selector = resolver->onResolveControlSelector(target, name.c_str());
    if (!selector && selectorResolver_)
        selector = selectorResolver_->onResolveControlSelector(target, name.c_str());
    return selector != nullptr;
}

// The loader handler is chosen by the JSON type of each value. An unsupported value is reported
// and the remaining properties are still applied.
void LayoutReader::readCustom(const Json::Value& custom, Node* node, NodeLoader* loader,
                              const LayoutProperties& props) {
    if (!custom.isObject()) {
        props.report("\"custom\" must be an object");
        return;
    }
    for (const auto& name : custom.getMemberNames()) {
        const Json::Value& v = custom[name];
        if (v.isString())
            loader->onHandlePropString(node, name.c_str(), v.asCString());
        else if (v.isBool())
            loader->onHandlePropCheck(node, name.c_str(), v.asBool());
        else if ((v.type() == Json::intValue || v.type() == Json::uintValue) && v.isInt())
            loader->onHandlePropInteger(node, name.c_str(), v.asInt());
        else
            props.report("custom property \"" + name + "\" must be a string, an integer or a boolean");
    }
}

// Adds one track per property for a single node and sequence. The node is identified for a later
// replay either by source, its index in trackSources_, or by id with source at -1. An error inside
// a track drops that whole track, and the other properties go on.
void LayoutReader::addTracks(AnimationManager* manager, const std::string& sequence, Node* node, int source,
                             const std::string& id, const std::string& where, const Json::Value& tracks) {
    if (!tracks.isObject()) {
        reportStep(where + ": the tracks of \"" + sequence + "\" must be an object of properties");
        return;
    }
    // Looked up once: a layout may hold many tracks per sequence.
    const float duration = manager->getSequenceDuration(sequence);
    for (auto member = tracks.begin(); member != tracks.end(); ++member) {
        const std::string propertyName = member.name();
        auto property = TimelineTrack::propertyFromName(propertyName);
        if (!property) {
            reportStep(where + ": unknown timeline property \"" + propertyName + "\"");
            continue;
        }
        const Json::Value& keys = *member;
        // Only a diagnostic needs the words that place it.
        auto context = [&] { return where + ", \"" + sequence + "\" " + propertyName; };
        if (!keys.isArray() || keys.empty()) {
            reportStep(context() + ": a track is a non-empty array of [time, value, easing?] keys");
            continue;
        }
        TimelineTrack track(*property);
        bool ok = true;
        for (const auto& k : keys) {
            // The shape tests guard the access to the first element, and a wrong shape gives the
            // same empty result as a refused time, so one check below covers both.
            const auto time =
                k.isArray() && !k.empty() && isNumber(k[0]) ? checkedSeconds(k[0].asDouble()) : std::nullopt;
            if (!time || k.size() < 2 || k.size() > 3) {
                reportStep(context() +
                           ": a key is [time, value] or [time, value, easing] with a time of 0 or more");
                ok = false;
                break;
            }
            TimelineTrack::Key key;
            key.time = *time;
            std::string error;
            if (!TimelineTrack::parseValue(*property, k[1], key.value, error)) {
                reportStep(context() + ": " + error);
                ok = false;
                break;
            }
            // An unknown easing is only reported: the key keeps its default easing and the track
            // is still added. The quoted value is cut to 40 characters.
            if (k.size() == 3) {
                auto easing = k[2].isString() ? TimelineEasing::fromName(k[2].asString()) : std::nullopt;
                if (!easing)
                    reportStep(context() + ": unknown easing " + k[2].toStyledString().substr(0, 40));
                else
                    key.easing = *easing;
            }
            // The small margin absorbs rounding for a key placed right at the end. In a sequence
            // of 1 second a key at 1 passes, while one at 1.5 is reported but still added.
            if (key.time > duration + 1e-6f)
                reportStep(context() + ": a key lies past the end of the sequence");
            // A refused key ends the track, so keys have to be listed in time order in the
            // document.
            if (!track.addKey(key)) {
                reportStep(context() + ": keys must come in increasing time");
                ok = false;
                break;
            }
        }
        if (ok)
            addTrackStep(manager, sequence, node, source, id, track);
    }
}

// Replays the recorded plan if it fits this read's nodes, and otherwise builds from the JSON. The
// manager is attached to the root only if nothing has failed.
void LayoutReader::buildAnimationManager(const Json::Value& document) {
    AnimationManager* manager = AnimationManager::create(root_);
    std::string autoplay;
    if (plan_ && plan_->ready && planFits(*plan_)) {
        replayTimelines(*plan_, manager, autoplay);
    } else {
        // Records only into a plan that is not ready yet. If a ready plan does not fit, it is kept
        // as it is and this read builds without recording.
        recording_ = plan_ && !plan_->ready ? plan_ : nullptr;
        buildTimelines(document, manager, autoplay);
        if (recording_) {
            // Captured after the build, as the description of the nodes that planFits will check
            // against.
            for (const TrackSource& source : trackSources_)
                recording_->sources.emplace_back(source.timelines, source.where);
            for (const auto& [id, node] : ids_)
                recording_->ids.push_back(id);
            recording_->autoplay = autoplay;
            // Set even if strict mode has failed this read. The plan contains the reports, so
            // replaying it in strict mode fails in the same way.
            recording_->ready = true;
        }
        recording_ = nullptr;
    }
    if (failed_)
        return;

    // Comes before autoplay starts below, so that the recorded values are those of the layout and
    // not of a running animation.
    manager->recordBaseValues();
    root_->setUserObject(manager);
    // A reader can be used for several reads; it holds a reference to the manager of the last one
    // that got this far and lets the earlier one go.
    if (animationManager_)
        animationManager_->release();
    animationManager_ = manager;
    animationManager_->retain();
    if (!autoplay.empty())
        manager->runAnimationsForSequenceNamed(autoplay);
}

// All sequences are added before anything that refers to them, because chains, tracks and autoplay
// are checked with hasSequence. Changes go through the step methods, so that they are recorded in
// the order they happen.
void LayoutReader::buildTimelines(const Json::Value& document, AnimationManager* manager,
                                  std::string& autoplay) {
    std::map<std::string, std::string> chains;
    if (document["sequences"].isArray()) {
        for (const auto& seq : document["sequences"]) {
            if (!seq.isObject() || !seq["name"].isString())
                continue;
            std::string chain = seq["chain"].isString() ? seq["chain"].asString() : "";
            const auto length =
                isNumber(seq["length"]) ? checkedSeconds(seq["length"].asDouble()) : std::nullopt;
            // Only a sequence that the manager accepted has its chain checked below.
            if (length && addSequenceStep(manager, seq["name"].asString(), *length, chain))
                chains[seq["name"].asString()] = chain;
        }
    }
    // Done after all sequences are in, since a chain may name one defined later in the list. An
    // unknown chain is reported, but the sequence stays.
    for (const auto& [name, chain] : chains) {
        if (!chain.empty() && !manager->hasSequence(chain))
            reportStep("sequence \"" + name + "\" chains to the unknown sequence \"" + chain + "\"");
    }

    for (std::size_t i = 0; i < trackSources_.size(); ++i) {
        const TrackSource& source = trackSources_[i];
        for (auto member = source.timelines->begin(); member != source.timelines->end(); ++member) {
            const std::string sequence = member.name();
            if (!manager->hasSequence(sequence)) {
                reportStep(source.where + ": timeline of the unknown sequence \"" + sequence + "\"");
                continue;
            }
            // The index is recorded instead of the node pointer, because each read creates new
            // nodes while the index stays the same for a matching tree.
            addTracks(manager, sequence, source.node, static_cast<int>(i), std::string(), source.where,
                      *member);
        }
    }
    if (document["sequences"].isArray()) {
        for (const auto& seq : document["sequences"]) {
            // Entries that readSequences has already reported are passed over silently, as are
            // those the manager does not have.
            if (!seq.isObject() || !seq["name"].isString() || !seq["tracks"].isObject() ||
                !manager->hasSequence(seq["name"].asString()))
                continue;
            for (const auto& id : seq["tracks"].getMemberNames()) {
                auto it = ids_.find(id);
                if (it == ids_.end()) {
                    reportStep("sequence \"" + seq["name"].asString() +
                               "\" has tracks for the unknown id \"" + id + "\"");
                    continue;
                }
                addTracks(manager, seq["name"].asString(), it->second, -1, id, "id \"" + id + "\"",
                          seq["tracks"][id]);
            }
        }
    }

    // With "autoplay" absent, null or invalid, the output stays as the caller passed it, which is
    // empty, and no sequence is started.
    if (document.isMember("autoplay") && !document["autoplay"].isNull()) {
        if (!document["autoplay"].isString() || !manager->hasSequence(document["autoplay"].asString()))
            reportStep("\"autoplay\" must name a sequence of the file");
        else
            autoplay = document["autoplay"].asString();
    }
}

// The step is recorded whether or not the manager accepts it, so a replay makes exactly the same
// calls.
bool LayoutReader::addSequenceStep(AnimationManager* manager, const std::string& name, float length,
                                   const std::string& chain) {
    if (recording_)
        recording_->steps.push_back({TimelinePlan::Kind::Sequence, name, length, chain, -1, std::nullopt});
    return manager->addSequence(name, length, chain);
}

// The message is recorded without the file name, which report adds. A replay for the same text
// under another name therefore shows that name.
void LayoutReader::reportStep(const std::string& message) {
    if (recording_)
        recording_->steps.push_back({TimelinePlan::Kind::Report, message, 0, {}, -1, std::nullopt});
    report(message);
}

void LayoutReader::addTrackStep(AnimationManager* manager, const std::string& sequence, Node* node,
                                int source, const std::string& id, const TimelineTrack& track) {
    // The track is stored by value together with source and id but without the node, which belongs
    // to this read alone.
    if (recording_)
        recording_->steps.push_back({TimelinePlan::Kind::Track, sequence, 0, id, source, track});
    manager->addTrack(sequence, node, track);
}

// Tells whether the plan's indices and ids would lead to the corresponding nodes of this read. The
// same document can give a different tree, for example when the library has no loader for one
// class: that node's timelines are then absent and later indices shift.
bool LayoutReader::planFits(const TimelinePlan& plan) const {
    if (plan.sources.size() != trackSources_.size() || plan.ids.size() != ids_.size())
        return false;
    for (std::size_t i = 0; i < trackSources_.size(); ++i) {
        if (plan.sources[i].first != trackSources_[i].timelines ||
            plan.sources[i].second != trackSources_[i].where)
            return false;
    }
    std::size_t i = 0;
    // The sizes were found equal above, so the index stays within plan.ids.
    for (const auto& [id, node] : ids_) {
        if (plan.ids[i++] != id)
            return false;
    }
    return true;
}

// Repeats the recorded calls in order without looking at the JSON. It must run only after planFits
// has agreed, since the indices and ids are used unchecked.
void LayoutReader::replayTimelines(const TimelinePlan& plan, AnimationManager* manager,
                                   std::string& autoplay) {
    for (const TimelinePlan::Step& step : plan.steps) {
        switch (step.kind) {
        case TimelinePlan::Kind::Sequence:
            manager->addSequence(step.text, step.length, step.chain);
            break;
        case TimelinePlan::Kind::Report:
            report(step.text);
            break;
        case TimelinePlan::Kind::Track: {
            // For a track addressed by id, chain holds that id; at would throw if it were absent,
            // but planFits has matched all ids.
            Node* node = step.source >= 0 ? trackSources_[static_cast<std::size_t>(step.source)].node
                                          : ids_.at(step.chain);
            manager->addTrack(step.text, node, *step.track);
            break;
        }
        }
    }
    autoplay = plan.autoplay;
}

} // namespace eng
