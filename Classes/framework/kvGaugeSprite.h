#pragma once

#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Sprite.h"

namespace eng {
class ProgressBar;
} // namespace eng

// A layout sprite turned into a horizontal bar drawn with the sprite's own image: once loaded the
// sprite itself shows a transparent image and only the bar (filled from the left) is drawn.
class kvGaugeSprite : public eng::Sprite,
                      public eng::MemberAssigner,
                      public eng::SelectorResolver,
                      public eng::NodeLoadedListener {
public:
    static kvGaugeSprite* create();
    kvGaugeSprite() = default;
    bool init() override { return eng::Sprite::init(); }

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setVisible(bool visible) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const eng::Color3B& color) override;

    // Users set its percentage and show it.
    eng::ProgressBar* getBar() const { return bar_; }

    static constexpr const char* kAlphaImageKey = "cc_2x2_alpha_image";

private:
    eng::ProgressBar* bar_ = nullptr; // a child
};
