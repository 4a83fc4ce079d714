/*
 * Adds the premium summon's title, button names and video to the shared result screen. On loading,
 * the base puts the card in place first and VideoStart is scheduled 0.1 s later, so the card is
 * already set when the video begins. The OK button and the refresh are left to the base, which
 * asks summonScene where to return.
 */
#include "cards/kvSummonResultLayer.h"

#include "cards/SummonSteps.h"
#include "data/kvPlayerStateLink.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/node/TextLabel.h"

kvSummonResultLayer::~kvSummonResultLayer() = default;

bool kvSummonResultLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && LayoutBinding::sameName(name, "LAB_TITLE_SSRE")) {
        // The name counts as handled even when the node is not a text label and no title is set.
        if (auto* title = dynamic_cast<eng::TextLabel*>(node))
            title->setString(SummonSteps::label("LAB_SUMMON_RESULT"));
        return true;
    }
    return kvSummonResultBase::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvSummonResultLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Names that resolve does not know come back null and go on to the base class.
    if (eng::SEL_MenuHandler handler = resolve(name, "OK_SSRE", "DETAILINFO_SSRE", "DETAILINFO1_SSRE"))
        return handler;
    return kvSummonResultBase::onResolveMenuItemSelector(target, name);
}

void kvSummonResultLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvSummonResultBase::onNodeLoaded(node, loader);
    setTouchEnabled(true);
    scheduleOnce(eng_schedule_selector(kvSummonResultLayer::VideoStart), 0.1f);
}

void kvSummonResultLayer::VideoStart(float) {
    // The engine stands still until the platform reports the end of the video.
    startVideo(this, eng_callfunc_selector(kvSummonResultLayer::videoEnded), !kvPlayerStateLink::isTutorial(),
               !kvSoundMgr::instance()->GetBgSoundOpt());
}

int kvSummonResultLayer::summonScene() const {
    return SCENE_PREMIUM_SUMMON;
}
