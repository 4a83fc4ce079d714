/*
 * Small helpers behind the summon screens: they turn configured prices and balances into counts
 * and badge text, read the card out of the last network answer, and dress or disable parts of the
 * screen. They keep no state and ask the shared managers on each call. answerReadable is the check
 * to make before answerDataIndex and answerLevel, which convert without testing the shape.
 */
#include "cards/SummonSteps.h"

#include "data/ConfigNumber.h"
#include "data/STATIC_CARDINFO.h"
#include "data/USER_INFO.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvCCBIScene.h"

#include "eng/director/Director.h"
#include "eng/node/Menu.h"
#include "eng/node/Sprite.h"
#include "eng/storage/Settings.h"

#include <json/value.h>

#include <cctype>

namespace SummonSteps {

namespace {

// Decimal text: an optional sign, then digits only.
bool isNumberText(const Json::Value& v) {
    // "-12" and "+7" pass; an empty string, a lone sign, "1.5" and anything over ten digits fail.
    // A JSON number fails too, since the value has to be a string.
    if (!v.isString())
        return false;
    const std::string text = v.asString();
    size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size() || text.size() - i > 10)
        return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

int answerAt(unsigned int position) {
    return kvJsonText::toInt(kvJsonText::item(kvNetworkMgr::Instance()->getResponseData(), position));
}

} // namespace

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

int price(const char* key) {
    const int value = ConfigNumber::readInt(key);
    return value > 0 ? value : 0;
}

int summonsFor(int held, int price) {
    return price > 0 && held > 0 ? held / price : 0;
}

// Integer division drops the remainder: a balance of 950 at a price of 300 gives "3", and 299
// gives the empty text.
std::string badgeText(int held, int price) {
    const int n = summonsFor(held, price);
    if (n < 1)
        return "";
    return n >= 100 ? "99+" : std::to_string(n);
}

// The size is tested before the elements are read. Position 0 must exist but its content is not
// looked at.
bool answerReadable() {
    const Json::Value& data = kvNetworkMgr::Instance()->getResponseData();
    return data.isArray() && data.size() >= 3 && isNumberText(data[1u]) && isNumberText(data[2u]);
}

int answerDataIndex() {
    return answerAt(1);
}

int answerLevel() {
    return answerAt(2);
}

// The card's rank, not its index, selects the table row that names the image.
void showRune(eng::Sprite* sprite, int dataIndex) {
    if (!sprite)
        return;
    const STATIC_CARDINFO info = GetCardInfoByIndex(dataIndex);
    const std::string image = kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(15, info.rank, "image");
    sprite->setFrameFromAtlas("ATLAS_CM.plist", image);
    sprite->setVisible(true);
}

void disableMenus(eng::Node* node) {
    if (!node)
        return;
    // The walk goes on below a menu as well, so menus nested inside it are also switched off.
    if (auto* menu = dynamic_cast<eng::Menu*>(node))
        menu->setEnabled(false);
    for (eng::Node* child : node->getChildren())
        disableMenus(child);
}

void disableMenuBar() {
    auto* scene = dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene());
    if (!scene)
        return;
    const char* file = kvPlayerStateLink::isTutorial() ? "COM_TUTO_MENU.ccbi" : "COM_MAIN_MENU.ccbi";
    // A layer that is not loaded or not a node arrives as null, which disableMenus ignores.
    disableMenus(dynamic_cast<eng::Node*>(scene->getCCBILayer(file, 0)));
}

std::string accountId() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    return user.accountId;
}

std::string characterId() {
    return eng::Settings::getInstance()->getStringForKey("CharID", "0");
}

} // namespace SummonSteps
