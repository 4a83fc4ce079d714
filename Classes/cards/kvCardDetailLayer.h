#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <cstdint>
#include <map>
#include <string>

namespace eng {
class Node;
class Sprite;
} // namespace eng
class kvBigCardFrame;
struct STATIC_CARDINFO;

// Popup 3: one card in full, a card kind at a level or an owned card, with its skills, where it is
// got and a link to that place. An opener names the card with a setter, then calls ShowCardDetail.
class kvCardDetailLayer : public kvCommonPopupLayer {
public:
    // What the setters hand to the popup being built; one per process.
    struct Pending {
        bool lock = false; // a detail popup is built and not yet gone
        int cardIndex = 0;
        int level = 0;
        int skillLevel = 0;
        bool targetSet = false;
        int cardHandle = 0; // 0: a card kind, not an owned card
        bool linkPressed = false;
        std::int64_t lastLinkNanos = 0; // on the monotonic clock
    };

    static kvCardDetailLayer* create();
    kvCardDetailLayer() = default;
    ~kvCardDetailLayer() override;

    static void setTargetCardByIndex(int cardIndex, int level, int skillLevel, bool openStyle);
    // A handle the player does not own sets nothing.
    static void setTargetCardByHandle(int cardHandle, bool openStyle);
    static void closeCardDetail();
    static const Pending& pending() { return s_pending; }
    static bool openStyle() { return s_openStyle; }
    static void setOpenStyle(bool style) { s_openStyle = style; }
    // A fresh process's record: no target, no lock, no link press yet (for tests).
    static void resetPending() {
        s_pending = Pending();
        s_openStyle = true;
    }

    void setText(int type, std::string text) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onExit() override;

    void pressedClose(eng::Ref* sender);
    void pressedZoom(eng::Ref* sender);
    void pressedLink(eng::Ref* sender);
    void moveToLink();
    void showLinkTooltip(const std::string& text);
    void hideLinkTooltip();
    void hideLinkTooltipStep(float dt);

    // The member bound under that name (any case), or null.
    eng::Node* member(const std::string& name) const;
    // The text of a label member, "" for none.
    std::string textOf(const std::string& name) const;
    int getShownCardIndex() const { return shownCardIndex_; }
    bool isZoomed() const { return zoom_; }
    kvBigCardFrame* getBigCardFrame() const { return bigFrame_; }

    static constexpr float kTooltipSeconds = 1.0f;
    static constexpr std::int64_t kLinkDebounceNanos = 330'000'000;

private:
    void setMemberText(const char* name, const std::string& text);
    void showMember(const char* name, bool visible);
    void fillOwnedValues(int handle, const STATIC_CARDINFO& info);
    void fillStaticValues(int cardIndex, int level, int skillLevel, const STATIC_CARDINFO& info);
    void fillSkillTexts(const STATIC_CARDINFO& info, int skillLevel);
    void linkByType(const STATIC_CARDINFO& info);
    void releaseLock();

    static Pending s_pending;
    static bool s_openStyle;

    std::map<std::string, eng::Node*> members_; // by upper-case name
    eng::Sprite* icon_ = nullptr;
    kvBigCardFrame* bigFrame_ = nullptr;
    int shownCardIndex_ = 0;
    bool zoom_ = false;
    bool built_ = false;
};

// Opens popup 3 for the card the setters named; nothing without a target or while a popup is open.
void ShowCardDetail();
