/*
 * Builds the large card view from its layout and fills it with one card's pictures, name and
 * marks. The layout reader hands the named nodes to onAssignMember, which stores them as plain
 * pointers, and setDataIndex then writes into those nodes. It therefore has to run after the
 * layout is read, as it is in a frame from getCardFrame.
 */
#include "cards/kvBigCardFrame.h"

#include "cards/kvCardImage.h"
#include "cards/kvSmallCardFrame.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"

#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"

namespace {
constexpr const char* kRareTable = "Resource_card_rare";
}

// The object is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent soon.
kvBigCardFrame* kvBigCardFrame::create() {
    auto* f = new kvBigCardFrame();
    if (!f->init()) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

kvBigCardFrame* kvBigCardFrame::getCardFrame() {
    eng::AnimationManager* manager = nullptr;
    // The cast covers both failures: a null root and a root of another class end up as null here.
    auto* frame = dynamic_cast<kvBigCardFrame*>(kvLayoutLoading::readLayout(kLayout, "", nullptr, manager));
    if (!frame) {
        eng::Log::emit("cards", std::string("large card layout missing or wrong: ") + kLayout);
        return nullptr;
    }
    frame->setTouchEnabled(false);
    frame->setAnchorPoint(eng::Point(0.5f, 0.5f));
    return frame;
}

bool kvBigCardFrame::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    auto is = [name](const char* member) { return LayoutBinding::sameName(name, member); };
    // A known name is claimed even when the node has another type; the member is then null, which
    // the later null checks allow for.
    if (is("IMG_CARD_IMAGE_CCIB"))
        picture_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GRA_CARD_FRAME_CCIB"))
        frame_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("SPR_CARD_RARE_CCIB"))
        rare_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("SPR_CARD_MAXRARE_CCIB"))
        maxRare_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("SPR_CARD_MTYPE_CCIB"))
        attribute_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("TXT_CARD_NAME_CCIB"))
        name_ = dynamic_cast<eng::BitmapLabel*>(node);
    else
        return false;
    return true;
}

void kvBigCardFrame::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(false);
}

// Ranks 3 and 4 share the rare frame, 5 and above get the top one, and 2 and below, including 0 or
// negative values, get the normal one.
const char* kvBigCardFrame::frameKeyForRank(int rank) {
    if (rank >= 5)
        return "SRARE_CARD_FRAME";
    if (rank >= 3)
        return "RARE_CARD_FRAME";
    return "NORMAL_CARD_FRAME";
}

void kvBigCardFrame::setDataIndex(int cardIndex) {
    const STATIC_CARDINFO info = GetCardInfoByIndex(cardIndex);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();

    // A picture, frame or mark that cannot be made leaves the one shown before.
    kvCardImage::exchange(picture_, kvCardImage::fromFile(info.bigImage), -1);
    kvCardImage::exchange(frame_, kvCardImage::fromFile(db->getConfigTable(frameKeyForRank(info.rank))), -1);
    if (name_)
        name_->setString(info.eName);
    if (attribute_) {
        // If the icon is not found the previous one stays, yet the sprite is still made visible
        // and scaled.
        if (eng::SpriteFrame* f = kvCardImage::frame(GetElementLargeIconName(info.attribute), kAtlas))
            attribute_->setDisplayFrame(f);
        attribute_->setVisible(true);
        attribute_->setScale(0.88f);
    }
    const char* marks = kvSmallCardFrame::kMarkAtlas;
    // Both marks come from the same table but from different rows and columns: the highest rank
    // reads "max", the current rank reads "image".
    kvCardImage::exchange(
        maxRare_,
        kvCardImage::fromFrame(db->getTableDataByTableNameAndIndex(kRareTable, info.maxRank, "max"), marks),
        1);
    kvCardImage::exchange(
        rare_,
        kvCardImage::fromFrame(db->getTableDataByTableNameAndIndex(kRareTable, info.rank, "image"), marks),
        1);
}
