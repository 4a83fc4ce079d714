#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/base/Geometry.h"

#include <string>

class MonsterInfomation;

// One effect stage of an active skill. Built so far as the lasting effect of a debuff on a monster
// (kind 5): placed on the monster, it plays "start" and, when its "end" has played, asks the
// monster's view to remove it.
class kvActiveSkillLayer : public kvCCBLayer {
public:
    enum Kind { kPlain = 0, kAim = 1, kShot = 2, kHitMonsters = 3, kHitParty = 4, kDebuff = 5 };

    static kvActiveSkillLayer* create();

    void completedAnimationSequenceNamed(const char* name) override;

    void setKind(int kind) { kind_ = kind; }
    int getKind() const { return kind_; }
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }
    void setSkillIdx(int idx) { skillIdx_ = idx; }
    int getSkillIdx() const { return skillIdx_; }
    void setFileName(const std::string& file) { fileName_ = file; }
    const std::string& getFileName() const { return fileName_; }

    void setEffectMonsterInfo(MonsterInfomation* monster) { monster_ = monster; }
    MonsterInfomation* getEffectMonsterInfo() const { return monster_; }
    void setEffectPos(const eng::Point& p) { effectPos_ = p; }
    void setEffectScale(float s) { effectScale_ = s; }
    void setEffectIgnoreAnchor(bool ignore) { ignoreAnchor_ = ignore; }
    void setEffectHideNodeDuringPlay(eng::Node* node) { hiddenNode_ = node; }
    void setEffectPropertyApply();
    void setTarget(const eng::Point& p, float scale, bool ignoreAnchor);

private:
    std::string fileName_;
    int kind_ = kPlain;
    int mode_ = 0;
    int skillIdx_ = 0;
    MonsterInfomation* monster_ = nullptr;
    eng::Node* hiddenNode_ = nullptr;
    float effectScale_ = 1.0f;
    eng::Point effectPos_;
    bool ignoreAnchor_ = true;
};
