/*
 * Reads layouts from JSON strings and files and pins down what LayoutReader builds, which
 * callbacks it makes and what it refuses. The fixture has a loader library of its own with test
 * loaders; these and the reader hooks append strings to the shared events() list, so a test checks
 * calls and their order by comparing that list, and clears it when only the latest read matters.
 * Strict mode is a global switch that SetUp turns on and the tests of lenient reading turn off. A
 * refused layout shows as a null root, with the reasons in the reader's diagnostics.
 */
#include "LayoutTestNodes.h"
#include "support/Sandbox.h"

#include "eng/base/Array.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "eng/base/String.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/Layer.h"
#include "eng/node/LayerColor.h"
#include "eng/storage/FileUtils.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace eng;

namespace {

class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        events().clear();
        // Strict is the starting point for each test. A test that turns it off need not turn it on
        // again, since this runs before the next one.
        LayoutReader::setStrict(true);
        // A separate library keeps the test loaders out of the shared one. It already knows the
        // plain kinds, such as Node and Layer, which the layouts below use without registering
        // them.
        library = NodeLoaderLibrary::create();
        library->registerLoader("RootLayer", RecordingLayerLoader::loader("root"));
        library->registerLoader("InnerLayer", RecordingLayerLoader::loader("inner"));
        library->registerLoader("CustomNode", CustomPropsLoader::loader());
        library->registerLoader("PagedList", PagedListLoader::loader());
    }
    void TearDown() override { LayoutReader::setStrict(false); }

    // Makes a new reader for each call, with the fixture's hooks in all three optional roles. The
    // reader is handed out through out before the reading starts, so its diagnostics can be
    // examined even when the returned root is null.
    Node* read(const std::string& text, LayoutReader** out = nullptr) {
        LayoutReader* reader = LayoutReader::create(library, &hooks, &hooks, &hooks);
        if (out)
            *out = reader;
        return reader->readNodeGraphFromString(text);
    }

    // The library, the readers and the nodes are plain pointers that no test releases; the pool
    // lives as long as the fixture.
    PoolScope pool;
    NodeLoaderLibrary* library = nullptr;
    ReaderHooks hooks;
};

// Puts a root object into a version 1 document. The text in rest follows the root directly, so it
// has to begin with a comma; sequences and autoplay go there.
std::string doc(const std::string& root, const std::string& rest = "") {
    return R"({"layout": 1, "root": )" + root + rest + "}";
}

TEST_F(LayoutReaderTest, BindingCallbacksFollowTheReadingOrder) {
    // Root with a plain member, then a nested custom layer whose own child is a member of the root.
    Node* root = read(doc(R"({"class": "RootLayer", "position": [1, 2], "children": [
        {"class": "Node", "member": "plain", "tag": 7, "custom": {}},
        {"class": "InnerLayer", "member": "inner", "position": [3, 4], "children": [
            {"class": "Node", "member": "deep", "tag": 8}]}]})"));
    ASSERT_NE(root, nullptr);
    // Each node goes through the same steps: created, properties set, bound as a member, children
    // read, loaded. So "inner" is bound before "deep", and the root is loaded last, after
    // everything below it. Where a layer has a loaded call of its own, it comes before the
    // reader's.
    std::vector<std::string> expected = {
        "root created",       "root position",  "root member plain",   "reader loaded tag7",
        "inner created",      "inner position", "root member inner",   "root member deep",
        "reader loaded tag8", "inner loaded",   "reader loaded inner", "root loaded",
        "reader loaded root",
    };
    EXPECT_EQ(events(), expected);
    auto* layer = dynamic_cast<RecordingLayer*>(root);
    // The name "deep" is in this list too: a nested custom layer does not become the target for
    // the members inside it.
    EXPECT_EQ(layer->bound, (std::vector<std::string>{"plain", "inner", "deep"}));
}

