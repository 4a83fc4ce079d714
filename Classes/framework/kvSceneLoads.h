#pragma once

#include <cstdint>
#include <string>

class kvCCBIScene;
class kvCCBLayer;

// The loads the scene classes share: a layout under a root class name, and the menu bar.
namespace kvSceneLoads {

kvCCBLayer* load(kvCCBIScene* scene, const char* rootName, const std::string& file);
// The tutorial menu bar while the current hero is in the tutorial, else the main one.
kvCCBLayer* loadMenuBarByTutorial(kvCCBIScene* scene);
kvCCBLayer* loadMainMenuBar(kvCCBIScene* scene);

// A small integer carried in a scene parameter's pointer value.
inline void* intParam(int value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}
inline int paramInt(void* param) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(param));
}

} // namespace kvSceneLoads
