#pragma once

#include "cards/kvSummonScreenBase.h"

#include <array>
#include <string>

namespace eng {
class BitmapLabel;
class MenuItem;
class Sprite;
class StrokeLabel;
class TextLabel;
} // namespace eng

// The premium summon: one card for Voz. It shows the box against its slots, the price and the Voz
// held, rotates the nine banners of the cache folder, and runs the summon up to the result screen.
class kvPremiumSummonLayer : public kvSummonScreenBase {
public:
    static kvPremiumSummonLayer* create();
    kvPremiumSummonLayer();
    ~kvPremiumSummonLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void updateVisibility();

    void pressedBuyVozBtn(eng::Ref* sender);
    void pressedSummonBtn(eng::Ref* sender);
    void schSummon(float);
    void trySummonCard();
    void sendPreSummonInfoToNetwork(float);

    void schUpdateAD(float);
    void aniEndAD();
    void updateAD();

    static constexpr int kBanners = 9;
    static constexpr float kBannerSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.5f;

    eng::Sprite* getBannerA() const { return bannerA_; }
    eng::Sprite* getBannerB() const { return bannerB_; }
    const std::string& getBannerPath(int i) const { return bannerPaths_.at(static_cast<size_t>(i)); }
    int getNextBanner() const { return nextBanner_; }
    eng::BitmapLabel* getPriceLabel() const { return price_; }
    eng::BitmapLabel* getVozLabel() const { return voz_; }

private:
    void removeBanners();
    eng::Sprite* makeBanner(eng::Sprite* frame, const std::string& path, bool hidden);

    eng::BitmapLabel* price_ = nullptr;
    eng::BitmapLabel* voz_ = nullptr;
    eng::Sprite* web1_ = nullptr;
    eng::Sprite* web2_ = nullptr;
    eng::Sprite* bannerA_ = nullptr;
    eng::Sprite* bannerB_ = nullptr;
    std::array<std::string, kBanners> bannerPaths_;
    int nextBanner_ = 0;
};
