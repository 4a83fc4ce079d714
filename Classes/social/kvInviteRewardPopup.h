#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <array>

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
} // namespace eng

// What inviting friends earns: up to eight invite tiers and the Voz of eight special ranks.
class kvInviteRewardPopup : public kvCommonPopupLayer {
public:
    static constexpr int kRewards = 8;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    // The texts are set at binding; the base popup's texts do not apply.
    void setText(int, std::string) override {}

    void refreshInviteReward();

    eng::Node* getGroup(int k) const { return groups_[k - 1]; }
    eng::Sprite* getIcon(int k) const { return icons_[k - 1]; }
    eng::TextLabel* getFriendsLabel(int k) const { return friends_[k - 1]; }
    eng::BitmapLabel* getAmountLabel(int k) const { return amounts_[k - 1]; }
    eng::BitmapLabel* getRuneLabel(int k) const { return runes_[k - 1]; }
    eng::TextLabel* getRankLabel(int k) const { return ranks_[k - 1]; }
    eng::BitmapLabel* getSpecialVozLabel(int k) const { return specialVoz_[k - 1]; }

private:
    std::array<eng::Node*, kRewards> groups_{};
    std::array<eng::Sprite*, kRewards> icons_{};
    std::array<eng::TextLabel*, kRewards> friends_{};
    std::array<eng::BitmapLabel*, kRewards> amounts_{};
    std::array<eng::BitmapLabel*, kRewards> runes_{};
    std::array<eng::TextLabel*, kRewards> ranks_{};
    std::array<eng::BitmapLabel*, kRewards> specialVoz_{};
};
