#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <array>
#include <string>

namespace eng {
class AnimationManager;
class BitmapLabel;
class Sprite;
class TextLabel;
} // namespace eng

// Popup 17, the attendance card: the reward of each of the 28 days, the days already passed marked
// cleared and today's day stamped once "OPEN" has ended. It only shows what the login brought.
class kvAttendRewardLayer : public kvCommonPopupLayer {
public:
    static constexpr int kDays = 28;
    static constexpr int kKinds = 6;

    struct DayNodes {
        eng::Node* group = nullptr;
        eng::TextLabel* value = nullptr;
        eng::Sprite* cleared = nullptr;
        std::array<eng::Node*, kKinds> kinds{};
        eng::Sprite* cardIcon = nullptr;
        eng::Node* cardLevel = nullptr;
        eng::Sprite* cardType = nullptr;
    };

    ~kvAttendRewardLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;
    void pressedConfirmBtn(eng::Ref* sender) override;

    void SetDay(int day, const std::string& value, int type, bool cleared, bool today);

    // The value line of a reward kind: an amount, a card's name or a configuration value.
    static std::string valueText(int type, const std::string& value);
    // The day of a member name: the number after the name's last character that occurs in prefix.
    static int dayOfName(const std::string& name, const std::string& prefix);

    const DayNodes& getDay(int day) const { return days_[static_cast<std::size_t>(day - 1)]; }
    kvCCBLayer* getStamp() const { return stamp_; }
    bool holdsStampTimeline() const { return stampManager_ != nullptr; }

private:
    DayNodes* dayNodes(int day);
    void releaseStampTimeline();

    std::array<DayNodes, kDays> days_{};
    kvCCBLayer* stamp_ = nullptr;
    eng::AnimationManager* stampManager_ = nullptr;
};