TEST_F(LayoutReaderTest, TheReadersAssignerIsAskedWhenTheTargetDeclines) {
    // The last role stays null, so no "reader loaded" entries mix with the binding calls compared
    // below.
    LayoutReader* reader = LayoutReader::create(library, &hooks, &hooks, nullptr);
    Node* root = reader->readNodeGraphFromString(
        doc(R"({"class": "RootLayer", "children": [{"class": "Node", "member": "m"}]})"));
    ASSERT_NE(root, nullptr);
    // The root claims the member: the reader's assigner is not asked.
    EXPECT_EQ(std::count(events().begin(), events().end(), "reader member m"), 0);

    library->registerLoader("Decliner", RecordingLayerLoader::loader("decliner"));
    events().clear();
    ASSERT_NE(reader->readNodeGraphFromString(
                  doc(R"({"class": "Decliner", "children": [{"class": "Node", "member": "m"}]})")),
              nullptr);
    // Entry 0 is the creation of the layer. Entries 1 and 2 show the order of asking: the target
    // first, the reader's assigner only after the target has declined.
    EXPECT_EQ(std::vector<std::string>(events().begin() + 1, events().begin() + 3),
              (std::vector<std::string>{"decliner member m", "reader member m"}));

    events().clear();
    Node* plain = reader->readNodeGraphFromString(doc(R"({"class": "Layer", "children": [
        {"class": "Node", "member": "m"}]})"));
    ASSERT_NE(plain, nullptr);
    // A plain layer has no assigner of its own.
    EXPECT_EQ(events(), (std::vector<std::string>{"reader member m"}));
}

TEST_F(LayoutReaderTest, MemberTargetOwnerBindsToTheOwner) {
    RecordingLayer* owner = RecordingLayer::create("owner");
    events().clear();
    // This reader has no assigner, so the two names can only go to the owner passed to the read or
    // to the root. The memberTarget key decides which: "mine" goes to the owner, and "theirs",
    // without the key, to the root.
    LayoutReader* reader = LayoutReader::create(library);
    Node* root = reader->readNodeGraphFromString(doc(R"({"class": "RootLayer", "children": [
            {"class": "Node", "member": "mine", "memberTarget": "owner"},
            {"class": "Node", "member": "theirs"}]})"),
                                                 owner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner->bound, (std::vector<std::string>{"mine"}));
    EXPECT_EQ(dynamic_cast<RecordingLayer*>(root)->bound, (std::vector<std::string>{"theirs"}));
}

TEST_F(LayoutReaderTest, SubstitutionListReplacesEveryEqualStringValue) {
    struct Case {
        std::vector<std::string> list;
        std::string expectedMember;
    };
    // The list is read as pairs of old and new value. An empty list or an old value without a
    // partner changes nothing; when two pairs name OLD, the first wins and gives NEW, not OTHER;
    // OLDER does not touch OLD.
    const Case cases[] = {
        {{}, "OLD"},
        {{"OLD"}, "OLD"},
        {{"OLD", "NEW"}, "NEW"},
        {{"OLD", "NEW", "OLD", "OTHER"}, "NEW"},
        {{"OLDER", "NEW"}, "OLD"}, // whole strings only
    };
    for (const Case& c : cases) {
        events().clear();
        Array* list = Array::create();
        for (const auto& s : c.list)
            list->addObject(String::create(s));
        LayoutReader* reader = LayoutReader::create(library);
        reader->setSubstitution(list);
        Node* root = reader->readNodeGraphFromString(
            doc(R"({"class": "RootLayer", "children": [{"class": "Node", "member": "OLD"}]})"));
        ASSERT_NE(root, nullptr) << c.list.size();
        EXPECT_EQ(dynamic_cast<RecordingLayer*>(root)->bound, std::vector<std::string>{c.expectedMember})
            << "list of " << c.list.size();
    }

    // Class and sequence names are substituted as well; keys are not.
    LayoutReader* reader = LayoutReader::create(library);
    reader->setSubstitution("Placeholder", "RootLayer");
    // A single pair changes two values here: the class Placeholder becomes RootLayer, which finds
    // the loader, and the sequence of the same name is then known as RootLayer.
    Node* root = reader->readNodeGraphFromString(
        doc(R"({"class": "Placeholder"})", R"(, "sequences": [{"name": "Placeholder", "length": 0}])"));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<RecordingLayer*>(root), nullptr);
    EXPECT_TRUE(reader->getAnimationManager()->hasSequence("RootLayer"));
}

