/*
 * Feeds the Voz table: it reports the number of rows and builds the one asked for from kvIapMgr's
 * table order. The row number finds the item, while the item's own idx is what the row keeps for
 * buying. When the item or its layout is missing, an empty node takes the place, so each built
 * cell still adds one entry to rows_.
 */
#include "shop/kvVozSellLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "shop/kvIapMgr.h"
#include "shop/kvVozBtn.h"

#include "eng/base/Log.h"
#include "eng/node/Node.h"

#include <cstdio>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

std::string format(const char* pattern, auto... args) {
    // The first pass only measures, without the terminator; an error gives a negative count and so
    // an empty string.
    const int n = std::snprintf(nullptr, 0, pattern, args...);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    // The extra 1 makes room for the terminator, which lands on the string's own closing null. A
    // text of 4 characters needs a size of 5, or its last character would be cut.
    std::snprintf(out.data(), out.size() + 1, pattern, args...);
    return out;
}

} // namespace

void kvVozSellLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvTableView::onNodeLoaded(node, loader);
    setTopPointStarting(true);
    setTouchEnabled(true);
}

unsigned int kvVozSellLayer::numberOfCellsInTableView() {
    const int n = kvIapMgr::Instance()->getItemSizeForTableView();
    // A negative count becomes 0 here, since the plain cast would turn it into a huge row number.
    return n > 0 ? static_cast<unsigned int>(n) : 0u;
}

std::string kvVozSellLayer::rowName(int row) {
    const kvIapMgr::IAP_ITEM* item = kvIapMgr::Instance()->getItemAtForTableView(row);
    if (!item)
        return "";
    const std::string r = label("LAB_VOZ"), u = label("LAB_VOZ_UNIT");
    std::string name = format("%s %d%s", r.c_str(), item->voz, u.c_str());
    if (item->bonus_voz != 0)
        name = format("%s %d%s %s %d%s", r.c_str(), item->voz, u.c_str(), label("LAB_PLUS").c_str(),
                      item->bonus_voz, u.c_str());
    // The later checks replace the text built so far, so their order sets the priority. A pack of
    // 100 with a bonus of 10 normally shows both numbers; as PRODUCT_VIP it shows only its own
    // name, and as PRODUCT_FIRST_PURCHASE it shows 100 and the first-buy label without the bonus.
    if (item->product_type == kvIapMgr::PRODUCT_VIP)
        name = item->name;
    if (item->product_type == kvIapMgr::PRODUCT_FIRST_PURCHASE)
        name = format("%s %d%s %s", r.c_str(), item->voz, u.c_str(), label("LAB_FIRST_BUY").c_str());
    return name;
}

eng::Node* kvVozSellLayer::placeholderRow(const char* file) {
    eng::Log::emit("shop", std::string("row layout \"") + file + "\" could not be read");
    eng::Node* empty = eng::Node::create();
    getContainer()->addChild(empty);
    rows_.push_back(empty);
    return empty;
}

eng::Node* kvVozSellLayer::tableCellAtIndex(unsigned int index) {
    const kvIapMgr::IAP_ITEM* item = kvIapMgr::Instance()->getItemAtForTableView(static_cast<int>(index));
    // A missing item skips the layout load, so one null test on row covers both failures and item
    // can be used freely after it.
    auto* row = item ? addLayerFromCCBIReader<kvVozBtn>("LIST_SHOP_VOZ.ccbi", getContainer(), "", true,
                                                        nullptr, true, nullptr)
                     : nullptr;
    if (!row)
        return placeholderRow("LIST_SHOP_VOZ.ccbi");
    row->setItemData(rowName(static_cast<int>(index)), item->price_text, item->idx);
    rows_.push_back(row);
    return row;
}
