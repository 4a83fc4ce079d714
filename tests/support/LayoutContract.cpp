/*
 * Compares a layout with its contract from two sides: the parsed JSON tells which classes,
 * selectors, chains and autoplay were written, and the engine's reader builds the real nodes,
 * sizes and sequences. An unreadable contract or layout, or one that gives no root node, ends the
 * check early. After that, mismatches are gathered rather than stopping at the first, so one run
 * reports them together.
 */
#include "LayoutContract.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutNames.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Layer.h"
#include "eng/node/LayerColor.h"
#include "eng/node/Menu.h"
#include "eng/node/MenuItemImage.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/Node.h"
#include "eng/node/Scene.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <json/reader.h>
#include <map>
#include <memory>
#include <sstream>

using namespace eng;

namespace {

// Reads the whole file and parses it. On failure the error holds either the parser's message or
// "cannot be read".
bool parseFile(const std::string& path, Json::Value& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    Json::CharReaderBuilder builder;
    // Strict mode also refuses comments and duplicate keys, which the default settings let
    // through.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(s.data(), s.data() + s.size(), &out, &error);
}

// Engine kinds a member may be declared as, whatever class the layout gives it.
bool isOfKind(Node* node, const std::string& kind) {
    // Built once, on first use. The casts accept derived classes, so a subclass of Sprite also
    // counts as a "Sprite".
    static const std::map<std::string, std::function<bool(Node*)>> kinds = {
        {"Node", [](Node* n) { return n != nullptr; }},
        {"Layer", [](Node* n) { return dynamic_cast<Layer*>(n) != nullptr; }},
        {"LayerColor", [](Node* n) { return dynamic_cast<LayerColor*>(n) != nullptr; }},
        {"Scene", [](Node* n) { return dynamic_cast<Scene*>(n) != nullptr; }},
        {"Sprite", [](Node* n) { return dynamic_cast<Sprite*>(n) != nullptr; }},
        {"NineSliceSprite", [](Node* n) { return dynamic_cast<NineSliceSprite*>(n) != nullptr; }},
        {"Label", [](Node* n) { return dynamic_cast<TextLabel*>(n) != nullptr; }},
        {"StrokeLabel", [](Node* n) { return dynamic_cast<StrokeLabel*>(n) != nullptr; }},
        {"BitmapLabel", [](Node* n) { return dynamic_cast<BitmapLabel*>(n) != nullptr; }},
        {"Menu", [](Node* n) { return dynamic_cast<Menu*>(n) != nullptr; }},
        {"MenuItemImage", [](Node* n) { return dynamic_cast<MenuItemImage*>(n) != nullptr; }},
        {"ScrollView", [](Node* n) { return dynamic_cast<ScrollView*>(n) != nullptr; }},
    };
    auto it = kinds.find(kind);
    // A kind that is not in the table is never matched, so a misspelt one in a contract shows up
    // as a failure.
    return it != kinds.end() && it->second(node);
}

// What the layout's JSON says, gathered without the engine.
struct FileFacts {
    // Member name to the class written for it.
    std::map<std::string, std::string> memberClass;
    std::vector<std::string> selectors;
    // Sequence name to the sequence that follows it.
    std::map<std::string, std::string> chains;
    // Empty when the layout starts no sequence by itself.
    std::string autoplay;
};

void collect(const Json::Value& node, FileFacts& facts) {
    // A missing root arrives here as null and simply adds nothing.
    if (!node.isObject())
        return;
    // Looking up an absent key in a const value gives null, so nodes without a member name fail
    // this test and are passed over.
    if (node["member"].isString())
        facts.memberClass[node["member"].asString()] = node["class"].asString();
    if (node["selector"].isString())
        facts.selectors.push_back(node["selector"].asString());
    if (node["children"].isArray()) {
        for (const auto& child : node["children"])
            collect(child, facts);
    }
}

void collectNodes(Node* node, std::map<std::string, Node*>& out) {
    // Nodes without a layout name are skipped, though their children are still searched. When a
    // name occurs twice, emplace keeps the first node met.
    if (const std::string* name = LayoutNames::get(node))
        out.emplace(*name, node);
    for (Node* child : node->getChildren())
        collectNodes(child, out);
}

} // namespace