TEST_F(LayoutReaderTest, RootLoaderNameOverridesTheFileClass) {
    // Lenient for the first part, because strict mode refuses a file class that differs from the
    // root loader name, as the end of this test shows.
    LayoutReader::setStrict(false);
    LayoutReader* reader = LayoutReader::create(library);
    reader->setRootLoaderName("RootLayer");
    Node* root = reader->readNodeGraphFromString(doc(R"({"class": "Layer"})"));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<RecordingLayer*>(root), nullptr);

    // An unknown name yields no node, whatever the file says.
    LayoutReader* unknown = LayoutReader::create(library);
    unknown->setRootLoaderName("NOT_REGISTERED");
    // The file's own class is registered and would load, so the null root shows there is no
    // falling back to it.
    EXPECT_EQ(unknown->readNodeGraphFromString(doc(R"({"class": "RootLayer"})")), nullptr);

    // Lookups are exact.
    LayoutReader* lower = LayoutReader::create(library);
    lower->setRootLoaderName("rootlayer");
    EXPECT_EQ(lower->readNodeGraphFromString(doc(R"({"class": "RootLayer"})")), nullptr);

    // Strict mode reports a file whose root class differs from the name it is read under.
    LayoutReader::setStrict(true);
    LayoutReader* strict = LayoutReader::create(library);
    strict->setRootLoaderName("RootLayer");
    EXPECT_EQ(strict->readNodeGraphFromString(doc(R"({"class": "Layer"})")), nullptr);
    ASSERT_FALSE(strict->getDiagnostics().empty());
    EXPECT_NE(strict->getDiagnostics()[0].find("differs from the root loader name"), std::string::npos);
}

TEST_F(LayoutReaderTest, CheckedCastOfTheRoot) {
    Log::Capture log;
    Node* root = read(doc(R"({"class": "Layer"})"));
    ASSERT_NE(root, nullptr);
    // A root of the right type comes back as the same pointer, and the log stays empty.
    EXPECT_EQ(LayoutReader::castRoot<Layer>(root, "A.ccbi"), root);
    EXPECT_TRUE(log.texts("layout").empty());
    EXPECT_EQ(LayoutReader::castRoot<RecordingLayer>(root, "A.ccbi"), nullptr);
    EXPECT_EQ(LayoutReader::castRoot<LayerColor>(root, "A.ccbi"), nullptr);
    // One message for each of the two failed casts. They are counted before the cast of null
    // below.
    ASSERT_EQ(log.texts("layout").size(), 2u);
    // The comparison stops before the name of the wanted type and covers the file name and the
    // actual type of the root.
    EXPECT_NE(log.texts("layout")[0].find("A.ccbi: the root is a eng::Layer, not a "), std::string::npos)
        << log.texts("layout")[0];
    // Null goes through as null, so the result of a failed read can be passed on without a check
    // of its own.
    EXPECT_EQ(LayoutReader::castRoot<Layer>(nullptr, "A.ccbi"), nullptr);
}

TEST_F(LayoutReaderTest, CustomPropertiesReachTheTypedHooks) {
    Node* root = read(doc(R"({"class": "Layer", "children": [{"class": "CustomNode",
        "custom": {"name": "sounds/SE_OK.wav", "loop": 1, "bgm": true, "LOOP": false}}]})"));
    ASSERT_NE(root, nullptr);
    // Hooks see the names as written (the loader compares without case if it wants to).
    std::vector<std::string> hooks(events().begin(), events().end() - 2); // minus the two loaded calls
    // Sorted, so that the test does not depend on the order in which the custom keys are visited.
    std::sort(hooks.begin(), hooks.end());
    // The JSON type picks the hook: a whole number goes to the integer hook, true or false to the
    // check hook, a string to the string hook. loop and LOOP are two separate keys, each with its
    // own call.
    EXPECT_EQ(hooks, (std::vector<std::string>{"check LOOP=false", "check bgm=true", "integer loop=1",
                                               "string name=sounds/SE_OK.wav"}));

    // Other value types are an error in strict mode and ignored otherwise.
    const std::string bad = doc(R"({"class": "CustomNode", "custom": {"loop": 1.5, "name": "x"}})");
    EXPECT_EQ(read(bad), nullptr);
    LayoutReader::setStrict(false);
    events().clear();
    EXPECT_NE(read(bad), nullptr);
    EXPECT_EQ(std::count(events().begin(), events().end(), "string name=x"), 1);
}

TEST_F(LayoutReaderTest, PagedListKeepsItsViewSizeUnlessTheFileGivesASize) {
    Node* root = read(doc(R"({"class": "Layer", "children": [
        {"class": "PagedList", "member": "a"},
        {"class": "PagedList", "member": "b", "size": [10, 20]}]})"));
    ASSERT_NE(root, nullptr);
    auto* a = dynamic_cast<PagedList*>(root->getChildren()[0]);
    auto* b = dynamic_cast<PagedList*>(root->getChildren()[1]);
    ASSERT_TRUE(a && b);
    // 400 x 600 is the list's own view size. The file gives this one no size, and the reader must
    // then leave it alone and not set a default such as 0 x 0.
    EXPECT_EQ(a->getContentSize(), Size(400, 600));
    // A file size goes through the overridden setter into the container.
    EXPECT_EQ(b->getContentSize(), Size(400, 600));
    EXPECT_EQ(b->container->getContentSize(), Size(10, 20));
}

