/*
 * Turns one class table into layout loaders. KV_LAYOUT_CLASSES is expanded twice: first to declare
 * a loader class for each class row, then to fill kRows with a name and a maker function for each
 * row. registerAll walks kRows and hands a fresh loader per name to the engine's shared library.
 * From then on a layout node of that class is built by the loader's createNode, which goes through
 * createStep. Rows hold function pointers and not loaders, so no loader exists before registerAll
 * runs.
 */
#include "framework/kvLoaderRegistry.h"

#include "battle/kvBattleGUILayer.h"
#include "battle/kvBattleGameOverLayer.h"
#include "battle/kvBattleGameOverLinkLayer.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMenuLayer.h"
#include "battle/kvBattleStageInfoLayer.h"
#include "battle/kvBlockLayer.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvCardSkillToolTip.h"
#include "battle/kvChainEffectLayer.h"
#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvFirstClearLayer.h"
#include "battle/kvLevelUpLayer.h"
#include "battle/kvPopupUseSkillLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGaugeLayer.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvResultLayer.h"
#include "battle/kvRuneLayer.h"
#include "battle/kvSkillDebuffIconLayer.h"
#include "cards/kvBigCardFrame.h"
#include "cards/kvCardBookIcon.h"
#include "cards/kvCardBookLayer.h"
#include "cards/kvCardCollectionLayer.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardFullPopupLayer.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvConsResultView.h"
#include "cards/kvConsView.h"
#include "cards/kvEvolResultView.h"
#include "cards/kvEvolutionView.h"
#include "cards/kvFPSummonLayer.h"
#include "cards/kvFPSummonResultLayer.h"
#include "cards/kvFPointInfoLayer.h"
#include "cards/kvOrganizeView.h"
#include "cards/kvPremiumSummonLayer.h"
#include "cards/kvSellView.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvSummonMainLayer.h"
#include "cards/kvSummonResultLayer.h"
#include "cards/kvTeamMenuLayer.h"
#include "data/kvUpdateLayer.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvLayoutClassTable.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvListButtonLayer.h"
#include "framework/kvMenu.h"
#include "framework/kvSortDropMenuLayer.h"
#include "framework/kvSoundNode.h"
#include "framework/kvTableView.h"
#include "framework/kvTableViewBtnLayer.h"
#include "front/kvAgreeTermsLayer.h"
#include "front/kvCharSelectLayer.h"
#include "front/kvClientUpdatePopupLayer.h"
#include "front/kvCreditLayer.h"
#include "front/kvETCLayer.h"
#include "front/kvGoddessSelectLayer.h"
#include "front/kvHelpLayer.h"
#include "front/kvHomeLayer.h"
#include "front/kvInquiryPopupLayer.h"
#include "front/kvLogoLayer.h"
#include "front/kvMaintenanceLayer.h"
#include "front/kvMenuBarLayer.h"
#include "front/kvNonageCheckLayer.h"
#include "front/kvNonageInputLayer.h"
#include "front/kvOptionLayer.h"
#include "front/kvSceneLogoLayer.h"
#include "front/kvTitleLayer.h"
#include "front/kvTransferAdviceLayer.h"
#include "front/kvTransferInfoLayer.h"
#include "front/kvTransferInputLayer.h"
#include "front/kvTransferOutputLayer.h"
#include "front/kvTransferSetupLayer.h"
#include "front/kvTutoMenuBarLayer.h"
#include "front/kvTutorialBattleLayer.h"
#include "front/kvTutorialBtn.h"
#include "front/kvTutorialConsView.h"
#include "front/kvTutorialEvolutionView.h"
#include "front/kvTutorialLayer.h"
#include "front/kvTutorialOrganizeView.h"
#include "front/kvTutorialReviewLayer.h"
#include "front/kvTutorialSceneLayer.h"
#include "front/kvTutorialTitleLayer.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "shop/kvBattleVozBtn.h"
#include "shop/kvItemShopLayer.h"
#include "shop/kvVozBtn.h"
#include "shop/kvVozSellLayer.h"
#include "shop/kvVozSellPopupLayer.h"
#include "social/kvFriendBtn.h"
#include "social/kvFriendLayer.h"
#include "social/kvFriendListLayer.h"
#include "social/kvFriendRequestLayer.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvInviteRewardPopup.h"
#include "social/kvMailBtn.h"
#include "social/kvMailDetailPopupLayer.h"
#include "social/kvMailLayer.h"
#include "social/kvPostFirstLayer.h"
#include "social/kvPostLayer.h"
#include "units/kvActiveSkillLayer.h"
#include "units/kvBattleCardLayer.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "world/kvAttendRewardLayer.h"
#include "world/kvDramaSceneLayer.h"
#include "world/kvLargeAreaBtnLayer.h"
#include "world/kvLargeAreaEventLayer.h"
#include "world/kvLargeAreaLayer.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvNewNoticeLayer.h"
#include "world/kvNoticeLayer.h"
#include "world/kvSareaRewardLayer.h"
#include "world/kvScenarioBtn.h"
#include "world/kvScenarioLayer.h"
#include "world/kvScenarioReviewLayer.h"
#include "world/kvSmallAreaBtn.h"
#include "world/kvSmallAreaLayer.h"
#include "world/kvStoryLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/layout/LayerLoader.h"
#include "eng/layout/MenuItemImageLoader.h"
#include "eng/layout/MenuLoader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/layout/SpriteLoader.h"
#include "eng/node/Layer.h"
#include "eng/node/Menu.h"
#include "eng/node/Sprite.h"

#include <concepts>
#include <type_traits>

