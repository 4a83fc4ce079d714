#pragma once

#include "eng/director/Director.h"
#include "eng/node/Layer.h"
#include "eng/node/Scene.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/ImageInfo.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "support/TestImages.h"

#include <filesystem>
#include <gtest/gtest.h>

// A running scene with one layer, and a package root in a sandbox with an "images/" sub-folder and a
// manifest "images.json" that the test fills.
struct UiFixture : ::testing::Test {
    AppHarness h;
    Sandbox box;
    std::string pkg = box.root() + "package/";
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();

    void SetUp() override {
        std::filesystem::create_directories(pkg + "images");
        box.installFileUtils();
        eng::FileUtils::getInstance()->setPackageRoot(pkg);
        eng::FileUtils::getInstance()->addPackageSubfolder("images/");
        scene->addChild(layer);
        eng::Director::instance()->runWithScene(scene);
        h.step();
    }
    void TearDown() override { eng::FileUtils::resetInstance(); }

    void manifest(const std::string& json) {
        Sandbox::writeFile(pkg + "images.json", json);
        eng::ImageInfo::purgeManifest();
    }
    void png(const std::string& name, int w, int h) { testimages::writePng(pkg + "images/" + name, w, h); }
};
