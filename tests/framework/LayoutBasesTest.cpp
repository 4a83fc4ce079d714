/*
 * Loads small JSON layouts from a sandbox directory through kvCCBIScene and
 * addLayerFromCCBIReader, then checks what was attached, recorded, shown and called. The fixture
 * registers a loader under the class name RecLayer, so a load that goes through the reader yields
 * a RecLayer, whose event list keeps member bindings, sequence ends and callbacks in the order
 * they came. Tests move time on through the harness, and the sequence lengths written into the
 * layouts decide which events must have happened by each check.
 */
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvCCBLayer.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayerLoader.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/storage/FileUtils.h"

#include "support/AppHarness.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A screen layer that records what the reader and its animation manager tell it.
class RecLayer : public kvCCBLayer {
public:
    // Keeps the name as it reaches the layer, after any substitution, which is how the
    // substitution test sees which name was bound. The node itself is not stored.
    bool onAssignMember(eng::Ref*, const char* name, eng::Node*) override {
        events.push_back(std::string("member:") + name);
        return true;
    }
    // Logs before it calls the hook, so a hook that looks at the list finds its own "done:" entry
    // there already. The callback test relies on that when it compares the size with 1.
    void completedAnimationSequenceNamed(const char* name) override {
        events.push_back(std::string("done:") + name);
        // Calling an empty std::function throws, and tests that set no hook leave this one empty.
        if (then)
            then(name);
    }
    void callback() { events.push_back("callback"); }
    void second() { events.push_back("second"); }
    std::vector<std::string> events;
    std::function<void(const std::string&)> then; // what the screen does when a sequence ends
};

class RecLayerLoader : public eng::LayerLoader {
public:
    static RecLayerLoader* loader() {
        auto* l = new RecLayerLoader();
        l->autorelease();
        return l;
    }
    // Ignores the parent and the reader, so the layer comes back initialised but not attached to
    // anything.
    eng::Node* createNode(eng::Node*, eng::LayoutReader*) override {
        auto* layer = new RecLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// A file whose root is a RecLayer with one named child and two sequences.
std::string recLayout(const std::string& member = "OLD_NAME") {
    // The raw string is cut in two to splice the member name in; recLayout("SECOND") gives
    // "member": "SECOND". The text goes in unescaped, so a quote in it would break the JSON. The
    // lengths, 0.1 and 0.2, are what the advance() calls in the tests are measured against.
    return R"({"layout": 1, "root": {"class": "RecLayer", "children": [
                 {"class": "Node", "member": ")" +
           member + R"("}]},
               "sequences": [{"name": "IN", "length": 0.1}, {"name": "OUT", "length": 0.2}]})";
}

class LayoutBases : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.installFileUtils();
        // With the writable directory as search path, the tests can name the files written below
        // without a directory.
        eng::FileUtils::getInstance()->setSearchPaths({sandbox.writable()});
        // The name has to equal the "class" text in recLayout(), because that text is what selects
        // the loader.
        eng::NodeLoaderLibrary::shared()->registerLoader("RecLayer", RecLayerLoader::loader());
        Sandbox::writeFile(sandbox.writable() + "REC.ccbi", recLayout());
        Sandbox::writeFile(sandbox.writable() + "REC2.ccbi", recLayout("SECOND"));
        Sandbox::writeFile(sandbox.writable() + "PLAIN.ccbi", R"({"layout": 1, "root": {"class": "Layer"}})");
        scene = new kvCCBIScene();
        scene->init();
        scene->autorelease();
        // The scene pointer holds no reference of its own, so the scene is handed to the director
        // before the first step.
        eng::Director::instance()->runWithScene(scene);
        harness.step();
    }

    // Members are destroyed in reverse order, so the harness, declared first, outlives the
    // sandbox.
    AppHarness harness;
    Sandbox sandbox;
    kvCCBIScene* scene = nullptr;
};

// A repeated request is answered from the scene's record without reading the file, so it must
// leave the pending settings for whichever load comes next.
TEST_F(LayoutBases, ASecondLoadReturnsTheFirstLayerAndKeepsThePendingSettings) {
    auto* first = scene->addCCBILayer<RecLayer>("REC.ccbi");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), scene->getRootLayer());
    eng::Node* holder = eng::Node::create();
    scene->getRootLayer()->addChild(holder);
    scene->setPendingParent(holder);
    scene->setPendingVisible(false);
    scene->setPendingRootName("RecLayer");
    EXPECT_EQ(scene->addCCBILayer<RecLayer>("REC.ccbi"), first);
    // The two children are the first layer and the holder; a second copy of the layer would make
    // three.
    EXPECT_EQ(scene->getRootLayer()->getChildrenCount(), 2u); // added once
    EXPECT_EQ(scene->getLoadedCount(), 1u);
    EXPECT_EQ(scene->getPendingParent(), holder);
    EXPECT_FALSE(scene->getPendingVisible());
    // The next load that reads a file takes them, and they are reset after it.
    auto* second = scene->addCCBILayer<RecLayer>("REC2.ccbi");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), holder);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(scene->getPendingParent(), nullptr);
    EXPECT_TRUE(scene->getPendingVisible());
    EXPECT_TRUE(scene->getPendingIgnoreAnchor());
    EXPECT_EQ(scene->getPendingRootName(), "");
    EXPECT_EQ(scene->getPendingSubstitution(), nullptr);
}

