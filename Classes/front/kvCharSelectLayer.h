#pragma once

#include "data/HEROTYPE.h"
#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItem;
}

// Scene 10: the two heroes, each opened and closed by its timeline; only Dazo can be chosen, and
// he leads into the opening story.
class kvCharSelectLayer : public kvCCBLayer {
public:
    static kvCharSelectLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void dazoSelected(eng::Ref* sender = nullptr);
    void ziveduSelected(eng::Ref* sender = nullptr);
    void dazoCanceled(eng::Ref* sender = nullptr);
    void ziveduCanceled(eng::Ref* sender = nullptr);
    void dazoConfirmed(eng::Ref* sender = nullptr);
    void ziveduConfirmed(eng::Ref* sender = nullptr);
    void gotoNextScene();

    bool isBusy() const { return busy_; }
    eng::MenuItem* getZiveduConfirmButton() const { return ziveduConfirm_; }

private:
    void runTimeline(const char* name, int effect);

    eng::MenuItem* ziveduConfirm_ = nullptr;
    bool busy_ = false;
    HEROTYPE chosen_ = HEROTYPE_DAZO;
};
