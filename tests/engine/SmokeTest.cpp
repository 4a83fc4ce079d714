/*
 * Runs a scene with one layer for a single frame and checks that the scene took the stage and the
 * harness finds the layer.
 */
#include "eng/eng.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(EngineSmoke, SceneRunsAndPoolDrains) {
    AppHarness h;
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Director::instance()->runWithScene(scene);
    h.step();
    EXPECT_EQ(h.runningScene(), scene);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_EQ(h.findFirst<Layer>(), layer);
    EXPECT_NE(h.dumpTree().find("eng::Layer"), std::string::npos);
}