TEST_F(LayoutReaderTest, CommonPropertiesAreSet) {
    // The two numbers of each pair differ, so x and y in the wrong order would show.
    Node* root = read(doc(R"({"class": "Layer", "children": [
        {"class": "Node", "tag": 3, "z": 2, "position": [10, 20], "anchor": [0.5, 1], "ignoreAnchor": true,
         "size": [30, 40], "scale": [2, 3], "rotation": 45, "visible": false, "opacity": 128,
         "color": [1, 2, 3]},
        {"class": "LayerColor", "tag": 4, "fill": [10, 20, 30, 40], "scale": 0.5}]})"));
    ASSERT_NE(root, nullptr);
    Node* n = root->getChildByTag(3);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getZOrder(), 2);
    EXPECT_EQ(n->getPosition(), Point(10, 20));
    EXPECT_EQ(n->getAnchorPoint(), Point(0.5f, 1));
    EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(n->getContentSize(), Size(30, 40));
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getRotation(), 45);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(n->getColor(), Color3B(1, 2, 3));
    Node* color = root->getChildByTag(4);
    ASSERT_NE(dynamic_cast<LayerColor*>(color), nullptr);
    // fill carries four numbers: 10, 20, 30 become the colour and the last, 40, the opacity.
    EXPECT_EQ(color->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(color->getOpacity(), 40);
    // A single number for scale reaches the y axis as well.
    EXPECT_EQ(color->getScaleY(), 0.5f);
}

// Bytes out of 0..255 (or too large for any integer) are reported and leave the property as it was.
TEST_F(LayoutReaderTest, OutOfRangeBytesLeaveTheirPropertyAlone) {
    LayoutReader::setStrict(false);
    // The values are too high, negative, or 3e38, which a float holds but no ordinary integer type
    // does. Converting such a number to an integer is undefined in C++, so its range has to be
    // checked while it is still a floating-point value.
    const char* properties[] = {R"("color": [0, 0, 256])",  R"("color": [-1, 0, 0])",
                                R"("color": [0, 3e38, 0])", R"("opacity": 256)",
                                R"("opacity": -1)",         R"("opacity": 3e38)"};
    for (const char* property : properties) {
        LayoutReader* reader = nullptr;
        Node* root = read(doc(std::string(R"({"class": "Layer", )") + property + "}"), &reader);
        ASSERT_NE(root, nullptr) << property;
        // One bad component drops the whole property: [0, 0, 256] leaves white, not a colour with
        // its first two parts set to 0.
        EXPECT_EQ(root->getColor(), Color3B(255, 255, 255)) << property;
        EXPECT_EQ(root->getOpacity(), 255) << property;
        // Exactly one message, so a bad component is not reported again for the property as a
        // whole.
        ASSERT_EQ(reader->getDiagnostics().size(), 1u) << property;
        EXPECT_NE(reader->getDiagnostics()[0].find("must be 0..255"), std::string::npos)
            << reader->getDiagnostics()[0];
    }
    // Both ends of the range, 0 and 255, are accepted. A fraction inside the range is accepted
    // too, and 0.5 comes out as 0.
    Node* edge = read(doc(R"({"class": "Layer", "color": [0, 255, 0.5], "opacity": 0})"));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getColor(), Color3B(0, 255, 0));
    EXPECT_EQ(edge->getOpacity(), 0);
}

