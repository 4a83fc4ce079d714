#pragma once

#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/node/Layer.h"

#include <string>

namespace eng {
class BitmapLabel;
class Node;
class Sprite;
class TextLabel;
} // namespace eng

// State text 1 of a small card.
enum CARD_STATE {
    CARD_STATE_NONE = 0,
    CARD_STATE_USE = 1,
    CARD_STATE_EVOL_BASE = 2,
    CARD_STATE_CONS_BASE = 3,
    CARD_STATE_MATERIAL = 4,
    CARD_STATE_SELL = 5,
    CARD_STATE_LIKE = 6,
};

// The lower state texts of a small card.
enum LABEL_MAX_LEVEL {
    LABEL_NONE = 0,
    LABEL_EVOL = 1,
    LABEL_EVOL_MATERIAL_LESS = 2,
    LABEL_EVOL_MONEY_LESS = 3,
    LABEL_EVOL_LEVEL_LESS = 4,
    LABEL_CONS = 5,
    LABEL_SKILL_CONS = 6,
    LABEL_COST = 7,
    LABEL_NO_SELL = 8,
};

// The small card picture of the card lists: picture, rarity frame and marks, attribute mark, short
// name, lock mark and the state texts the screens set.
class kvSmallCardFrame : public eng::Layer, public eng::MemberAssigner, public eng::NodeLoadedListener {
public:
    static kvSmallCardFrame* create();
    // A new frame read from its layout, touches off, anchor (0.5, 0.5); null (and one log line)
    // when the layout is missing or its root is not a small card frame.
    static kvSmallCardFrame* getCardFrame();

    // While one is alive, the image files and the mark atlas the frames show are looked up once
    // each: a carousel rebuild binds many frames of few card kinds. (What the frames read from the
    // database is kept for as long as the database is open.)
    class LookupScope {
    public:
        LookupScope();
        ~LookupScope();
        LookupScope(const LookupScope&) = delete;
        LookupScope& operator=(const LookupScope&) = delete;

    private:
        bool outermost_;
    };

    // Brings a frame taken off a carousel node back to how the layout left it, the card parts
    // cleared, so that a new node can show it without reading the layout again.
    void resetForReuse();

    bool init() override { return eng::Layer::init(); }
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    // Shows the card kind, or clears the frame for 0.
    void setDataIndex(int dataIndex);
    // Values outside the two tables leave their texts as they are.
    void setCardState(bool showState, int state, bool noMaterial, int lowerText, bool lock);

    eng::Sprite* getCardImage() const { return cardImage_; }
    eng::Sprite* getFrame() const { return frame_; }
    eng::Node* getRareMark() const { return rare_; }
    eng::Node* getMaxRareMark() const { return maxRare_; }
    eng::Sprite* getAttributeMark() const { return attribute_; }
    eng::BitmapLabel* getNameLabel() const { return name_; }
    eng::Node* getLock() const { return lock_; }
    eng::Node* getStateGroup() const { return stateGroup_; }
    eng::Node* getLastStateGroup() const { return lastStateGroup_; }
    eng::TextLabel* getStateLabel(int n) const; // 1 to 4
    // The image names shown, "" for a hidden picture (the engine keeps no file names).
    const std::string& getShownPicture() const { return shownPicture_; }
    const std::string& getShownFrame() const { return shownFrame_; }

    static constexpr const char* kLayout = "COMMON_CARDS_IMAGE.ccbi";
    static constexpr const char* kMarkAtlas = "CARD_RARE_MARKS.plist";

private:
    // Puts the new sprite in the old one's place (or hides the old one when there is none).
    eng::Sprite* replace(eng::Node* old, eng::Sprite* fresh, int z);
    void showFrame(const std::string& configKey);

    eng::Sprite* cardImage_ = nullptr;
    eng::Sprite* frame_ = nullptr;
    eng::Node* rare_ = nullptr;
    eng::Node* maxRare_ = nullptr;
    eng::Sprite* attribute_ = nullptr;
    eng::BitmapLabel* name_ = nullptr;
    eng::Node* lock_ = nullptr;
    eng::Node* stateGroup_ = nullptr;
    eng::Node* lastStateGroup_ = nullptr;
    eng::TextLabel* state_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::string shownPicture_;
    std::string shownFrame_;
    // What the layout gave the parts the card does not replace, for resetForReuse.
    std::string loadedState_[4];
    bool loadedShown_[3] = {true, true, true}; // lock, state group, last state group
};
