/*
 * Runs the premium summon screen: a banner rotation, a display of price against Voz held, and the
 * summon itself. Two stacked sprites take turns, so that a new picture is loaded into the one that
 * has faded out, and one timer at a time drives the cycle. A press on the summon button takes the
 * banners down first, then goes through short scheduled steps to the network request and the
 * result. The banner pointers are the shared switch: once they are null, a rotation callback that
 * still arrives does nothing.
 */
#include "cards/kvPremiumSummonLayer.h"

#include "cards/SummonSteps.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/TextureCache.h"

#include <cstdio>

namespace {

// Seconds between the press on the summon button and schSummon.
constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

// Does nothing unless the two names match, so a caller can list several candidates in a row. A
// node of another type is passed over by the cast.
void setText(const char* name, const char* member, eng::Node* node, const char* key) {
    if (LayoutBinding::sameName(name, member))
        if (auto* text = dynamic_cast<eng::TextLabel*>(node))
            text->setString(SummonSteps::label(key));
}

} // namespace

// Hands the new layer to the autorelease pool, so a caller that wants to keep it must retain it or
// add it to a parent. A failed init() deletes it at once and gives null.
kvPremiumSummonLayer* kvPremiumSummonLayer::create() {
    auto* layer = new kvPremiumSummonLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvPremiumSummonLayer::kvPremiumSummonLayer() : kvSummonScreenBase(SCENE_SUMMON_RESULT) {}

kvPremiumSummonLayer::~kvPremiumSummonLayer() = default;

bool kvPremiumSummonLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return kvCCBLayer::onAssignMember(target, name, node);
    // Both names come in here and the name test inside setText picks the one that applies. The
    // second label's text key has no _SSP ending, unlike its member name. The result is true even
    // if the node was not a text label.
    if (LayoutBinding::sameName(name, "LAB_TITLE_SSP") ||
        LayoutBinding::sameName(name, "LAB_PSUMMON_DESC_SSP")) {
        setText(name, "LAB_TITLE_SSP", node, "LAB_TITLE_SSP");
        setText(name, "LAB_PSUMMON_DESC_SSP", node, "LAB_PSUMMON_DESC");
        return true;
    }
    // The chain stops at the first binder that accepts the name; the base class gets what is left
    // over.
    return bindShared(name, node, "_SSP") || LayoutBinding::bind(name, "LAB_NEEDRUA2_SSP", node, price_) ||
           LayoutBinding::bind(name, "TXT_HAVERUA_SSP", node, voz_) ||
           LayoutBinding::bind(name, "GROUP_WEB1", node, web1_) ||
           LayoutBinding::bind(name, "GROUP_WEB2", node, web2_) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

// Looks the name up by exact match in a table built once. A null or unknown name goes on to the
// base class.
eng::SEL_MenuHandler kvPremiumSummonLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    static const struct {
        const char* name;
        eng::SEL_MenuHandler handler;
    } entries[] = {
        {"BACK_SSP", eng_menu_selector(kvPremiumSummonLayer::pressedBackBtn)},
        {"BUYRUA_SSP", eng_menu_selector(kvPremiumSummonLayer::pressedBuyVozBtn)},
        {"PSUMMON_SSP", eng_menu_selector(kvPremiumSummonLayer::pressedSummonBtn)},
    };
    if (name)
        for (const auto& e : entries)
            if (std::string(name) == e.name)
                return e.handler;
    return kvCCBLayer::onResolveMenuItemSelector(target, name);
}

// The banner is anchored at the frame's corner and given the frame's size so that it covers it. It
// becomes a child of the frame, and the returned pointer is just a reference to that child.
eng::Sprite* kvPremiumSummonLayer::makeBanner(eng::Sprite* frame, const std::string& path, bool hidden) {
    // A banner file that has not been downloaded gives no sprite, and so no rotation.
    eng::Sprite* banner = frame ? eng::Sprite::create(path) : nullptr;
    // A null frame ends here too.
    if (!banner)
        return nullptr;
    banner->setAnchorPoint(eng::Point(0, 0));
    banner->setPosition(eng::Point(0, 0));
    banner->setContentSize(frame->getContentSize());
    if (hidden)
        banner->setOpacity(0);
    frame->addChild(banner);
    return banner;
}