// Both settings are moved away from their defaults before each attempt, so the checks can tell a
// reset from a value that was never touched. Left in place, they would hide the next screen that
// loads.
TEST_F(LayoutBases, FailedLoadsRecordNothingAndResetThePendingSettings) {
    struct Case {
        const char* file;
    } cases[] = {{"MISSING.ccbi"}, {"PLAIN.ccbi"}}; // no file; a root of another class
    for (const Case& c : cases) {
        scene->setPendingVisible(false);
        scene->setPendingIgnoreAnchor(false);
        EXPECT_EQ(scene->addCCBILayer<RecLayer>(c.file), nullptr) << c.file;
        EXPECT_EQ(scene->getCCBILayer(c.file, 0), nullptr);
        EXPECT_TRUE(scene->getPendingVisible()) << c.file;
        EXPECT_TRUE(scene->getPendingIgnoreAnchor()) << c.file;
    }
    EXPECT_EQ(scene->getLoadedCount(), 0u);
    EXPECT_EQ(scene->getRootLayer()->getChildrenCount(), 0u);
    // The plain form accepts any layer.
    EXPECT_NE(scene->addCCBILayer<eng::Layer>("PLAIN.ccbi"), nullptr);
}

// The second argument picks what is returned: 0 the layer, 1 its animation manager, and 2 stands
// for a value outside those, which gives null just as an unknown file does.
TEST_F(LayoutBases, GetLayerByManageType) {
    auto* layer = scene->addCCBILayer<RecLayer>("REC.ccbi");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(scene->getCCBILayer("REC.ccbi", 0), layer);
    EXPECT_EQ(scene->getCCBILayer("REC.ccbi", 1), layer->getAnimationManager());
    EXPECT_NE(layer->getAnimationManager(), nullptr);
    EXPECT_EQ(layer->getAnimationManager()->getDelegate(), layer);
    EXPECT_EQ(scene->getCCBILayer("REC.ccbi", 2), nullptr);
    EXPECT_EQ(scene->getCCBILayer("OTHER.ccbi", 0), nullptr);
    // Empties the record and detaches the layers, so the layer pointer is not used after this
    // call.
    scene->removeAllCCBI(true);
    EXPECT_EQ(scene->getLoadedCount(), 0u);
    EXPECT_EQ(scene->getRootLayer()->getChildrenCount(), 0u);
}

// The list is read as old name, new name. A single entry makes no pair and leaves the name alone;
// with four entries the second pair, OLD_NAME to THIRD, has no effect.
TEST_F(LayoutBases, SubstitutionUsesOnlyTheFirstPair) {
    struct Case {
        std::vector<std::string> list;
        const char* bound;
    } cases[] = {
        {{"OLD_NAME"}, "member:OLD_NAME"},
        {{"OLD_NAME", "NEW_NAME"}, "member:NEW_NAME"},
        {{"OLD_NAME", "NEW_NAME", "OLD_NAME", "THIRD"}, "member:NEW_NAME"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a file name of its own, SUB0 to SUB2, because a name already loaded would
        // return the earlier layer and bind nothing.
        std::string file = "SUB" + std::to_string(n++) + ".ccbi";
        Sandbox::writeFile(sandbox.writable() + file, recLayout());
        // The scene gets a pointer to the list, which stays alive in the cases array until the
        // load below is done.
        scene->setPendingSubstitution(&c.list);
        auto* layer = scene->addCCBILayer<RecLayer>(file);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->events, (std::vector<std::string>{c.bound}));
    }
}

// OUT starts at 0.2 and ends at about 0.4. The dropped IN would have started at 0.5, well inside
// the 1.2 that pass in total, so the missing "done:IN" shows that it was really replaced and not
// just late.
TEST_F(LayoutBases, RunsShowTheLayerAndDelayedRunsCanBeReplacedOrStopped) {
    scene->setPendingVisible(false);
    auto* layer = scene->addCCBILayer<RecLayer>("REC.ccbi");
    ASSERT_NE(layer, nullptr);
    layer->runAnimation("IN", 0.0f, 0.5f);
    layer->runAnimation("OUT", 0.0f, 0.2f); // replaces the pending one
    harness.advance(0.1);
    EXPECT_FALSE(layer->isVisible());
    harness.advance(0.1);
    EXPECT_TRUE(layer->isVisible());
    harness.advance(1.0);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"member:OLD_NAME", "done:OUT"}));

    layer->setVisible(false);
    layer->runAnimation("IN", 0.0f, 0.1f);
    layer->StopDelayAnimation();
    harness.advance(1.0);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->events.size(), 2u);
}