namespace {

// The create step: construct with no arguments, then initialise (paged lists with their view
// size); null when the initialisation fails.
template <class T, int ViewWidth, int ViewHeight> T* createStep() {
    // The width alone picks this branch: 600 x 800 calls initWithViewSize(Size(600, 800)), while a
    // width of 0 falls through to the other two and the height is ignored. The tests are made at
    // compile time, so a class needs only the functions of the branch it takes.
    if constexpr (ViewWidth > 0) {
        auto* node = new T();
        if (!node->initWithViewSize(eng::Size(ViewWidth, ViewHeight))) {
            delete node;
            return nullptr;
        }
        // Only an initialised node goes to the autorelease pool; a failed one can be deleted
        // outright because no pool holds it yet.
        node->autorelease();
        return node;
    } else if constexpr (requires {
                             { T::create() } -> std::same_as<T*>;
                         }) {
        // A class with a create step of its own uses it.
        return T::create();
    } else {
        // Reached when T has no create() that returns exactly T*. An inherited one, such as
        // kvListButtonLayer::create() seen from a row class, returns the base type, fails the
        // same_as test and lands here, so that the node built is a T and not its base. T must then
        // offer a public init() without arguments.
        auto* node = new T();
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }
}

// The engine loader a class reads its properties with, after its base (a menu is a layer too).
template <class T>
using LoaderBaseOf = std::conditional_t<
    std::is_base_of_v<eng::Menu, T>, eng::MenuLoader,
    std::conditional_t<std::is_base_of_v<eng::Sprite, T>, eng::SpriteLoader, eng::LayerLoader>>;

} // namespace

// A layout class's loader: reads the node's properties as its engine base does and builds the class
// through its create step.
template <class Loader, class T, int ViewWidth, int ViewHeight>
class kvLayoutLoader : public LoaderBaseOf<T> {
public:
    // LoaderBaseOf falls back to the layer loader for whatever is neither menu nor sprite; without
    // this check a plain node class would silently be given layer properties.
    static_assert(std::is_base_of_v<eng::Layer, T> || std::is_base_of_v<eng::Sprite, T>,
                  "a class that is neither a layer nor a sprite brings its own loader (a LOADER row)");
    // Loader is the derived class itself, so the object made is the full loader of the row and not
    // this template. It comes back autoreleased, and the caller has to pass it on before the pool
    // drains.
    static Loader* loader() {
        auto* l = new Loader();
        l->autorelease();
        return l;
    }
    // The two arguments play no part in the choice of class. The result is null when the class
    // fails to initialise.
    eng::Node* createNode(eng::Node*, eng::LayoutReader*) override {
        return createStep<T, ViewWidth, ViewHeight>();
    }
};

// The loader's name comes from the class and not from the layout name, so a class may stand in one
// class row only: a second one would define the same loader twice and not compile. A further
// layout name for it can use a loader row.
#define KV_DECLARE_LOADER(Name, Class, ViewWidth, ViewHeight)                                                \
    class Class##Loader : public kvLayoutLoader<Class##Loader, Class, ViewWidth, ViewHeight> {};
// Loader rows bring a finished class, so this pass expands them to nothing; that class has to be
// visible by the time kRows is built.
#define KV_NO_DECLARATION(Name, Loader)
KV_LAYOUT_CLASSES(KV_DECLARE_LOADER, KV_NO_DECLARATION)
#undef KV_DECLARE_LOADER
#undef KV_NO_DECLARATION

// Plain image buttons of the layouts are the engine's own image menu item.
class kvMenuItemImageLoader : public eng::MenuItemImageLoader {
public:
    // Same shape as kvLayoutLoader::loader(), which is what makeLoader calls, so both kinds of
    // loader fit the same row.
    static kvMenuItemImageLoader* loader() {
        auto* l = new kvMenuItemImageLoader();
        l->autorelease();
        return l;
    }
};

namespace {

// Gives each loader() the one signature that Row::makeLoader takes. A pointer to a function
// returning the derived loader type does not convert to it, though the returned pointer itself
// does.
template <class Loader> eng::NodeLoader* makeLoader() {
    return Loader::loader();
}

// A class row for kvMenu becomes {Name, &makeLoader<kvMenuLoader>}, with the trailing comma
// separating it from the next. The view size is dropped here because the loader's type already
// carries it.
#define KV_CLASS_ROW(Name, Class, ViewWidth, ViewHeight) {Name, &makeLoader<Class##Loader>},
#define KV_LOADER_ROW(Name, Loader) {Name, &makeLoader<Loader>},
const kvLoaderRegistry::Row kRows[] = {KV_LAYOUT_CLASSES(KV_CLASS_ROW, KV_LOADER_ROW)};
#undef KV_CLASS_ROW
#undef KV_LOADER_ROW

} // namespace

// Points to the first of rowCount() rows in static storage; the caller frees nothing.
const kvLoaderRegistry::Row* kvLoaderRegistry::rows() {
    return kRows;
}

// Taken from the array itself, so the count follows the table when rows are added or removed.
size_t kvLoaderRegistry::rowCount() {
    return sizeof(kRows) / sizeof(kRows[0]);
}

// Safe to call repeatedly. The first row's name stands for the whole table, so no other code may
// register that name beforehand, or all rows would be skipped.
void kvLoaderRegistry::registerAll() {
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::shared();
    // Once per library: an engine reset drops the shared library, and the next one needs the rows again.
    if (library->getLoader(kRows[0].name))
        return;
    for (const Row& row : kRows)
        library->registerLoader(row.name, row.makeLoader());
}