// A number no float holds would become an infinite size, scale or angle: reported, and left out.
TEST_F(LayoutReaderTest, NumbersNoFloatHoldsAreLeftOut) {
    LayoutReader::setStrict(false);
    // The largest float is about 3.4e38, so 1e39 is just beyond it and 1e101 far beyond. Both fit
    // a double, so the JSON parses, and the trouble would come only when the value is narrowed.
    const struct {
        const char* property;
        const char* message;
    } cases[] = {
        {R"("size": [400, 1e101])", "\"size\" must be [width, height]"},
        {R"("position": [-1e39, 0])", "\"position\" must be [x, y]"},
        {R"("scale": 1e39)", "\"scale\" must be a number or [sx, sy]"},
        {R"("rotation": -1e101)", "\"rotation\" must be a number"},
        {R"("timelines": {"S": {"rotation": [[0, 1e101]]}})", "a rotation is a number"},
        {R"("timelines": {"S": {"position": [[0, [0, 1e39]]]}})", "a position is [x, y]"},
        {R"("timelines": {"S": {"scale": [[0, 1e39]]}})", "a scale is a number or [sx, sy]"},
    };
    for (const auto& c : cases) {
        LayoutReader* reader = nullptr;
        // The document has sequence S in each case, so a timeline for S is not reported as naming
        // an unknown sequence. S also plays by itself, so a bad key that was kept would show on
        // the node right after the read.
        Node* root = read(doc(std::string(R"({"class": "Layer", )") + c.property + "}",
                              R"(, "sequences": [{"name": "S", "length": 1}], "autoplay": "S")"),
                          &reader);
        ASSERT_NE(root, nullptr) << c.property;
        // A pair is taken whole or not at all: [400, 1e101] must not leave a width of 400 behind.
        EXPECT_EQ(root->getContentSize(), Size(0, 0)) << c.property;
        EXPECT_EQ(root->getPosition(), Point(0, 0)) << c.property;
        EXPECT_EQ(root->getScaleX(), 1) << c.property;
        EXPECT_EQ(root->getRotation(), 0) << c.property;
        ASSERT_EQ(reader->getDiagnostics().size(), 1u) << c.property;
        EXPECT_NE(reader->getDiagnostics()[0].find(c.message), std::string::npos)
            << reader->getDiagnostics()[0];
    }
}

TEST_F(LayoutReaderTest, StrictModeRejectsWhatItDoesNotKnow) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text departs from a valid layout in one place: a key, a class, an easing, a timeline
    // property, a sequence name or the type of a value. The expected message therefore names the
    // cause of the null root.
    const Case cases[] = {
        {R"({"layout": 1, "root": {"class": "Layer", "colour": [1, 2, 3]}})", "unknown key \"colour\""},
        {R"({"layout": 1, "root": {"class": "Layer", "children": [{"class": "Sprit"}]}})",
         "no loader for class \"Sprit\""},
        {R"({"layout": 1, "root": {"class": "Layer", "timelines": {"A": {"opacity": [[0, 1, "wobble"]]}}},
            "sequences": [{"name": "A", "length": 1}]})",
         "unknown easing"},
        {R"({"layout": 1, "root": {"class": "Layer", "timelines": {"A": {"skew": [[0, 1]]}}},
            "sequences": [{"name": "A", "length": 1}]})",
         "unknown timeline property \"skew\""},
        {R"({"layout": 1, "root": {"class": "Layer", "timelines": {"B": {"opacity": [[0, 1]]}}},
            "sequences": [{"name": "A", "length": 1}]})",
         "unknown sequence \"B\""},
        {R"({"layout": 1, "root": {"class": "Layer", "position": "here"}})", "\"position\" must be [x, y]"},
        {R"({"layout": 1, "root": {"class": "Layer"}, "autoplay": "NOPE"})", "\"autoplay\" must name"},
        {R"({"layout": 1, "root": {"class": "Layer"}, "sequences": [{"name": "A", "length": 1, "chain": "Z"}]})",
         "unknown sequence \"Z\""},
        {R"({"layout": 1, "root": {"class": "Layer"}, "extra": 1})", "unknown key \"extra\""},
    };
    for (const Case& c : cases) {
        LayoutReader* reader = nullptr;
        EXPECT_EQ(read(c.text, &reader), nullptr) << c.text;
        // Joined, because a case asks only that its message is among the diagnostics, not that it
        // comes first.
        std::string all;
        for (const auto& d : reader->getDiagnostics())
            all += d + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }
}

TEST_F(LayoutReaderTest, LenientModeSkipsWhatItDoesNotKnow) {
    LayoutReader::setStrict(false);
    LayoutReader* reader = nullptr;
    Node* root = read(doc(R"({"class": "Layer", "colour": 1, "children": [{"class": "Sprit"},
        {"class": "Node", "tag": 5, "children": [{"class": "Node", "tag": 6}]}]})"),
                      &reader);
    ASSERT_NE(root, nullptr);
    // The child of unknown class is dropped and its sibling kept, so one of the two remains.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_NE(root->getChildByTag(5), nullptr);
    // One message for the key "colour" and one for the class "Sprit"; neither stops the read.
    EXPECT_EQ(reader->getDiagnostics().size(), 2u);
}

