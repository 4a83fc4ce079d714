#pragma once

#include "framework/kvListButtonLayer.h"

#include <string>

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
} // namespace eng

// A row of a review list (tutorials, stories): its name, number and thumbnail, under member
// names each list's layout gives. The row answers a little below its drawn place.
class kvReviewListBtn : public kvListButtonLayer {
public:
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void setTouchAccetableArea(const eng::Rect& rect) override;

    eng::TextLabel* getNameLabel() const { return name_; }
    eng::BitmapLabel* getNumberLabel() const { return number_; }
    eng::Sprite* getThumbnail() const { return thumbnail_; }

    static constexpr float kTouchDrop = 10.0f;

protected:
    struct Members {
        const char* name;
        const char* number;
        const char* thumbnail;
    };
    explicit kvReviewListBtn(const Members& members) : members_(members) {}

    // The thumbnail is swapped only for a plain relative image name.
    void showRow(const std::string& name, int number, const std::string& icon);

private:
    Members members_;
    eng::TextLabel* name_ = nullptr;
    eng::BitmapLabel* number_ = nullptr;
    eng::Sprite* thumbnail_ = nullptr;
};
