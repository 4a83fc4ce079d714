/*
 * Runs the story review screen around an embedded story list. onAssignMember fills the fixed
 * labels and stores the list, which onNodeLoaded then reloads, so the list must be bound by then;
 * a missing list is skipped. Loading also starts the theme music and deletes the cached story
 * folder.
 */
#include "world/kvScenarioReviewLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/RemoveDirectory.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "world/kvScenarioLayer.h"

#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

#include <strings.h>
#include <sys/stat.h>

// Returns null when init fails; otherwise the layer is autoreleased, so a caller that keeps it
// must retain it or add it to a parent.
kvScenarioReviewLayer* kvScenarioReviewLayer::create() {
    auto* layer = new kvScenarioReviewLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvScenarioReviewLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Member names match in any letter case, unlike the exact compare for the button's selector
    // name.
    const auto is = [name](const char* member) { return strcasecmp(name, member) == 0; };
    // Reports the member as unhandled when the node is not a text label.
    const auto text = [node](const char* key) {
        auto* target = dynamic_cast<eng::TextLabel*>(node);
        if (target)
            target->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable(key));
        return target != nullptr;
    };
    // The title's text key differs from its member name; the other two labels use the same string
    // for both.
    if (is("LAB_TITLE_SSNR"))
        return text("LAB_SCENARIO_BTN_LABEL");
    if (is("LAB_SCENTIP_SSNR"))
        return text("LAB_SCENTIP_SSNR");
    if (is("LAB_SCENLIST_SSNR"))
        return text("LAB_SCENLIST_SSNR");
    if (is("TABLIST_SCENARIO_SSNR"))
        return (list_ = dynamic_cast<kvScenarioLayer*>(node)) != nullptr;
    return false;
}

eng::SEL_MenuHandler kvScenarioReviewLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    if (std::string(name) == "BACK_SSNR")
        return eng_menu_selector(kvScenarioReviewLayer::pressedBackBtn);
    return nullptr;
}

void kvScenarioReviewLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    if (list_) {
        list_->setTopPointStarting(true);
        list_->reloadData();
    }
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    RemoveScenarioLocalData();
}

void kvScenarioReviewLayer::setScrollBars() {
    if (list_)
        list_->addScrollBar();
}

void kvScenarioReviewLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, kSceneFade, false);
}

void kvScenarioReviewLayer::RemoveScenarioLocalData() {
    const std::string folder = eng::FileUtils::getInstance()->getCachePath() + "story/";
    struct stat info {};
    // With no story folder in the cache there is nothing to delete.
    if (::lstat(folder.c_str(), &info) != 0)
        return;
    // The folder's own path, without its last separator.
    remove_directory(folder.substr(0, folder.size() - 1));
}
