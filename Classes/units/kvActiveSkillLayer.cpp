#include "units/kvActiveSkillLayer.h"

#include "units/MonsterInfomation.h"
#include "units/kvMonsterLayer.h"

#include "eng/action/ActionInstant.h"
#include "eng/node/Node.h"

#include <string>

kvActiveSkillLayer* kvActiveSkillLayer::create() {
    auto* layer = new kvActiveSkillLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvActiveSkillLayer::setEffectPropertyApply() {
    ignoreAnchorPointForPosition(ignoreAnchor_);
    setScale(effectScale_);
    setPosition(effectPos_);
}

void kvActiveSkillLayer::setTarget(const eng::Point& p, float scale, bool ignoreAnchor) {
    ignoreAnchorPointForPosition(ignoreAnchor);
    setScale(scale);
    setPosition(p);
}

void kvActiveSkillLayer::completedAnimationSequenceNamed(const char* name) {
    if (kind_ != kDebuff)
        setVisible(false);
    if (hiddenNode_)
        hiddenNode_->setVisible(true);
    if (kind_ == kDebuff && name && std::string(name) == "end" && monster_ && monster_->getMonsterLayer()) {
        // Removed on the next frame: removing it now would destroy this layer inside its own timeline.
        kvMonsterLayer* view = monster_->getMonsterLayer();
        const int skill = skillIdx_;
        view->runAction(eng::CallFunc::create([view, skill] { view->RemoveDebuffSkillEffect(skill); }));
    }
}