// Needs web1_ and web2_ to be bound already, since they are the frames the banners are put into.
// Index 0 of bannerPaths_ is PG_Banner_01.png and index 8 is PG_Banner_09.png.
void kvPremiumSummonLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvSummonScreenBase::onNodeLoaded(node, loader);
    const std::string cache = eng::FileUtils::getInstance()->getCachePath();
    for (int i = 1; i <= kBanners; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", i);
        bannerPaths_[static_cast<size_t>(i - 1)] = cache + "PG_Banner_" + number + ".png";
    }
    nextBanner_ = 0;
    bannerA_ = makeBanner(web1_, bannerPaths_[0], false);
    // Stays at 1, the index of the picture now in the hidden banner B; aniEndAD counts on from
    // there.
    nextBanner_ = 1;
    bannerB_ = makeBanner(web2_, bannerPaths_[1], true);
    // Fires once. updateAD schedules the next turn, which keeps the rotation going.
    scheduleOnce(eng_schedule_selector(kvPremiumSummonLayer::schUpdateAD), kBannerSeconds);
}

// Fills the labels and chooses between the buy and the summon animation. The price label shows the
// configured text, while the comparison uses the number from SummonSteps::price.
void kvPremiumSummonLayer::updateVisibility() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    showBoxCount();
    const std::string unit = SummonSteps::label("LAB_VOZ_UNIT");
    if (price_)
        price_->setString(kvSqlite3Mgr::sharedInstance()->getConfigTable("PSUMMON_NEEDRUA") + unit);
    if (voz_)
        voz_->setString(std::to_string(user.voz) + unit);
    const int price = SummonSteps::price("PSUMMON_NEEDRUA");
    // A price of 0 counts as not available and leads to the buy state, which also keeps 0 from
    // reaching summonsFor. With a price of 5, holding 4 Voz gives the buy state and holding 5
    // gives the summon state.
    if (price == 0 || price > user.voz) {
        runAnimation("ANI_BUYRUA_SSP");
        return;
    }
    if (state_)
        setLabelWithStrokeText(state_, SummonSteps::label("LAB_RECENT") +
                                           std::to_string(SummonSteps::summonsFor(user.voz, price)) +
                                           SummonSteps::label("LAB_SUMMON_AVA"));
    runAnimation("ANI_SUMMON_SSP");
}

void kvPremiumSummonLayer::pressedBuyVozBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BUZZ, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ITEM_SHOP, nullptr, true, kFade, false);
}

// Banner rotation: each step does nothing once the banners are gone.

void kvPremiumSummonLayer::schUpdateAD(float) {
    if (!bannerA_ || !bannerB_)
        return;
    // Full opacity marks the banner on show. On the first turn A is opaque and B is at 0, so B
    // fades in and A fades out; the next turn is the reverse.
    const bool aShown = bannerA_->getOpacity() == 255;
    eng::Sprite* in = aShown ? bannerB_ : bannerA_;
    eng::Sprite* out = aShown ? bannerA_ : bannerB_;
    in->runAction(eng::FadeIn::create(kFadeSeconds));
    // The callback hangs on the fade-out, so the picture is exchanged when the outgoing sprite can
    // no longer be seen.
    out->runAction(eng::Sequence::createWithTwoActions(
        eng::FadeOut::create(kFadeSeconds),
        eng::CallFunc::create(this, eng_callfunc_selector(kvPremiumSummonLayer::aniEndAD))));
}

