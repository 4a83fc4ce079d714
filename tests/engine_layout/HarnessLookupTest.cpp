/*
 * Reads a two-level layout from a string, shows it in a scene and looks its nodes up by member
 * name through the harness. The lookup depends on the running scene: the same name gives null
 * before runWithScene and a step, and the node afterwards.
 */
#include "support/AppHarness.h"

#include "eng/director/Director.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

// Tests find nodes by the member names the layout gave them, in whichever scene is showing.
TEST(HarnessLookup, FindsLayoutMembersInTheRunningScene) {
    AppHarness app;
    LayoutReader* reader = LayoutReader::create(NodeLoaderLibrary::shared());
    Node* root = reader->readNodeGraphFromString(R"({"layout": 1, "root": {"class": "Layer", "children": [
        {"class": "Node", "member": "FIRST", "position": [10, 20]},
        {"class": "Node", "children": [{"class": "Node", "member": "DEEP", "position": [30, 40]}]}]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(app.findByLayoutName("DEEP"), nullptr); // nothing runs yet

    Scene* scene = Scene::create();
    scene->addChild(root);
    Director::instance()->runWithScene(scene);
    app.step();

    ASSERT_NE(app.findByLayoutName("FIRST"), nullptr);
    EXPECT_EQ(app.findByLayoutName("FIRST")->getPosition().x, 10);
    // DEEP sits under a node that has no member name, so the search has to go below the root's own
    // children.
    ASSERT_NE(app.findByLayoutName("DEEP"), nullptr);
    EXPECT_EQ(app.findByLayoutName("DEEP")->getPosition().y, 40);
    EXPECT_EQ(app.findByLayoutName("deep"), nullptr);
    EXPECT_EQ(app.findByLayoutName("MISSING"), nullptr);
}
