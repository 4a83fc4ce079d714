#pragma once

#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/node/Layer.h"

namespace eng {
class BitmapLabel;
class Sprite;
} // namespace eng

// The full-size card: picture, frame by rarity class, name, attribute icon and the two rarity
// marks. It keeps no card of its own; it shows what the last setDataIndex set.
class kvBigCardFrame : public eng::Layer, public eng::MemberAssigner, public eng::NodeLoadedListener {
public:
    static kvBigCardFrame* create();
    // A new frame read from its layout, touches off, anchor (0.5, 0.5), no parent yet; null when
    // the layout is missing or its root is not a large card frame.
    static kvBigCardFrame* getCardFrame();

    bool init() override { return eng::Layer::init(); }
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void setDataIndex(int cardIndex);
    void updateVisibility() {}

    // The configuration key of the frame picture for a rarity.
    static const char* frameKeyForRank(int rank);

    eng::Sprite* getPicture() const { return picture_; }
    eng::Sprite* getFrame() const { return frame_; }
    eng::Sprite* getRareMark() const { return rare_; }
    eng::Sprite* getMaxRareMark() const { return maxRare_; }
    eng::Sprite* getAttribute() const { return attribute_; }
    eng::BitmapLabel* getNameLabel() const { return name_; }

    static constexpr const char* kLayout = "COMMON_CARDB_IMAGE.ccbi";
    static constexpr const char* kAtlas = "ATLAS_CM.plist";

private:
    eng::Sprite* picture_ = nullptr;
    eng::Sprite* frame_ = nullptr;
    eng::Sprite* rare_ = nullptr;
    eng::Sprite* maxRare_ = nullptr;
    eng::Sprite* attribute_ = nullptr;
    eng::BitmapLabel* name_ = nullptr;
};
