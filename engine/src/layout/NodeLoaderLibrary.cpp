/*
 * Maps the node type names of a layout to the loaders that build them. The library holds one
 * reference to each registered loader and gives it back on unregistering or destruction. A shared
 * library is built on first use and dropped by a reset hook, while create and createEmpty give
 * separate autoreleased libraries with and without the default loaders.
 */
#include "eng/layout/NodeLoaderLibrary.h"

#include "eng/base/Reset.h"
#include "eng/layout/BitmapLabelLoader.h"
#include "eng/layout/LayerColorLoader.h"
#include "eng/layout/LayerLoader.h"
#include "eng/layout/MenuItemImageLoader.h"
#include "eng/layout/MenuLoader.h"
#include "eng/layout/NineSliceSpriteLoader.h"
#include "eng/layout/NodeLoader.h"
#include "eng/layout/SceneLoader.h"
#include "eng/layout/ScrollViewLoader.h"
#include "eng/layout/SpriteLoader.h"
#include "eng/layout/StrokeLabelLoader.h"
#include "eng/layout/TextLabelLoader.h"

namespace eng {

static NodeLoaderLibrary* g_shared = nullptr;

NodeLoaderLibrary* NodeLoaderLibrary::shared() {
    if (!g_shared) {
        // The flag outlives a purge, so a library built again after a reset does not add the hook
        // twice.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            addResetHook(&NodeLoaderLibrary::purgeShared);
        }
        // Not autoreleased: g_shared owns this reference until purgeShared releases it.
        g_shared = new NodeLoaderLibrary();
        g_shared->registerDefaultLoaders();
    }
    return g_shared;
}

void NodeLoaderLibrary::purgeShared() {
    if (g_shared) {
        // The pointer is cleared before the release, so a call to shared() during destruction
        // cannot get the dying library.
        NodeLoaderLibrary* library = g_shared;
        g_shared = nullptr;
        library->release();
    }
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* library = createEmpty();
    library->registerDefaultLoaders();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::createEmpty() {
    auto* library = new NodeLoaderLibrary();
    library->autorelease();
    return library;
}

NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& entry : loaders_)
        entry.second->release();
}

bool NodeLoaderLibrary::registerLoader(const std::string& name, NodeLoader* loader) {
    // A taken name keeps its first loader; to replace it, unregister the name first.
    if (!loader || loaders_.count(name))
        return false;
    // The default loaders arrive autoreleased, and this reference keeps them alive.
    loader->retain();
    loaders_.emplace(name, loader);
    return true;
}

void NodeLoaderLibrary::unregisterLoader(const std::string& name) {
    auto it = loaders_.find(name);
    if (it == loaders_.end())
        return;
    NodeLoader* loader = it->second;
    // The entry goes before the release, so the map never holds a pointer to a destroyed loader.
    loaders_.erase(it);
    loader->release();
}

// The caller gets a borrowed pointer, or null for an unknown name.
NodeLoader* NodeLoaderLibrary::getLoader(const std::string& name) const {
    auto it = loaders_.find(name);
    return it == loaders_.end() ? nullptr : it->second;
}

void NodeLoaderLibrary::registerDefaultLoaders() {
    registerLoader("Node", NodeLoader::loader());
    registerLoader("Layer", LayerLoader::loader());
    registerLoader("Scene", SceneLoader::loader());
    registerLoader("LayerColor", LayerColorLoader::loader());
    registerLoader("Sprite", SpriteLoader::loader());
    registerLoader("NineSliceSprite", NineSliceSpriteLoader::loader());
    registerLoader("Label", TextLabelLoader::loader());
    registerLoader("BitmapLabel", BitmapLabelLoader::loader());
    registerLoader("StrokeLabel", StrokeLabelLoader::loader());
    registerLoader("Menu", MenuLoader::loader());
    registerLoader("MenuItemImage", MenuItemImageLoader::loader());
    registerLoader("ScrollView", ScrollViewLoader::loader());
}

} // namespace eng