TEST_F(LayoutReaderTest, BrokenFilesYieldNothing) {
    LayoutReader::setStrict(false);
    // Lenient mode does not excuse these: text that is empty or incomplete JSON, a layout version
    // that is missing or not 1, a root that is missing, given twice or not an object, a top level
    // that is an array, and a root without a class.
    const char* cases[] = {
        "",
        "{",
        R"({"layout": 1, "root": {"class": "Layer"})",
        R"({"layout": 2, "root": {"class": "Layer"}})",
        R"({"root": {"class": "Layer"}})",
        R"({"layout": 1})",
        R"({"layout": 1, "root": []})",
        R"({"layout": 1, "root": {"class": "Layer"}, "root": {"class": "Node"}})",
        R"([1, 2])",
        R"({"layout": 1, "root": {"tag": 1}})",
    };
    for (const char* text : cases)
        EXPECT_EQ(read(text), nullptr) << text;
}

// Lengths and key times become the engine's nanosecond time: a number that is no time it can keep
// refuses the file in every mode, before any node is built or member bound.
TEST_F(LayoutReaderTest, TimesThatDoNotFitTheEngineRefuseTheWholeFile) {
    LayoutReader::setStrict(false);
    struct Case {
        // Both numbers are held as text and pasted into the JSON without quotes, so that NaN and
        // 1e101 reach the parser exactly as written.
        const char* length;
        const char* keyTime;
        bool read;
        const char* message; // of a refused file
    };
    // The limit itself is allowed: 2147483648 is read and 2147483648.5 refused. Narrowed to float
    // the two would be equal, so the check has to come before the conversion. A bare NaN is not
    // JSON and fails earlier, as "not a layout file". In the key time cases that are refused the
    // length is a valid 1, so the message must be about the key.
    const Case cases[] = {
        {"1e101", "0", false, "sequence \"S\": the length must be 0 to 2147483648 seconds"},
        {"-1", "0", false, "the length must be 0 to 2147483648 seconds"},
        {"NaN", "0", false, "not a layout file"},
        {"2147483648.5", "0", false, "the length must be"},
        {"2147483648", "0", true, ""},
        {"1", "1e101", false, "timeline \"S\", opacity: a key time must be 0 to 2147483648 seconds"},
        {"1", "-1", false, "a key time must be"},
        {"1", "NaN", false, "not a layout file"},
        {"2147483648", "2147483648", true, ""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"layout": 1, "root": {"class": "RootLayer",
              "children": [{"class": "Node", "member": "M"}],
              "timelines": {"S": {"opacity": [[)") +
                                 c.keyTime + R"(, 255]]}}},
            "sequences": [{"name": "S", "length": )" +
                                 c.length + R"(}], "autoplay": "S"})";
        // Must be empty before the read, since a refused file is recognised by the list staying
        // empty.
        events().clear();
        LayoutReader* reader = nullptr;
        Node* root = read(text, &reader);
        std::string all;
        for (const auto& d : reader->getDiagnostics())
            all += d + "\n";
        if (!c.read) {
            EXPECT_EQ(root, nullptr) << text;
            EXPECT_TRUE(events().empty()) << text; // no layer created, no member offered
            EXPECT_NE(all.find(c.message), std::string::npos) << all;
            continue;
        }
        ASSERT_NE(root, nullptr) << all;
        AnimationManager* manager = reader->getAnimationManager();
        // Both accepted cases have this length, and a float holds it exactly, so a plain
        // comparison will do.
        EXPECT_EQ(manager->getSequenceDuration("S"), 2147483648.0f);
        // Autoplay has started S by the time the read returns; no frame has to run first.
        EXPECT_STREQ(manager->getRunningSequenceName(), "S");
        EXPECT_TRUE(reader->getDiagnostics().empty()) << all; // the last key is within the length
    }

    // A length that is not a number at all is a wrong type: reported, and the sequence left out.
    LayoutReader* reader = nullptr;
    // In quotes NaN is an ordinary JSON string, so unlike the bare NaN above it does not break the
    // file; only the sequence is lost.
    Node* root = read(
        R"({"layout": 1, "root": {"class": "RootLayer"}, "sequences": [{"name": "S", "length": "NaN"}]})",
        &reader);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(reader->getAnimationManager()->hasSequence("S"));

    // Wherever the track is: on a child, or under its sequence by the node's id.
    const char* elsewhere[] = {
        R"({"layout": 1, "root": {"class": "RootLayer", "children": [{"class": "Node", "children": [
              {"class": "Node", "timelines": {"S": {"visible": [[1e101, true]]}}}]}]},
            "sequences": [{"name": "S", "length": 1}]})",
        R"({"layout": 1, "root": {"class": "RootLayer", "children": [{"class": "Node", "id": "n"}]},
            "sequences": [{"name": "S", "length": 1, "tracks": {"n": {"visible": [[-1, true]]}}}]})",
    };
    for (const char* text : elsewhere) {
        events().clear();
        EXPECT_EQ(read(text), nullptr) << text;
        // RootLayer would record its creation, and the bad key lies below it or after it in the
        // text. An empty list therefore shows that the times are checked throughout the file
        // before building starts.
        EXPECT_TRUE(events().empty()) << text;
    }

    // The update file that showed the fault: a length of 1.1e101 seconds, played when read.
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/fuzz/corpus/fuzz_layout/layout-duration-overflow.json");
    std::stringstream file;
    file << in.rdbuf();
    // A file that could not be opened gives an empty string, and an empty layout is refused as
    // well. Without this line the null root below would prove nothing.
    ASSERT_FALSE(file.str().empty());
    reader = LayoutReader::create(library);
    EXPECT_EQ(reader->readNodeGraphFromString(file.str()), nullptr);
    ASSERT_FALSE(reader->getDiagnostics().empty());
    // The length message is looked for in the last diagnostic, so other messages may come before
    // it.
    EXPECT_NE(reader->getDiagnostics().back().find("the length must be"), std::string::npos);
}