// Moves on to the next picture after a fade. The first call goes from 1 to 2, as pictures 0 and 1
// were loaded at the start.
void kvPremiumSummonLayer::aniEndAD() {
    if (!bannerA_ || !bannerB_)
        return;
    ++nextBanner_;
    // The last index is 8, so the step from 8 to 9 wraps to 0.
    if (nextBanner_ > kBanners - 1)
        nextBanner_ = 0;
    updateAD();
}

void kvPremiumSummonLayer::updateAD() {
    if (!bannerA_ || !bannerB_)
        return;
    // After the first fade A is at 0 and is chosen; after the second A is visible again and B is
    // chosen.
    eng::Sprite* hidden = bannerA_->getOpacity() != 0 ? bannerB_ : bannerA_;
    eng::Node* frame = hidden->getParent();
    // The file is read again, so a banner downloaded since is shown; a missing file keeps the
    // picture the sprite has.
    const std::string& path = bannerPaths_[static_cast<size_t>(nextBanner_)];
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    // Without this the cache could answer addImage with the texture it already holds for the path.
    textures->removeTextureForKey(path);
    if (eng::Texture2D* texture = textures->addImage(path)) {
        hidden->setTexture(texture);
        if (frame)
            hidden->setContentSize(frame->getContentSize());
    }
    // Set again even if the file could not be loaded, so a missing banner does not stop the
    // rotation. A full turn is 5 seconds of waiting plus 0.5 seconds of fading.
    scheduleOnce(eng_schedule_selector(kvPremiumSummonLayer::schUpdateAD), kBannerSeconds);
}

// Takes down the banners and their frames for good; nothing in this class builds them again except
// onNodeLoaded.
void kvPremiumSummonLayer::removeBanners() {
    if (bannerA_ && web1_)
        web1_->removeChild(bannerA_, true);
    if (web1_)
        web1_->removeFromParentAndCleanup(true);
    if (bannerB_ && web2_)
        web2_->removeChild(bannerB_, true);
    if (web2_)
        web2_->removeFromParentAndCleanup(true);
    // A timer or fade callback that is still due tests these pointers and returns early, so they
    // must be cleared along with the nodes.
    bannerA_ = bannerB_ = nullptr;
    web1_ = web2_ = nullptr;
}

// The summon.

void kvPremiumSummonLayer::pressedSummonBtn(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Kept in a member so that later steps can reach the button; it is null if the sender is not a
    // menu item.
    summonButton_ = dynamic_cast<eng::MenuItem*>(sender);
    // Disabled before the delay, so a second press cannot start another summon in the meantime.
    if (summonButton_)
        summonButton_->setEnabled(false);
    removeBanners();
    scheduleOnce(eng_schedule_selector(kvPremiumSummonLayer::schSummon), kStepDelay);
}

void kvPremiumSummonLayer::schSummon(float) {
    // A full box: the popup offers the ways to make room; the button stays off.
    if (roomInBox())
        trySummonCard();
}

// Separate from schSummon because it is also handed to sendSummon as a callback. A call from there
// starts at this step and does not repeat schSummon's check for room in the box.
void kvPremiumSummonLayer::trySummonCard() {
    scheduleSummon(nullptr, eng_schedule_selector(kvPremiumSummonLayer::sendPreSummonInfoToNetwork));
}

void kvPremiumSummonLayer::sendPreSummonInfoToNetwork(float) {
    // Wrapped in a lambda so that sendSummon makes the call itself; the account and character ids
    // are read at that moment.
    const auto send = [] {
        return kvNetworkSender::Instance()->SendSummonPremiumCard(SummonSteps::accountId(),
                                                                  SummonSteps::characterId());
    };
    // The result is shown just when sendSummon reports true.
    if (sendSummon(send, eng_callfunc_selector(kvPremiumSummonLayer::trySummonCard)))
        showSummoned("Pri_gacha", SummonSteps::price("PSUMMON_NEEDRUA"));
}
