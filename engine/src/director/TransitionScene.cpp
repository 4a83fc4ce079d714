/*
 * Holds an outgoing and an incoming scene, draws one of them beneath itself, and hands the
 * incoming one over when the change is done. onEnter starts it with touch dispatch off,
 * showInScene switches which scene is drawn, finish sets a flag, and completeSwap ends the old
 * scene and turns dispatch on again. Both scenes are retained while held.
 */
#include "eng/director/TransitionScene.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"

namespace eng {

TransitionScene::~TransitionScene() {
    if (inScene_)
        inScene_->release();
    if (outScene_)
        outScene_->release();
}

// It walks the scene shown beneath it every frame.
TransitionScene::TransitionScene() {
    setVisitEveryFrame(true);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene)
        return false;
    Scene::init();
    duration_ = duration;
    inScene_ = scene;
    inScene_->retain();
    return true;
}

void TransitionScene::setOutScene(Scene* out) {
    // Retained before the old one is released, so setting the same scene again cannot destroy it.
    if (out)
        out->retain();
    if (outScene_)
        outScene_->release();
    outScene_ = out;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance()->getTouchDispatcher()->setDispatchEvents(false);
    if (outScene_)
        outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    startTransition();
}

void TransitionScene::visit() {
    Scene* shown = inShown_ ? inScene_ : outScene_;
    if (shown)
        shown->visit();
    Scene::visit();
}

void TransitionScene::showInScene() {
    inShown_ = true;
}

void TransitionScene::finish() {
    finished_ = true;
}

Scene* TransitionScene::completeSwap() {
    swapped_ = true;
    inShown_ = true;
    Scene* out = outScene_;
    outScene_ = nullptr;
    // The old scene exits before the new one is told it has entered, and is cleaned up and
    // released last.
    if (out && out->isRunning())
        out->onExit();
    inScene_->onEnterTransitionDidFinish();
    Director::instance()->getTouchDispatcher()->setDispatchEvents(true);
    if (out) {
        out->cleanup();
        out->release();
    }
    Scene* in = inScene_;
    inScene_ = nullptr; // the reference moves to the caller
    return in;
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // After completeSwap neither scene belongs to the transition.
    if (swapped_)
        return;
    // Torn down before the swap (an engine reset): both scenes leave with it.
    for (Scene* s : {outScene_, inScene_}) {
        if (!s)
            continue;
        if (s->isRunning())
            s->onExit();
        s->cleanup();
    }
}

} // namespace eng
