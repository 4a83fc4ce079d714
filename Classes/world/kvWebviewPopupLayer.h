#pragma once

#include "framework/kvCommonPopupLayer.h"

#include "eng/base/Selectors.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class MenuItem;
class Node;
} // namespace eng

// Popups 18, 20 and 21: web pages in the platform's web view over the frame "GROUP_BANNER", with
// paging through the banners (kind 0) or the page list (kind 5) and a skip for today. Only https
// addresses reach the platform; any other closes the popup into the network error popup.
class kvWebviewPopupLayer : public kvCommonPopupLayer {
public:
    enum LINK_KIND {
        LINK_BANNER = 0,
        LINK_TERMS = 2,
        LINK_INQUIRY = 3,
        LINK_SHOP_TERMS = 4,
        LINK_PAGE_LIST = 5,
        LINK_FAQ = 6,
        LINK_COUPON = 7,
        LINK_LICENCE = 9,
        LINK_SOCIAL = 10,
    };
    static constexpr int kTagBase = 10000;

    static kvWebviewPopupLayer* create();
    ~kvWebviewPopupLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void setText(int type, std::string text) override;

    void updateWebview();
    void updateBtnsVisiblity();
    void pressedPrevBtn(eng::Ref* sender);
    void pressedNextBtn(eng::Ref* sender);
    void pressedSkipBtn(eng::Ref* sender);
    void pressedCloseBtn(eng::Ref* sender);
    void setPrevPage(float dt);
    void setNextPage(float dt);
    void setClosePopupCallBack(eng::Ref* target, eng::SEL_SCHEDULE selector);
    void excuteCloseCallback();
    void clearAllData();

    int getPage() const { return page_; }
    const std::vector<std::string>& getPages() const { return pages_; }

    // The header pairs go only to the game server's own host and port.
    static bool sameServer(const std::string& url, const std::string& base);

private:
    bool hasPages() const;
    std::string currentAddress() const;
    void refuseAddress(float dt);
    void runRefusedClose();
    void finishRefusedClose(float dt);

    std::vector<std::string> pages_;
    int page_ = 0;
    int kind_ = 0;
    std::map<std::string, std::string>* headers_ = nullptr;
    eng::Ref* closeTarget_ = nullptr;
    eng::SEL_SCHEDULE closeSelector_ = nullptr;
    bool closed_ = false;
    bool viewShown_ = false;
    eng::Node* frame_ = nullptr;
    eng::MenuItem* prevBtn_ = nullptr;
    eng::MenuItem* nextBtn_ = nullptr;
    eng::MenuItem* skipBtn_ = nullptr;
};