std::vector<std::string> LayoutContract::check(const std::string& layoutPath, const std::string& contractPath,
                                               NodeLoaderLibrary* library) {
    std::vector<std::string> failures;
    Json::Value contract, layout;
    std::string error;
    if (!parseFile(contractPath, contract, error) || !contract.isObject()) {
        // The error is empty when the text parsed well but its top level is not an object.
        failures.push_back("contract " + contractPath + ": " + (error.empty() ? "not an object" : error));
        return failures;
    }
    if (!parseFile(layoutPath, layout, error)) {
        failures.push_back("layout " + layoutPath + ": " + error);
        return failures;
    }
    const std::string rootName = contract["root"].asString();

    // Declared before the reader and the nodes, so it is the last of them to go out of scope.
    // Results leave this function as strings, never as node pointers.
    PoolScope pool;
    // Strictness is shared by all readers, so the old value is put back right after the read,
    // before any of the returns below.
    bool wasStrict = LayoutReader::isStrict();
    LayoutReader::setStrict(true);
    LayoutReader* reader = LayoutReader::create(library);
    if (!rootName.empty())
        reader->setRootLoaderName(rootName);
    // Read a second time because the engine's reader takes the raw text, not the parsed value.
    std::ifstream in(layoutPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Node* root = reader->readNodeGraphFromString(text, nullptr, layoutPath);
    LayoutReader::setStrict(wasStrict);
    if (!root) {
        // The reader's own messages explain the failure best. If it has none, a general one is
        // added, since an empty list would mean success.
        for (const auto& d : reader->getDiagnostics())
            failures.push_back(d);
        if (failures.empty())
            failures.push_back(layoutPath + ": no root node");
        return failures;
    }
    // Noted as a failure, but the remaining checks still run.
    if (rootName.empty())
        failures.push_back("contract names no root class");

    FileFacts facts;
    collect(layout["root"], facts);
    if (layout["autoplay"].isString())
        facts.autoplay = layout["autoplay"].asString();
    for (const auto& seq : layout["sequences"]) {
        // A null or absent chain is left out, so the map holds real links alone.
        if (seq["chain"].isString())
            facts.chains[seq["name"].asString()] = seq["chain"].asString();
    }
    std::map<std::string, Node*> nodes;
    collectNodes(root, nodes);

    // A section left out of the contract is null and has no names, so its loop does nothing.
    const Json::Value& members = contract["members"];
    for (const auto& name : members.getMemberNames()) {
        const std::string kind = members[name].asString();
        auto found = facts.memberClass.find(name);
        // The member must be both written in the JSON and present in the built tree. Testing this
        // first also means nodes[name] below finds an entry and never inserts a null one.
        if (found == facts.memberClass.end() || !nodes.count(name)) {
            failures.push_back("member \"" + name + "\" (" + kind + ") is missing");
            continue;
        }
        // Either match is enough: a "kvCCBLayer" passes by its written class, and the kind "Node"
        // passes for whatever class was built.
        if (found->second != kind && !isOfKind(nodes[name], kind))
            failures.push_back("member \"" + name + "\" is a " + found->second + ", expected " + kind);
    }
    for (const auto& selector : contract["selectors"]) {
        if (std::find(facts.selectors.begin(), facts.selectors.end(), selector.asString()) ==
            facts.selectors.end())
            failures.push_back("selector \"" + selector.asString() + "\" is missing");
    }
    AnimationManager* manager = reader->getAnimationManager();
    for (const auto& seq : contract["sequences"]) {
        // An entry is either a plain name or an object with a name. The flowCritical flag changes
        // just the wording of the failure.
        const std::string name = seq.isString() ? seq.asString() : seq["name"].asString();
        bool critical = seq.isObject() && seq["flowCritical"].asBool();
        // Asks the animation manager rather than the JSON, so a sequence counts only if the reader
        // made it available.
        if (!manager || !manager->hasSequence(name))
            failures.push_back("sequence \"" + name + "\" is missing" + (critical ? " (flow-critical)" : ""));
    }
    const Json::Value& sizes = contract["sizes"];
    for (const auto& name : sizes.getMemberNames()) {
        auto it = nodes.find(name);
        if (it == nodes.end()) {
            failures.push_back("sized member \"" + name + "\" is missing");
            continue;
        }
        const Size size = it->second->getContentSize();
        const float w = sizes[name][0].asFloat(), h = sizes[name][1].asFloat();
        // Allows half a unit for rounding: an expected width of 400 accepts 399.5 to 400.5, while
        // 401 fails.
        if (std::fabs(size.width - w) > 0.5f || std::fabs(size.height - h) > 0.5f) {
            std::ostringstream out;
            out << "member \"" << name << "\" is " << size.width << " x " << size.height << ", expected " << w
                << " x " << h;
            failures.push_back(out.str());
        }
    }
    // Null and absent both become empty, the same as in the collected facts, so a layout without
    // autoplay matches a contract without one.
    const std::string expectedAutoplay =
        contract["autoplay"].isString() ? contract["autoplay"].asString() : "";
    if (facts.autoplay != expectedAutoplay)
        failures.push_back("autoplay is \"" + facts.autoplay + "\", expected \"" + expectedAutoplay + "\"");
    std::map<std::string, std::string> expectedChains;
    for (const auto& name : contract["chains"].getMemberNames())
        expectedChains[name] = contract["chains"][name].asString();
    // Chains are compared in both directions. If A should lead to B but leads to C, this loop
    // reports A to C as unexpected and the next reports A to B as missing.
    for (const auto& [from, to] : facts.chains) {
        auto it = expectedChains.find(from);
        if (it == expectedChains.end() || it->second != to)
            failures.push_back("unexpected chain \"" + from + "\" -> \"" + to + "\"");
    }
    for (const auto& [from, to] : expectedChains) {
        auto it = facts.chains.find(from);
        if (it == facts.chains.end() || it->second != to)
            failures.push_back("chain \"" + from + "\" -> \"" + to + "\" is missing");
    }
    return failures;
}

std::vector<std::string> LayoutContract::findLayouts(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The form with an error code returns false for a folder that does not exist, which gives an
    // empty list instead of an exception.
    if (!std::filesystem::is_directory(folder, ec))
        return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ccbi")
            out.push_back(entry.path().string());
    }
    // Directory order is unspecified, so sorting keeps the order of checks the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}
