/*
 * Walks the summon screens from the menu bar's button and back to home, logging what each one
 * shows. play() writes the banner images and shortens the host's video before it opens the menu,
 * then chains menu(), premium(), menu() again and friendPoints(); each of these finds its layer in
 * the running scene and returns false when it is not there, so the chain stops at the first wrong
 * screen. confirm() leaves either result screen through their common base class. pointInfo() comes
 * last and opens its popup directly instead of by a tap.
 */
#include "SummonRoad.h"
#include "NodeSearch.h"

#include "HostActivity.h"
#include "HostInput.h"
#include "HostTouch.h"
#include "PngImage.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvFPSummonLayer.h"
#include "cards/kvFPSummonResultLayer.h"
#include "cards/kvFPointInfoLayer.h"
#include "cards/kvPremiumSummonLayer.h"
#include "cards/kvSummonMainLayer.h"
#include "cards/kvSummonResultLayer.h"
#include "data/USER_INFO.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("summon", text);
}

// Searches the tree again on each call, so null means that the screen is not up now; pointers from
// before a scene change are replaced this way.
template <class T> T* screen() {
    return findInTree<T>(eng::Director::instance()->getRunningScene());
}

std::string badge(eng::Node* group, eng::BitmapLabel* count) {
    return group && count && group->isVisible() ? count->getString() : std::string("hidden");
}

// The fallback text also keeps a null name out of the string concatenations in the log lines.
const char* running(kvCCBLayer* layer) {
    const char* name = layer && layer->getAnimationManager()
                           ? layer->getAnimationManager()->getRunningSequenceName()
                           : nullptr;
    return name ? name : "none";
}

// Only a fully opaque sprite counts, so in the middle of a fade the answer can be "none"; if both
// are opaque, A wins.
std::string bannerShown(kvPremiumSummonLayer* layer) {
    eng::Sprite* a = layer->getBannerA();
    eng::Sprite* b = layer->getBannerB();
    eng::Sprite* shown = a && a->getOpacity() == 255 ? a : b && b->getOpacity() == 255 ? b : nullptr;
    if (!shown || !shown->getTexture())
        return "none";
    const std::string& key = shown->getTexture()->getKey();
    const size_t at = key.rfind("PG_Banner_");
    // Cuts the folder off: "/cache/PG_Banner_02.png" becomes "PG_Banner_02.png", and the device's
    // path stays out of the trace. A key without the mark is returned whole.
    return at == std::string::npos ? key : key.substr(at);
}

// The sprite is not asked for a name; the five rune frames are compared with what it displays, and
// a frame missing from the cache is passed over.
std::string rune(eng::Sprite* sprite) {
    for (int rank = 1; rank <= 5; ++rank) {
        const std::string name = "rune_" + std::to_string(rank) + ".png";
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->spriteFrameByName(name);
        if (sprite && frame && sprite->isFrameDisplayed(frame))
            return name;
    }
    return "none";
}

USER_INFO user() {
    USER_INFO u;
    kvUserStatus::Instance()->getUserInfo(u);
    return u;
}

std::string sceneLine() {
    return "scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType());
}

// The card is the group's first child. Without one the name reads "none", while index and level
// are still printed because they come from the layer.
std::string cardLine(kvSummonResultBase* layer) {
    eng::Node* group = layer->getCardGroup();
    kvBigCardFrame* card =
        group && group->getChildrenCount() ? dynamic_cast<kvBigCardFrame*>(group->getChildren()[0]) : nullptr;
    const std::string name = card && card->getNameLabel() ? card->getNameLabel()->getString() : "none";
    return "card " + name + " (data index " + std::to_string(layer->getDataIndex()) + ", level " +
           std::to_string(layer->getLevel()) + ")";
}

// The banners the content server would have put into the cache folder.
void writeBanners() {
    const std::string cache = eng::FileUtils::getInstance()->getCachePath();
    for (int i = 1; i <= kvPremiumSummonLayer::kBanners; ++i) {
        char name[32];
        // Two digits, so 1 gives "PG_Banner_01.png", with the mark that bannerShown() searches
        // for.
        std::snprintf(name, sizeof name, "PG_Banner_%02d.png", i);
        std::ofstream(cache + name, std::ios::binary) << host::makePng(560, 200);
    }
}

} // namespace

// Only reads the menu and taps nothing, so that play() can call it before and after the premium
// summon.
bool SummonRoad::menu() {
    kvSummonMainLayer* layer = screen<kvSummonMainLayer>();
    if (!layer)
        return false;
    const std::string notice = layer->getNoticeView() && layer->getNoticeView()->getTextLabel()
                                   ? layer->getNoticeView()->getTextLabel()->getString()
                                   : std::string();
    say("summon menu: premium badge " + badge(layer->getPremiumBadge(), layer->getPremiumCount()) +
        ", friend-point badge " + badge(layer->getFpBadge(), layer->getFpCount()) + ", event \"" + notice +
        "\" with its mark " +
        (layer->getEventGroup() && layer->getEventGroup()->isVisible() ? "shown" : "hidden"));
    return true;
}