TEST_F(LayoutReaderTest, ReadsThroughTheSearchPathsAndAttachesTheManager) {
    Sandbox sandbox;
    sandbox.installFileUtils();
    Sandbox::writeFile(
        sandbox.writable() + "story/A.ccbi",
        doc(R"({"class": "RootLayer"})", R"(, "sequences": [{"name": "OPEN", "length": 0.2}])"));
    // The file lies in story/ only, so its bare name is found through the search path and not
    // through the writable folder itself.
    FileUtils::getInstance()->setSearchPaths({sandbox.writable() + "story/", sandbox.writable()});
    LayoutReader* reader = LayoutReader::create(library);
    Node* root = reader->readNodeGraphFromFile("A.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(reader->getAnimationManager(), nullptr);
    // The manager is attached to the root as its user object, so code that holds only the root can
    // reach it. The manager in turn knows its root.
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), root);
    EXPECT_FLOAT_EQ(reader->getAnimationManager()->getSequenceDuration("OPEN"), 0.2f);

    // The same reader can be used again after a good read; a missing file or a name that climbs
    // out with ".." gives null.
    EXPECT_EQ(reader->readNodeGraphFromFile("MISSING.ccbi"), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile("../A.ccbi"), nullptr);

    // Read again, the same file makes a tree of its own; once an update replaced it, the new text.
    LayoutReader* again = LayoutReader::create(library);
    Node* second = again->readNodeGraphFromFile("A.ccbi");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, root);
    EXPECT_FLOAT_EQ(again->getAnimationManager()->getSequenceDuration("OPEN"), 0.2f);
    Sandbox::writeFile(
        sandbox.writable() + "story/A.ccbi",
        doc(R"({"class": "RootLayer"})", R"(, "sequences": [{"name": "OPEN", "length": 0.5}])"));
    // The name is the same but the answer must be 0.5 and not the earlier 0.2, so anything kept
    // from the first read may not be matched by file name alone.
    LayoutReader* updated = LayoutReader::create(library);
    ASSERT_NE(updated->readNodeGraphFromFile("A.ccbi"), nullptr);
    EXPECT_FLOAT_EQ(updated->getAnimationManager()->getSequenceDuration("OPEN"), 0.5f);
}

TEST_F(LayoutReaderTest, SharedLibraryHasTheKindsAndKeepsTheFirstRegistration) {
    NodeLoaderLibrary* shared = NodeLoaderLibrary::shared();
    // These kinds are there without any registration by the test.
    for (const char* kind : {"Node", "Layer", "Scene", "LayerColor"})
        EXPECT_NE(shared->getLoader(kind), nullptr) << kind;
    NodeLoader* first = RecordingLayerLoader::loader("first");
    EXPECT_TRUE(shared->registerLoader("homeLayer", first));
    // The first registration wins: the second returns false and leaves the first loader in place,
    // as the lookup below confirms.
    EXPECT_FALSE(shared->registerLoader("homeLayer", RecordingLayerLoader::loader("second")));
    EXPECT_EQ(shared->getLoader("homeLayer"), first);
    // Names are compared with case, so homeLayer and HomeLayer are different entries.
    EXPECT_EQ(shared->getLoader("HomeLayer"), nullptr);
    // The built-in kinds count as registered, so a game layer cannot take over the name Layer.
    EXPECT_FALSE(shared->registerLoader("Layer", first));
    // The fixture resets only its own library. Without this, homeLayer would stay in the shared
    // one for the tests that follow.
    NodeLoaderLibrary::purgeShared();
}

} // namespace

