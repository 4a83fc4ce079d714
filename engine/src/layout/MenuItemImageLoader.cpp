/*
 * Builds menu items from layout nodes: an image for each of three states, an enabled flag and a
 * callback. The reader first calls createNode for an empty item and then parseProperties, which
 * fills it in and resolves the callback through the reader.
 */
#include "eng/layout/MenuItemImageLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/SpriteLoader.h"
#include "eng/node/MenuItemImage.h"
#include "eng/node/Sprite.h"

namespace eng {

MenuItemImageLoader* MenuItemImageLoader::loader() {
    auto* loader = new MenuItemImageLoader();
    loader->autorelease();
    return loader;
}

Node* MenuItemImageLoader::createNode(Node* parent, LayoutReader* reader) {
    return MenuItemImage::create();
}

// The sprite for one state, or null (with a note) when the image is missing.
static Sprite* stateImage(LayoutProperties& p, const char* key, LayoutReader* reader) {
    // An absent key and an explicit null both mean that the state has no image, which is not an
    // error.
    const Json::Value& v = p.raw(key);
    if (v.isNull())
        return nullptr;
    std::string image, sheet;
    if (v.isString()) {
        image = v.asString();
    } else if (v.isObject() && v["frame"].isString() && (!v.isMember("sheet") || v["sheet"].isString()) &&
               v.size() == (v.isMember("sheet") ? 2u : 1u)) {
        image = v["frame"].asString();
        sheet = v.get("sheet", "").asString();
    } else {
        p.report(std::string("\"") + key + "\" must be an image file or {\"frame\": name, \"sheet\": atlas}");
        return nullptr;
    }
    Sprite* sprite = Sprite::create();
    if (!SpriteLoader::showImage(sprite, image, sheet)) {
        // A note, not a report, so a missing image does not fail the read even in strict mode.
        reader->note(std::string(key) + " image \"" + image + "\" is missing");
        return nullptr;
    }
    return sprite;
}

void MenuItemImageLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p,
                                          LayoutReader* reader) {
    auto* item = dynamic_cast<MenuItemImage*>(node);
    Sprite* normal = stateImage(p, "normal", reader);
    Sprite* selected = stateImage(p, "selected", reader);
    Sprite* disabled = stateImage(p, "disabled", reader);
    bool enabled = true;
    bool hasEnabled = p.getBool("enabled", enabled);
    std::string selector, target = "root";
    bool hasSelector = p.getString("selector", selector);
    p.getEnum("selectorTarget", {"root", "owner"}, target);
    // States without a sprite, and an absent "enabled", leave the item as it was created.
    if (item) {
        if (normal)
            item->setNormalImage(normal);
        if (selected)
            item->setSelectedImage(selected);
        if (disabled)
            item->setDisabledImage(disabled);
        if (hasEnabled)
            item->setEnabled(enabled);
        Ref* callbackTarget = nullptr;
        SEL_MenuHandler callback = nullptr;
        // A selector that cannot be resolved leaves the target unset, and nothing is reported
        // here.
        if (hasSelector && !selector.empty() &&
            reader->resolveMenuItemSelector(target, selector, callbackTarget, callback))
            item->setTarget(callbackTarget, callback);
    }
    NodeLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
