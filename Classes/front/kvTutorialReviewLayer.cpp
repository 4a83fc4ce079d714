/*
 * Runs the review list's screen. While the layout loads, onAssignMember fills the plain captions
 * and keeps the list and the back caption; onNodeLoaded then loads the rows, starts the music and
 * writes the back caption. The scene asks for the scroll bar afterwards, and the back button leads
 * to SCENE_ETC.
 */
#include "front/kvTutorialReviewLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTutorialLayer.h"

#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <strings.h>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvTutorialReviewLayer* kvTutorialReviewLayer::create() {
    auto* layer = new kvTutorialReviewLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Returns true only when the name is known and the node has the expected type; a wrong type leaves
// the kept pointer null, which the later methods check.
bool kvTutorialReviewLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Member names match whatever their letter case, unlike the selector names below, which must
    // match exactly.
    const auto is = [name](const char* member) { return strcasecmp(name, member) == 0; };
    const auto text = [node](const char* key) {
        auto* target = dynamic_cast<eng::TextLabel*>(node);
        // These captions never change again, so their text is set here and no pointer is kept.
        if (target)
            target->setString(label(key));
        return target != nullptr;
    };
    if (is("LAB_TITLE_STRE"))
        return text("LAB_TUTORIAL_NAME");
    if (is("TXT_TUTOTIP_STRE"))
        return text("LAB_TUTOTIP_STRE");
    if (is("LAB_TUTOLIST_STRE"))
        return text("LAB_TUTOLIST_STRE");
    if (is("LAB_BACK_STRE"))
        return (backCaption_ = dynamic_cast<eng::StrokeLabel*>(node)) != nullptr;
    if (is("TABLIST_TUTORIAL_SSP"))
        return (list_ = dynamic_cast<kvTutorialLayer*>(node)) != nullptr;
    return false;
}

eng::SEL_MenuHandler kvTutorialReviewLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Selectors aimed at another object are left unresolved, since the handler is a method of this
    // class.
    if (target != this || !name)
        return nullptr;
    if (std::string(name) == "BACK_STRE")
        return eng_menu_selector(kvTutorialReviewLayer::pressedBackBtn);
    return nullptr;
}

void kvTutorialReviewLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    if (list_) {
        list_->setTopPointStarting(true);
        list_->reloadData();
    }
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    if (backCaption_)
        setLabelWithStrokeText(backCaption_, label("LAB_BACK_BTN"));
}

// Needs the list bound by the layout, so it has an effect only after loading.
void kvTutorialReviewLayer::setScrollBars() {
    if (list_)
        list_->addScrollBar();
}

void kvTutorialReviewLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, kSceneFade, false);
}