namespace {

TEST_F(LayoutReaderTest, SequenceTracksCanNameNodesById) {
    LayoutReader* reader = nullptr;
    // The node has no timelines of its own; the sequence reaches it through its id. The tag only
    // serves the test, to find the node again.
    Node* root = read(doc(R"({"class": "Layer", "children": [{"class": "Node", "id": "hand", "tag": 1}]})",
                          R"(, "sequences": [{"name": "S", "length": 1,
                                "tracks": {"hand": {"position": [[0, [5, 6]], [1, [7, 8]]]}}}])"),
                      &reader);
    ASSERT_NE(root, nullptr);
    reader->getAnimationManager()->runAnimationsForSequenceNamed("S");
    // Starting S applies the key at time 0 at once. No frame runs, so the node is at [5, 6] and
    // not yet on its way to [7, 8].
    EXPECT_EQ(root->getChildByTag(1)->getPosition(), Point(5, 6));

    // A track for an id that no node carries refuses the layout in strict mode.
    EXPECT_EQ(read(doc(R"({"class": "Layer"})", R"(, "sequences": [{"name": "S", "length": 1,
                         "tracks": {"nobody": {"position": [[0, [5, 6]]]}}}])")),
              nullptr);
}

// A layout read again (a block's layer, 35 to a board) gets its timelines from what the first read
// built: the same tracks on its own nodes, the same diagnostics.
TEST_F(LayoutReaderTest, AReadOfTheSameLayoutAgainHasTheSameTimelinesAndDiagnostics) {
    // Lenient, because the unknown property "wobble" has to leave a diagnostic without refusing
    // the layout.
    LayoutReader::setStrict(false);
    const std::string text = doc(R"({"class": "Layer", "children": [
                  {"class": "Node", "tag": 1, "timelines": {"S": {"position": [[0, [1, 2]], [1, [3, 4]]],
                                                                "wobble": [[0, 1]]}}},
                  {"class": "Node", "tag": 2, "id": "hand"}]})",
                                 R"(, "sequences": [{"name": "S", "length": 1, "chain": "T",
                                "tracks": {"hand": {"opacity": [[0, 10], [1, 20]]}}},
                               {"name": "T", "length": 2}])");
    std::vector<std::string> firstDiagnostics;
    // The first pass supplies the reference list; the second and third read the very same text and
    // must match it.
    for (int read = 0; read < 3; ++read) {
        SCOPED_TRACE(read);
        LayoutReader* reader = nullptr;
        // this-> is needed because the loop counter is also called read and hides the method.
        Node* root = this->read(text, &reader);
        ASSERT_NE(root, nullptr);
        if (read == 0)
            firstDiagnostics = reader->getDiagnostics();
        EXPECT_EQ(reader->getDiagnostics(), firstDiagnostics);
        AnimationManager* manager = reader->getAnimationManager();
        EXPECT_FLOAT_EQ(manager->getSequenceDuration("T"), 2.0f);
        // Each pass has its own nodes and manager. Starting S must set the nodes of this pass: tag
        // 1 moves to (1, 2) by its own timeline, and tag 2 gets opacity 10 through its id.
        manager->runAnimationsForSequenceNamed("S");
        EXPECT_EQ(root->getChildByTag(1)->getPosition(), Point(1, 2));
        EXPECT_EQ(root->getChildByTag(2)->getOpacity(), 10);
        // Tag 2 has no position track, so it stays at the origin; the track of tag 1 must not end
        // up on it.
        EXPECT_EQ(root->getChildByTag(2)->getPosition(), Point(0, 0));
    }
    // "wobble" is the one fault in the text. With the comparison in the loop, this means that a
    // repeated read neither loses the message nor adds a second one.
    ASSERT_EQ(firstDiagnostics.size(), 1u);
    EXPECT_NE(firstDiagnostics[0].find("wobble"), std::string::npos);
}

} // namespace
