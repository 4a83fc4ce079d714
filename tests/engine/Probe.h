/*
 * Doubles that record what the engine does to them as lines in one shared list: a plain object for
 * timers and call actions, and a template that wraps a node class and logs its hooks. A line is
 * the name, a dot and the event, and those from timers and calls end in "@" and the frame number.
 * Nothing here clears the list, so a test does that itself before the part it compares.
 */
#pragma once

#include "eng/eng.h"

#include <string>
#include <vector>

// Test doubles that write what happened to them, with the frame it happened in, into one journal.
inline std::vector<std::string>& journal() {
    // A local static in an inline function: the sources that include this header share one list,
    // built on first use.
    static std::vector<std::string> j;
    return j;
}

inline unsigned long long frameNow() {
    return eng::Director::instance()->getTotalFrames();
}

// A plain Ref target for timers and call actions.
class Recorder : public eng::Ref {
public:
    // The constructor is private, so recorders come from here and already belong to the
    // autorelease pool; a test that needs one beyond the next drain must retain it.
    static Recorder* create(std::string name = "r") {
        auto* r = new Recorder(std::move(name));
        r->autorelease();
        return r;
    }
    // Both lists grow together, so the same index in frames and dts describes one call.
    void fire(float dt) {
        frames.push_back(frameNow());
        dts.push_back(dt);
        journal().push_back(name + "@" + std::to_string(frameNow()));
    }
    void other(float) { journal().push_back(name + ".other@" + std::to_string(frameNow())); }
    void call() { journal().push_back(name + ".call@" + std::to_string(frameNow())); }
    void callWith(eng::Ref* object) {
        journal().push_back(name + ".callWith@" + std::to_string(frameNow()));
        lastObject = object;
    }

    std::string name;
    std::vector<unsigned long long> frames;
    std::vector<float> dts;
    // Not retained, so it may be read only while something else keeps the object alive.
    eng::Ref* lastObject = nullptr;

private:
    explicit Recorder(std::string n) : name(std::move(n)) {}
};

// A node that journals its life-cycle hooks.
template <class Base> class ProbeOf : public Base {
public:
    static ProbeOf* create(std::string name) {
        auto* p = new ProbeOf();
        p->name = std::move(name);
        // Objects made here bypass the base class's own create(), so init() has to be called by
        // hand.
        p->init();
        p->autorelease();
        return p;
    }
    // The line is written before the base is called, because the base passes the hook on to the
    // children; a parent's line therefore stands before theirs.
    void onEnter() override {
        journal().push_back(name + ".enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal().push_back(name + ".enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal().push_back(name + ".exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        journal().push_back(name + ".exit");
        Base::onExit();
    }
    void cleanup() override {
        journal().push_back(name + ".cleanup");
        Base::cleanup();
    }
    // Draws are counted rather than journalled, which keeps the lists of hooks free of them.
    void draw() override { ++draws; }
    void tick(float) { journal().push_back(name + ".tick@" + std::to_string(frameNow())); }
    void removeSelf(eng::Node* node) {
        // Written first, since the removal can destroy the node, and this object with it when they
        // are the same.
        journal().push_back(name + ".removeSelf@" + std::to_string(frameNow()));
        node->removeFromParentAndCleanup(true);
    }
    ~ProbeOf() override { journal().push_back(name + ".destroyed"); }

    std::string name;
    int draws = 0;
};

using ProbeNode = ProbeOf<eng::Node>;
using ProbeLayer = ProbeOf<eng::Layer>;
using ProbeScene = ProbeOf<eng::Scene>;
