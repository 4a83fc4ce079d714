/*
 * Puts a card-list scene together and then starts it. The carousel comes first, then the screen
 * view and the header, then the controller that passes selections on to its registered delegates.
 * Once the parts are nested and registered, the first selection is sent by hand, the material
 * filter is applied and the header's slider place comes back. Later steps rely on earlier ones, so
 * the order matters.
 */
#include "cards/kvCardScreenBuilder.h"

#include "cards/kvCardController.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardScreenView.h"
#include "cards/kvCardSelector.h"
#include "cards/kvUserCardUI.h"
#include "data/kvUserStatus.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvSceneLoads.h"

kvCardScreenParts kvCardScreenBuilder::build(kvCCBIScene* scene, const char* rootName,
                                             const std::string& file, Options options) {
    kvCardScreenParts parts;
    kvUserStatus::Instance();
    parts.selector = kvCardSelectorLayer::create();
    if (!parts.selector)
        return parts;
    if (options.selectorTouch)
        parts.selector->setTouchEnabled(true);
    parts.screenView = kvSceneLoads::load(scene, rootName, file);
    parts.header = dynamic_cast<kvCardInfoView*>(
        kvSceneLoads::load(scene, "COMMON_CARD_LIST_LAYER", "COMMON_CARD_LIST.ccbi"));

    parts.controller = kvCardController::create();
    parts.controller->setTouchEnabled(true);
    scene->addChild(parts.controller);
    parts.selector->setDelegate(parts.controller);

    if (!parts.screenView) {
        // Without its screen the carousel still needs a parent to live in.
        scene->getRootLayer()->addChild(parts.selector, 1);
    } else {
        if (parts.header) {
            // The header moves from the parent it was loaded under to the screen view; the extra
            // reference keeps it alive between the two.
            parts.header->retain();
            parts.header->removeFromParentAndCleanup(false);
            parts.screenView->addChild(parts.header, 1);
            parts.header->release();
        }
        parts.screenView->addChild(parts.selector, 1);
    }

    parts.controller->addDelegate(parts.selector);
    if (auto* view = dynamic_cast<kvCardControllDelegate*>(parts.screenView))
        parts.controller->addDelegate(view);
    if (parts.header)
        parts.controller->addDelegate(parts.header);

    // The carousel bound its cards inside create, before it had a delegate, so the first selection
    // is reported here.
    kvUserCardUI* front = parts.selector->getCurrentSelectedItem();
    parts.controller->selectionDidChange(front ? front->getCardHandle() : 0, front ? front->getTag() : 0);

    if (auto* view = dynamic_cast<kvCardScreenView*>(parts.screenView))
        view->initMaterialVisibleState();
    // Applying the filter above rebuilds the wheel at angle 0, which would undo a place restored
    // earlier.
    if (options.restoreSliderValue && parts.header)
        parts.header->restorePrevSliderValue();
    return parts;
}