// Delays come from configuration texts read as numbers: one too long for the engine's time waits for
// ever, and one that is not a time of 0 or more runs at the next frame, as a delay of 0 does.
TEST_F(LayoutBases, DelayedRunsTakeAnyNumberAsADelay) {
    // strtof turns "1e101" into infinity, since it exceeds the float range, and "NaN" into a
    // not-a-number. The last delay, 0.05, is an ordinary one that falls due within the 0.1
    // advanced below.
    const struct {
        const char* delay;
        bool runs;
    } cases[] = {{"1e101", false}, {"-1", true}, {"NaN", true}, {"2147483648", false}, {"0.05", true}};
    auto* layer = scene->addCCBILayer<RecLayer>("REC.ccbi");
    ASSERT_NE(layer, nullptr);
    for (const auto& c : cases) {
        // All cases share one layer, and an earlier run may have shown it.
        layer->setVisible(false);
        layer->runAnimation("IN", 0.0f, std::strtof(c.delay, nullptr));
        harness.advance(0.1);
        EXPECT_EQ(layer->isVisible(), c.runs) << c.delay;
        // Drops a run that is still waiting, so that it cannot carry over into the next case.
        layer->StopDelayAnimation();
    }
}

TEST_F(LayoutBases, ACallbackIsCalledOnceWhenItsOwnRunCompletes) {
    const eng::SEL_CallFunc callback = eng_callfunc_selector(RecLayer::callback);
    struct Case {
        const char* what;
        std::function<void(RecLayer*)> play;
        std::vector<std::string> events;
    };
    // The last "done:IN" of each list comes from the plain run made after the case. A callback
    // left armed by the case would show up behind it.
    const Case cases[] = {
        {"plain: after the layer's own hook, once",
         [&](RecLayer* layer) { layer->runAnimationWithCallback("IN", layer, callback); },
         {"done:IN", "callback", "done:IN"}},
        {"interrupted: dropped, not called at the other sequence's end",
         [&](RecLayer* layer) {
             // OUT lasts 0.2, so IN cuts it off halfway and "done:OUT" is not reported.
             layer->runAnimationWithCallback("OUT", layer, callback);
             harness.advance(0.1);
             layer->runAnimation("IN");
         },
         {"done:IN", "done:IN"}},
        {"set in the completion hook: waits for its own run, the first one still called",
         [&](RecLayer* layer) {
             // The size is 1 only at the first end of IN, as the list was cleared before play.
             // Without this condition the later plain run of IN would start OUT once more.
             layer->then = [layer](const std::string& name) {
                 if (name == "IN" && layer->events.size() == 1)
                     layer->runAnimationWithCallback("OUT", layer, eng_callfunc_selector(RecLayer::second));
             };
             layer->runAnimationWithCallback("IN", layer, callback);
         },
         {"done:IN", "callback", "done:OUT", "second", "done:IN"}},
        {"unknown name: arms nothing",
         [&](RecLayer* layer) { layer->runAnimationWithCallback("NOPE", layer, callback); },
         {"done:IN"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string file = "RUN" + std::to_string(n++) + ".ccbi";
        Sandbox::writeFile(sandbox.writable() + file, recLayout());
        auto* layer = scene->addCCBILayer<RecLayer>(file);
        ASSERT_NE(layer, nullptr);
        // Removes the "member:OLD_NAME" entry left by the load, so that the lists count from the
        // run itself.
        layer->events.clear();
        c.play(layer);
        harness.advance(1.0);
        layer->runAnimation("IN"); // a later plain run calls nothing more
        harness.advance(1.0);
        EXPECT_EQ(layer->events, c.events) << c.what;
    }
}

TEST_F(LayoutBases, TemplateFormsAddToTheParentOrFail) {
    eng::Node* parent = scene->getRootLayer();
    auto* layer = addLayerFromCCBIReader<RecLayer>("REC.ccbi", parent, "", false, nullptr, false, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), parent);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
    // The delegate argument was null, so the layer became the delegate of its own manager.
    EXPECT_EQ(layer->getAnimationManager()->getDelegate(), layer);
    // The root loader name decides the class, whatever the file says.
    auto* byName = addLayerFromCCBIReader<RecLayer>("PLAIN.ccbi", parent, "RecLayer");
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->isVisible());
    EXPECT_TRUE(byName->isIgnoreAnchorPointForPosition());
    // Wrong root class, missing file, no loader for the name, no parent: nothing happens.
    size_t children = parent->getChildrenCount();
    EXPECT_EQ(addLayerFromCCBIReader<RecLayer>("PLAIN.ccbi", parent, ""), nullptr);
    EXPECT_EQ(addLayerFromCCBIReader<RecLayer>("NONE.ccbi", parent, ""), nullptr);
    EXPECT_EQ(addLayerFromCCBIReader<RecLayer>("REC.ccbi", parent, "NoSuchLoader"), nullptr);
    EXPECT_EQ(addLayerFromCCBIReader<RecLayer>("REC.ccbi", nullptr, ""), nullptr);
    // Null alone would not show this: a layer could have been attached before the failure was
    // noticed.
    EXPECT_EQ(parent->getChildrenCount(), children);
    // A plain layer gets the given delegate.
    auto* plain = addLayerFromCCBIReader<eng::Layer>("REC.ccbi", parent, "", true, layer);
    ASSERT_NE(plain, nullptr);
}

} // namespace
