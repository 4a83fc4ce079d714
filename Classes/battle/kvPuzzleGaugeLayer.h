/*
 * Declares a layer that takes part in layout loading through three callback interfaces and passes
 * on one gauge found there.
 */
#pragma once

#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Layer.h"

class kvGaugeSprite;

// A layout layer that only hands out its gauge ("gauge").
class kvPuzzleGaugeLayer : public eng::Layer,
                           public eng::MemberAssigner,
                           public eng::SelectorResolver,
                           public eng::NodeLoadedListener {
public:
    static kvPuzzleGaugeLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    kvGaugeSprite* getGauge() const { return gauge_; }

private:
    // Null until onAssignMember gets the name "gauge", and also after a node of another type; a
    // bare pointer, so the layer takes no reference of its own.
    kvGaugeSprite* gauge_ = nullptr;
};
