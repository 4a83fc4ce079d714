/*
 * Declares scene classes that differ mainly in the data they keep. One macro list produces the
 * scenes with nothing of their own, and the classes below it add layer pointers, stage numbers or
 * an exit step. The layer pointers start null, so their getters can return null. Scenes that load
 * something do it in initScene, which runs after construction and receives an untyped parameter.
 */
#pragma once

// Stand-ins for the scene classes whose screens are built later: each is a kvCCBIScene with the
// own data its screen keeps. A screen's own class replaces its row here when it lands.

#include "framework/kvCCBIScene.h"

// Only pointers to these layers are stored here, so incomplete types are enough; code that calls
// into a layer must include its full header.
class kvCCBLayer;
class kvBattleLayer;
class kvUpdateLayer;

// Scenes without own data.
#define KV_PLAIN_SCENES(X)                                                                                   \
    X(kvTitleScene)                                                                                          \
    X(kvMoveAreaScene)                                                                                       \
    X(kvTeamMenuScene)                                                                                       \
    X(kvFriendListScene)                                                                                     \
    X(kvOrganizeScene)                                                                                       \
    X(kvEvolutionScene)                                                                                      \
    X(kvEvolResultScene)                                                                                     \
    X(kvConsScene)                                                                                           \
    X(kvConsResultScene)                                                                                     \
    X(kvSellScene)                                                                                           \
    X(kvCardBookScene)                                                                                       \
    X(kvETCScene)                                                                                            \
    X(kvNoticeScene)                                                                                         \
    X(kvOptionScene)                                                                                         \
    X(kvSummonMainScene)                                                                                     \
    X(kvPremiumSummonScene)                                                                                  \
    X(kvSummonResultScene)                                                                                   \
    X(kvFPSummonScene)                                                                                       \
    X(kvFPSummonResultScene)                                                                                 \
    X(kvDramaScene)                                                                                          \
    X(kvScenarioReviewScene)                                                                                 \
    X(kvResultScene)                                                                                         \
    X(kvGoddessSelectScene)                                                                                  \
    X(kvTutorialScene)                                                                                       \
    X(kvTutorialTitleScene)                                                                                  \
    X(kvTutorialBattleScene)                                                                                 \
    X(kvTutorialOrganizeScene)                                                                               \
    X(kvTutorialConsScene)                                                                                   \
    X(kvTutorialEvolutionScene)                                                                              \
    X(kvTutorialReviewScene)

// Each expansion makes a separate type, although the body is empty, so a dynamic_cast or an
// overload can still tell one scene from another.
#define KV_DECLARE_PLAIN_SCENE(Name)                                                                         \
    class Name : public kvCCBIScene {};
// A new row in the list is all it takes to declare another scene. A name listed here cannot also
// be defined as a class in the same translation unit, as that would be a redefinition.
KV_PLAIN_SCENES(KV_DECLARE_PLAIN_SCENE)
#undef KV_DECLARE_PLAIN_SCENE

// The start-up scene; until its screen lands it shows the logo layout only.
class kvSceneLogoScene : public kvCCBIScene {
public:
    // The parameter is ignored; the layout is the same whatever the caller passes.
    void initScene(void* param) override;
};

// Scenes that keep a pointer to their main layer.
class kvHomeScene : public kvCCBIScene {
public:
    // Sets layer_ from the result of the layout load, so getLayer() has nothing to return before
    // this has run.
    void initScene(void* param) override;
    // Hands out the stored pointer without passing on ownership; callers must check it for null.
    kvCCBLayer* getLayer() const { return layer_; }

protected:
    // A raw pointer that this class does not delete.
    kvCCBLayer* layer_ = nullptr;
};

// Has the same accessor as the home scene but no common base with it beyond kvCCBIScene, so code
// that wants the layer must know which of the two it holds.
class kvItemShopScene : public kvCCBIScene {
public:
    kvCCBLayer* getLayer() const { return layer_; }

protected:
    // Protected so that a subclass can set it; it stays null as long as none does.
    kvCCBLayer* layer_ = nullptr;
};

// The battle: its exit runs the full purge.
class kvBattleScene : public kvCCBIScene {
public:
    // Replaces the inherited exit and calls the engine scene's version directly after the purge.
    void onExit() override;
    kvBattleLayer* getBattleLayer() const { return battleLayer_; }

protected:
    // Null at construction, and getBattleLayer() returns it unchecked.
    kvBattleLayer* battleLayer_ = nullptr;
};

// The resource update and the story download before a stage.
class kvUpdateScene : public kvCCBIScene {
public:
    // Clears the pointer only; the layer itself is not deleted here.
    ~kvUpdateScene() override { updateLayer_ = nullptr; }

    // These four fields are public and have no setter, so no check is made on what is written to
    // them. An untouched scene describes an update that is not for a story, with all three numbers
    // at 0.
    bool storyUpdate = false;
    int storyNumber = 0;
    int largeAreaIndex = 0;
    int stageIndex = 0;

protected:
    kvUpdateLayer* updateLayer_ = nullptr;
};

// Adds no members. It is still a kvUpdateScene, so a cast to that type matches both, and code that
// must tell them apart has to test for this type first.
class kvStoryUpdateScene : public kvUpdateScene {};
