/*
 * Puts layouts into a scene as kvCCBLayer objects. The root class name is left pending on the
 * scene before the file is added, and both menu bar loaders go through those two steps.
 */
#include "framework/kvSceneLoads.h"

#include "data/kvPlayerStateLink.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvCCBLayer.h"

namespace kvSceneLoads {

kvCCBLayer* load(kvCCBIScene* scene, const char* rootName, const std::string& file) {
    scene->setPendingRootName(rootName);
    return scene->addCCBILayer<kvCCBLayer>(file);
}

kvCCBLayer* loadMenuBarByTutorial(kvCCBIScene* scene) {
    if (kvPlayerStateLink::isTutorial())
        return load(scene, "kvTutoMenuBarLayer", "COM_TUTO_MENU.ccbi");
    return loadMainMenuBar(scene);
}

kvCCBLayer* loadMainMenuBar(kvCCBIScene* scene) {
    return load(scene, "kvMenuBarLayer", "COM_MAIN_MENU.ccbi");
}

} // namespace kvSceneLoads
