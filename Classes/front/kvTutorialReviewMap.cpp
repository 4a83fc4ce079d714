/*
 * Holds one process-wide table from scene-type name to scene and parameter. It has to be filled
 * before reviewOf can find a name.
 */
#include "front/kvTutorialReviewMap.h"

#include "framework/kvSceneChangeMgr.h"

std::map<std::string, kvTutorialReviewMap::Target>& kvTutorialReviewMap::map() {
    // Built on the first call and shared by all later ones.
    static std::map<std::string, Target> entries;
    return entries;
}

void kvTutorialReviewMap::fillOnce() {
    std::map<std::string, Target>& m = map();
    if (!m.empty())
        return;
    m["SCENE_TYPE_TUTO_BT_1"] = {SCENE_TUTORIAL_BATTLE, 1};
    m["SCENE_TYPE_TUTO_BT_2"] = {SCENE_TUTORIAL_BATTLE, 2};
    m["SCENE_TYPE_TUTO_BT_3"] = {SCENE_TUTORIAL_BATTLE, 3};
    m["SCENE_TYPE_TUTO_BT_4"] = {SCENE_TUTORIAL_BATTLE, 4};
    m["SCENE_TYPE_TUTO_BT_5"] = {SCENE_TUTORIAL_BATTLE, 5};
    // These scenes use parameter 0, which negation leaves at 0.
    m["SCENE_TYPE_TUTO_ORGA"] = {SCENE_TUTORIAL_ORGANIZE, 0};
    m["SCENE_TYPE_TUTO_CONS"] = {SCENE_TUTORIAL_CONS, 0};
    m["SCENE_TYPE_TUTO_EVOL"] = {SCENE_TUTORIAL_EVOLUTION, 0};
}

const std::map<std::string, kvTutorialReviewMap::Target>& kvTutorialReviewMap::entries() {
    return map();
}

std::optional<kvTutorialReviewMap::Target> kvTutorialReviewMap::reviewOf(const std::string& name) {
    // find() adds no entry for an unknown name, as operator[] would; an added one would also make
    // fillOnce believe the map is filled.
    const auto it = map().find(name);
    if (it == map().end())
        return std::nullopt;
    return Target{it->second.scene, -it->second.parameter};
}