// Reports nothing back: if the layer is missing or the tap fails, the callers notice when they
// search for the summon screen afterwards.
void SummonRoad::confirm(const char* member) {
    kvSummonResultBase* layer = screen<kvSummonResultBase>();
    if (!layer)
        return;
    if (!HostTouch(input_).tap(member))
        return;
    HostInput::frames(0.2);
    // Logged between the two waits, so the trace holds the last request path and the scene as they
    // are 0.2 s after the tap.
    say("refresh: " + kvNetworkSender::Instance()->getPath() + " last, " + sceneLine());
    HostInput::frames(0.3);
}

// Starts on the summon menu and ends there again by the back button, which the second menu() in
// play() depends on.
bool SummonRoad::premium() {
    kvSummonMainLayer* main = screen<kvSummonMainLayer>();
    if (!main)
        return false;
    HostTouch finger(input_);
    if (!finger.tap(HostTouch::findWired(main, eng_menu_selector(kvSummonMainLayer::pressedVozSummonBtn)),
                    "the premium summon button"))
        return false;
    HostInput::frames(0.5);
    kvPremiumSummonLayer* layer = screen<kvPremiumSummonLayer>();
    if (!layer) {
        say("the premium summon did not open");
        return false;
    }
    say("premium summon: cards " + layer->getCardCountLabel()->getString() + "/" +
        layer->getCardSlotLabel()->getString() + ", price " + layer->getPriceLabel()->getString() +
        ", held " + layer->getVozLabel()->getString() + ", \"" + layer->getStateLabel()->getString() +
        "\", banner " + bannerShown(layer));
    // The banner is logged before and after this wait, so the trace shows whether it has changed.
    HostInput::frames(5.3);
    say("5.5 s on: banner " + bannerShown(layer));
    if (!finger.tap("BTN_PSUMMON_SSP"))
        return false;
    say("summon pressed: banners " + std::string(layer->getBannerA() ? "shown" : "gone"));
    // A short wait on purpose: the rune and the timeline are read from the summon layer before the
    // longer wait below, after which the result is expected in its place.
    HostInput::frames(0.25);
    say("request " + kvNetworkSender::Instance()->getPath() + " " + kvNetworkSender::Instance()->getBody() +
        "; rune " + rune(layer->getRune()) + ", timeline " + running(layer));
    HostInput::frames(1.5);
    auto* result = screen<kvSummonResultLayer>();
    if (!result) {
        say("the premium result did not open");
        return false;
    }
    host::HostActivity& activity = host::HostActivity::instance();
    say("premium result: " + cardLine(result) + ", " + sceneLine());
    HostInput::frames(0.2);
    // The first of two looks at the video. The director is logged with it, so the trace shows
    // whether the game stands still while the video plays.
    say(std::string("video ") + (activity.videoPlaying ? "playing" : "not playing") + ", director " +
        (eng::Director::instance()->isPaused() ? "paused" : "running"));
    // play() set the video to end after 60 frames, one second, so the second look is timed to come
    // after its end.
    HostInput::frames(1.0);
    say(std::string("video ") + (activity.videoPlaying ? "playing" : "ended") + ", director " +
        (eng::Director::instance()->isPaused() ? "paused" : "running"));
    confirm("BTN_OK_SSRE");
    // The result screen has come in between, so the old pointer is replaced by a new search; null
    // means that OK did not lead back.
    layer = screen<kvPremiumSummonLayer>();
    if (!layer)
        return false;
    say("premium summon again: cards " + layer->getCardCountLabel()->getString() + "/" +
        layer->getCardSlotLabel()->getString() + ", held " + layer->getVozLabel()->getString());
    // Found by its handler, like the button that opened this screen.
    if (!finger.tap(HostTouch::findWired(layer, eng_menu_selector(kvPremiumSummonLayer::pressedBackBtn)),
                    "the premium summon's back button"))
        return false;
    HostInput::frames(0.5);
    return true;
}

