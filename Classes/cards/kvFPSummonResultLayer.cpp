/*
 * Shows the outcome of a friend-point summon on top of kvSummonResultBase, adding the texts,
 * buttons and achievement of this kind of summon. While the layout loads, its member and button
 * names are tried here first, and the unmatched ones go on to the base. The base gets the scene id
 * from summonScene and reports through refreshed.
 */
#include "cards/kvFPSummonResultLayer.h"

#include "cards/SummonSteps.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSceneChangeMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/node/TextLabel.h"

kvFPSummonResultLayer::~kvFPSummonResultLayer() = default;

bool kvFPSummonResultLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    static const struct {
        const char* member;
        const char* key;
    } texts[] = {{"LAB_TITLE_SSFE", "LAB_SUMMON_RESULT"},
                 {"LAB_DETAILINFO_SSFE", "LAB_DETAILINFO_BTN"},
                 {"LAB_OK_SSFE", "LAB_OK_BTN"}};
    // A matching name counts as handled even when its node is not a TextLabel; it then gets no
    // text and the base is not asked.
    if (name)
        for (const auto& t : texts)
            if (LayoutBinding::sameName(name, t.member)) {
                if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                    text->setString(SummonSteps::label(t.key));
                return true;
            }
    return kvSummonResultBase::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFPSummonResultLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (eng::SEL_MenuHandler handler = resolve(name, "OK_SSFE", "DETAILINFO_SSFE", "DETAILINFO1_SSFE"))
        return handler;
    return kvSummonResultBase::onResolveMenuItemSelector(target, name);
}

void kvFPSummonResultLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvSummonResultBase::onNodeLoaded(node, loader);
    // Comes after the base's own loading, so that this setting is the last one made.
    setTouchEnabled(false);
}

int kvFPSummonResultLayer::summonScene() const {
    return SCENE_FP_SUMMON;
}

void kvFPSummonResultLayer::refreshed() {
    unlockAchievement("achievement_friend_point_gacha");
}
