#pragma once

#include "framework/kvCCBIScene.h"

#include "eng/director/Director.h"

#include "../framework/FrameworkFixture.h"
#include "WidgetDemo.h"

// The game's resources and database, a running layout scene and the widgets' layouts.
struct WidgetFixture : FrameworkFixture {
    WidgetFixture() {
        harness.fitDesignBox();
        registerWidgetDemoLayouts();
        scene = newScene();
        eng::Director::instance()->runWithScene(scene);
        harness.step();
    }
    static kvCCBIScene* newScene() {
        auto* s = new kvCCBIScene();
        s->init();
        s->autorelease();
        return s;
    }
    kvCCBIScene* scene = nullptr;
};