// Unlike premium(), this ends on the friend-point summon screen; play() goes on from there with
// the popup and the menu bar.
bool SummonRoad::friendPoints() {
    kvSummonMainLayer* main = screen<kvSummonMainLayer>();
    if (!main)
        return false;
    HostTouch finger(input_);
    if (!finger.tap(HostTouch::findWired(main, eng_menu_selector(kvSummonMainLayer::pressedFpSummonBtn)),
                    "the friend-point summon button"))
        return false;
    HostInput::frames(0.5);
    kvFPSummonLayer* layer = screen<kvFPSummonLayer>();
    if (!layer) {
        say("the friend-point summon did not open");
        return false;
    }
    say("friend-point summon: cards " + layer->getCardCountLabel()->getString() + "/" +
        layer->getCardSlotLabel()->getString() + ", price " + layer->getPriceLabel()->getString() +
        ", held " + layer->getPointsLabel()->getString() + ", \"" + layer->getStateLabel()->getString() +
        "\"");
    if (!finger.tap("BTN_FSUMMON_SSFP"))
        return false;
    HostInput::frames(0.15);
    // user() fills a new copy on each call, so these are the points as they stand 0.15 s after the
    // tap, to be compared with the held amount logged before it.
    say("request " + kvNetworkSender::Instance()->getPath() + "; points now " +
        std::to_string(user().friendPoint) + ", rune " + rune(layer->getRune()) + ", timeline " +
        running(layer));
    HostInput::frames(1.5);
    auto* result = screen<kvFPSummonResultLayer>();
    if (!result) {
        say("the friend-point result did not open");
        return false;
    }
    say("friend-point result: " + cardLine(result) + ", " + sceneLine());
    confirm("BTN_OK_SSFE");
    // Logged after the result is confirmed, and only for the trace: a locked achievement does not
    // fail the road.
    say(std::string("achievement achievement_friend_point_gacha: ") +
        (host::HostActivity::instance().achievements.count("achievement_friend_point_gacha") ? "unlocked"
                                                                                             : "locked"));
    layer = screen<kvFPSummonLayer>();
    if (!layer)
        return false;
    say("friend-point summon again: held " + layer->getPointsLabel()->getString());
    return true;
}

namespace {

// Stands in for the rest of the home chain. It derives from eng::Ref so that its method can be the
// target of the popup's callback.
class ChainStep : public eng::Ref {
public:
    void next() { say("popup 13 confirmed: the home chain goes on"); }
};

} // namespace

// A failure here is only logged, and play() still goes on to the home button.
void SummonRoad::pointInfo() {
    kvPopUpMgr::instance()->showPopUp(POPUP_FPOINT_INFO);
    eng::RefPtr<ChainStep> chain(new ChainStep());
    // The RefPtr holds its own reference, so the one that came with new is given up here;
    // otherwise the object would outlive this method.
    chain->release();
    // Set before the frames run, so that the callback is in place by the time OK can be tapped.
    // chain has to last until after that tap, which it does as a local of this method.
    kvPopUpMgr::instance()->setPopupDelegate(POPUP_FPOINT_INFO, POPUP_BTN_CONFIRM, chain.get(),
                                             eng_callfunc_selector(ChainStep::next));
    HostInput::frames(0.3);
    auto* popup = dynamic_cast<kvFPointInfoLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    if (!popup) {
        say("popup 13 did not open");
        return;
    }
    // A missing line and an invisible one both read as "hidden", so the trace tells which of the
    // two messages the popup shows.
    auto line = [](eng::TextLabel* l) {
        return l && l->isVisible() ? l->getString() : std::string("hidden");
    };
    say("popup 13: collected " + popup->getCollectedLabel()->getString() + ", held " +
        popup->getHeldLabel()->getString() + "; \"" + line(popup->getSummonLine()) + "\" / \"" +
        line(popup->getMissingLine()) + "\"");
    HostTouch(input_).tap(popup->getYesButton(), "popup 13's OK");
    HostInput::frames(0.3);
    // The tap's result is not checked above; a popup that stayed open shows here as "yes".
    say(std::string("popup open: ") + (s_IsPopup() ? "yes" : "no"));
}

bool SummonRoad::play() {
    // Before any summon screen opens, so that the files are in the cache folder when the premium
    // summon shows its banners.
    writeBanners();
    host::HostActivity& activity = host::HostActivity::instance();
    // Kept so that the shorter video length set for this walk can be undone.
    const int videoFrames = activity.videoEndsAfterFrames;
    activity.videoEndsAfterFrames = 60;
    HostTouch finger(input_);
    say("tap the menu bar's summon button");
    if (!finger.tap("BTN_SUMMON_GCB") ||
        !HostTouch::waitFor(
            "the summon menu", [] { return screen<kvSummonMainLayer>() != nullptr; }, 2))
        return false;
    HostInput::frames(0.5);
    // The second menu() logs the badges after the premium summon and checks that its back button
    // did lead to the menu.
    const bool walked = menu() && premium() && menu() && friendPoints();
    // Put back before the outcome is looked at, so that a walk that stopped half-way leaves the
    // old length too.
    activity.videoEndsAfterFrames = videoFrames;
    if (!walked) {
        say("the summon road stopped, " + sceneLine());
        return false;
    }
    pointInfo();
    if (!finger.tap("BTN_HOME_GCB") ||
        !HostTouch::waitFor(
            "the home screen",
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_HOME; }, 2))
        return false;
    HostInput::frames(0.5);
    say("shown: home");
    return true;
}
