#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

#include "framework/kvCCBIScene.h"

// Scene ids; only the ids listed in kvSceneChangeMgr.cpp name a scene.
enum SCENE_TYPE {
    SCENE_NONE = -1,
    SCENE_LOGO = 0,
    SCENE_COMPANY_LOGO = 1,
    SCENE_TITLE = 2,
    SCENE_HOME = 5,
    SCENE_BATTLE = 6,
    SCENE_MOVE_AREA = 8,
    SCENE_TEAM_MENU = 9,
    SCENE_CHAR_SELECT = 10,
    SCENE_ITEM_SHOP = 12,
    SCENE_FRIEND_LIST = 17,
    SCENE_ORGANIZE = 18,
    SCENE_EVOLUTION = 20,
    SCENE_EVOL_RESULT = 21,
    SCENE_CONS = 22,
    SCENE_CONS_RESULT = 23,
    SCENE_SELL = 24,
    SCENE_CARD_BOOK = 25,
    SCENE_ETC = 26,
    SCENE_NOTICE = 27,
    SCENE_OPTION = 28,
    SCENE_CREDIT = 30,
    SCENE_SUMMON_MAIN = 32,
    SCENE_PREMIUM_SUMMON = 33,
    SCENE_SUMMON_RESULT = 34,
    SCENE_FP_SUMMON = 35,
    SCENE_FP_SUMMON_RESULT = 36,
    SCENE_DRAMA = 38,
    SCENE_SCENARIO_REVIEW = 39,
    SCENE_RESULT = 40,
    SCENE_GODDESS_SELECT = 42,
    SCENE_UPDATE = 43,
    SCENE_STORY_UPDATE = 44,
    SCENE_TUTORIAL = 46,
    SCENE_TUTORIAL_TITLE = 47,
    SCENE_TUTORIAL_BATTLE = 48,
    SCENE_TUTORIAL_ORGANIZE = 49,
    SCENE_TUTORIAL_CONS = 50,
    SCENE_TUTORIAL_EVOLUTION = 51,
    SCENE_TUTORIAL_REVIEW = 52,
    SCENE_DRAMA_TEST = 54,
};

// The one way from screen to screen: builds the scene of an id, dresses the margins with
// letterbox patterns and hands it to the director, with or without a fade.
class kvSceneChangeMgr {
public:
    static kvSceneChangeMgr* instance();

    void initSceneMgr();
    int getCurrentSceneType() const { return current_; }
    // Null when refused: the id is current and not forced, or names no scene.
    kvCCBIScene* changeScene(int type, void* param, bool fade, float duration, bool force);
    kvCCBIScene* changeScene(int type, bool force);
    // Null for an id that names no scene.
    kvCCBIScene* createScene(int type, void* param);
    void startFirstScene();
    void startTitleScene();

    static bool isSceneId(int type);
    kvCCBIScene* getLastScene() const { return lastScene_.get(); }
    eng::Point getListOffset() const { return listOffset_; }
    void setListOffset(const eng::Point& offset) { listOffset_ = offset; }

    static constexpr int kFirstScene = SCENE_LOGO;
    static constexpr int kLetterboxZOrder = 1000;

private:
    kvSceneChangeMgr() = default;
    void addLetterbox(kvCCBIScene* scene);
    // With no scene running: builds the scene and runs it as the director's first, no transition.
    void runFirstScene(int type);

    int current_ = SCENE_NONE;
    // Held, so that popups are never placed on a scene that has gone.
    eng::RefPtr<kvCCBIScene> lastScene_;
    eng::Point listOffset_{0, 0};
    int changeCount_ = 0;
};
