/*
 * Builds small card frames and fills them for a card. The layout reader hands named nodes to a
 * frame, onNodeLoaded notes their starting state, and setDataIndex and setCardState then fill
 * them. Image names come from the card record or the cached readings, become sprites, and replace
 * puts each one where the old node stood. Readings last until the database generation changes,
 * while image and atlas lookups last only as long as the outermost LookupScope. Both caches are
 * shared between frames and have no locking, so frames belong on one thread.
 */
#include "cards/kvSmallCardFrame.h"

#include "cards/kvCardImage.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/TextureCache.h"
#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/addLayerFromCCBIReader.h"

#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <map>
#include <tuple>
#include <unordered_map>

namespace {

constexpr int kRareTable = 13;

// What the frames read from the game database, kept for as long as that database is open: the
// same few configuration values, table cells and icon names over and over.
struct Readings {
    unsigned long generation = 0;
    std::map<std::string, std::string> config;
    std::map<std::tuple<int, int, std::string>, std::string> cells;
    std::unordered_map<int, std::string> elementIcons;
};

// Entries kept at most per kind of reading; indexes come from data.
constexpr size_t kMaxReadings = 1024;

// The generation is compared on each access, so a change empties all three maps before an old
// value can be served. References taken from the maps earlier are dead after that.
Readings& readings() {
    static Readings r;
    const unsigned long generation = kvSqlite3Mgr::sharedInstance()->generation();
    if (r.generation != generation) {
        r = Readings();
        r.generation = generation;
    }
    return r;
}

template <typename Map, typename Key, typename Read>
const typename Map::mapped_type& kept(Map& map, const Key& key, Read read) {
    // Whatever read returns is stored, an empty string included, so the same key is not read twice
    // while its entry lives. The reference returned survives later insertions but not a clear or a
    // generation change; copy it if it must outlast further lookups.
    auto it = map.find(key);
    if (it == map.end()) {
        // A full map is emptied as a whole: with 1024 entries held, one more distinct key leaves a
        // map of size 1. Clearing before emplace keeps the new entry.
        if (map.size() >= kMaxReadings)
            map.clear();
        it = map.emplace(key, read()).first;
    }
    return it->second;
}

// The lookups of the innermost open LookupScope; null when none is open.
struct Lookups {
    // Image files by name, missing ones as null: the frames of one rebuild show a handful of
    // images many times over.
    std::unordered_map<std::string, eng::Texture2D*> textures;
    bool atlasLoaded = false;
};
Lookups* g_lookups = nullptr;

const std::string& configValue(const std::string& key) {
    return kept(readings().config, key, [&] { return kvSqlite3Mgr::sharedInstance()->getConfigTable(key); });
}

const std::string& tableCell(int table, int index, const std::string& column) {
    return kept(readings().cells, std::make_tuple(table, index, column),
                [&] { return kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(table, index, column); });
}

const std::string& elementIcon(int attribute) {
    return kept(readings().elementIcons, attribute, [&] { return GetElementLargeIconName(attribute); });
}

void loadMarkAtlas() {
    // Without an open scope nothing remembers the load, so the atlas is asked for again with each
    // mark.
    if (g_lookups && g_lookups->atlasLoaded)
        return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kvSmallCardFrame::kMarkAtlas);
    if (g_lookups)
        g_lookups->atlasLoaded = true;
}

// Names from downloaded data are used only when they stay inside the resource folders.
eng::Sprite* spriteFromFile(const std::string& name) {
    if (!g_lookups || !kvCardImage::isPlainName(name))
        return kvCardImage::fromFile(name);
    auto it = g_lookups->textures.find(name);
    if (it == g_lookups->textures.end())
        it = g_lookups->textures.emplace(name, eng::TextureCache::getInstance()->addImage(name)).first;
    // A null texture is a remembered miss: its entry exists, so the file is not tried again in
    // this scope and the caller gets null.
    return it->second ? eng::Sprite::createWithTexture(it->second) : nullptr;
}

eng::Sprite* spriteFromFrame(const std::string& name) {
    if (!kvCardImage::isPlainName(name))
        return nullptr;
    loadMarkAtlas(); // once per rebuild inside a lookup scope
    return kvCardImage::fromFrame(name, nullptr);
}

std::string label(const char* key) {
    return key ? kvSqlite3Mgr::sharedInstance()->getUILabelTable(key) : std::string();
}

} // namespace

kvSmallCardFrame* kvSmallCardFrame::create() {
    auto* f = new kvSmallCardFrame();
    if (!f->init()) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

// A nested scope finds g_lookups set, records false and leaves creation and deletion to the outer
// one. Scopes must therefore end in reverse order of opening, as local variables do.
kvSmallCardFrame::LookupScope::LookupScope() : outermost_(g_lookups == nullptr) {
    if (outermost_)
        g_lookups = new Lookups();
}

kvSmallCardFrame::LookupScope::~LookupScope() {
    if (outermost_) {
        delete g_lookups;
        g_lookups = nullptr;
    }
}

kvSmallCardFrame* kvSmallCardFrame::getCardFrame() {
    eng::AnimationManager* manager = nullptr;
    eng::Node* node = kvLayoutLoading::readLayout(kLayout, "", nullptr, manager);
    auto* frame = dynamic_cast<kvSmallCardFrame*>(node);
    if (!frame) {
        eng::Log::emit("cards", std::string("small card layout missing or wrong: ") + kLayout);
        return nullptr;
    }
    frame->setTouchEnabled(false);
    frame->setAnchorPoint(eng::Point(0.5f, 0.5f));
    return frame;
}

// A known name is reported as taken even if its node has the wrong type; the member is then null,
// and code that uses it has to allow for that.
bool kvSmallCardFrame::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    auto is = [name](const char* member) { return LayoutBinding::sameName(name, member); };
    if (is("IMG_CARD_IMAGE_CCIS"))
        cardImage_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GRA_CARD_FRAME_CCIS"))
        frame_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("SPR_CARD_RARE_CCIS"))
        rare_ = node;
    else if (is("SPR_CARD_MAXRARE_CCIS"))
        maxRare_ = node;
    else if (is("SPR_CARD_MTYPE_CCIS"))
        attribute_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("TXT_CARD_NAME_CCIS"))
        name_ = dynamic_cast<eng::BitmapLabel*>(node);
    else if (is("GRA_LOCK"))
        lock_ = node;
    else if (is("GROUP_STATE"))
        stateGroup_ = node;
    else if (is("GROUP_LAST_STATE"))
        lastStateGroup_ = node;
    else if (is("TXT_CARD_STATE1_CCIS"))
        state_[0] = dynamic_cast<eng::TextLabel*>(node);
    else if (is("TXT_CARD_STATE2_CCIS"))
        state_[1] = dynamic_cast<eng::TextLabel*>(node);
    else if (is("TXT_CARD_STATE3_CCIS"))
        state_[2] = dynamic_cast<eng::TextLabel*>(node);
    else if (is("TXT_CARD_STATE4_CCIS"))
        state_[3] = dynamic_cast<eng::TextLabel*>(node);
    else
        return false;
    return true;
}

// The layout's own texts and visibility become the baseline for resetForReuse, so this must run
// after the members are assigned and before a card or state is set.
void kvSmallCardFrame::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // The picture is hidden until a card is shown.
    OptionalNode::setShown(cardImage_, false);
    for (int i = 0; i < 4; ++i)
        loadedState_[i] = state_[i] ? state_[i]->getString() : std::string();
    // This order fixes the indexes of loadedShown_ and must match the array in resetForReuse.
    const eng::Node* kept[3] = {lock_, stateGroup_, lastStateGroup_};
    for (int i = 0; i < 3; ++i)
        loadedShown_[i] = kept[i] && kept[i]->isVisible();
}

// Clearing the card also puts the normal frame back; the state parts are then restored from what
// onNodeLoaded stored.
void kvSmallCardFrame::resetForReuse() {
    setDataIndex(0);
    for (int i = 0; i < 4; ++i)
        OptionalNode::setLabel(state_[i], loadedState_[i]);
    eng::Node* kept[3] = {lock_, stateGroup_, lastStateGroup_};
    for (int i = 0; i < 3; ++i)
        OptionalNode::setShown(kept[i], loadedShown_[i]);
    setVisible(true);
}

eng::TextLabel* kvSmallCardFrame::getStateLabel(int n) const {
    return n >= 1 && n <= 4 ? state_[n - 1] : nullptr;
}

// When there is no new sprite, the old node is hidden but stays in the tree. Callers then keep
// their pointer to it, so the next card still has a place to fill. Only the position is carried
// over, which is why callers set the anchor themselves.
eng::Sprite* kvSmallCardFrame::replace(eng::Node* old, eng::Sprite* fresh, int z) {
    if (!old)
        return fresh; // nothing to stand in for; the layout lacks the member
    if (!fresh) {
        old->setVisible(false);
        return nullptr;
    }
    eng::Node* parent = old->getParent();
    // Parent and position are read before the removal, since removing the old node can destroy it.
    fresh->setPosition(old->getPosition());
    if (parent) {
        old->removeFromParentAndCleanup(true);
        parent->addChild(fresh, z);
    }
    return fresh;
}

void kvSmallCardFrame::showFrame(const std::string& configKey) {
    const std::string file = configValue(configKey);
    eng::Sprite* fresh = spriteFromFile(file);
    if (fresh)
        fresh->setAnchorPoint(eng::Point(0, 0));
    if (eng::Sprite* placed = replace(frame_, fresh, -1))
        frame_ = placed;
    shownFrame_ = fresh ? file : std::string();
}

void kvSmallCardFrame::setDataIndex(int dataIndex) {
    if (dataIndex == 0) {
        OptionalNode::setShown(cardImage_, false);
        shownPicture_.clear();
        showFrame("NORMAL_CARD_FRAME");
        OptionalNode::setShown(attribute_, false);
        OptionalNode::setShown(rare_, false);
        OptionalNode::setShown(maxRare_, false);
        if (name_)
            name_->setString("");
        return;
    }
    // Good while no other kind is looked up; the frame reads only this one.
    const STATIC_CARDINFO& info = kvStaticCardDB::Instance()->cardInfo(dataIndex);

    // The picture goes in before the frame; both use z -1, so the frame is the one added later.
    eng::Sprite* picture = spriteFromFile(info.smallImage);
    if (eng::Sprite* placed = replace(cardImage_, picture, -1))
        cardImage_ = placed;
    shownPicture_ = picture ? info.smallImage : std::string();

    // Rank 5 and up takes SRARE_CARD_FRAME, 3 and 4 take RARE_CARD_FRAME, 2 and below
    // NORMAL_CARD_FRAME.
    showFrame(info.rank > 4 ? "SRARE_CARD_FRAME" : info.rank >= 3 ? "RARE_CARD_FRAME" : "NORMAL_CARD_FRAME");

    if (attribute_) {
        const std::string icon = elementIcon(info.attribute);
        // The probe is not added to the tree; it only lends its texture and rectangle. The
        // attribute node itself stays, so its visibility is set both ways: an earlier card without
        // an icon, or a cleared frame, may have hidden it.
        eng::Sprite* probe = spriteFromFile(icon);
        if (probe) {
            attribute_->setTexture(probe->getTexture());
            attribute_->setTextureRect(probe->getTextureRect());
            attribute_->setScale(0.88f);
        }
        attribute_->setVisible(probe != nullptr);
    }

    // Both marks come from the same table: maxRank selects the row for column max, rank the row
    // for column image. They go in at z 1, above the picture and frame at -1.
    eng::Sprite* maxMark = spriteFromFrame(tableCell(kRareTable, info.maxRank, "max"));
    if (maxMark)
        maxMark->setAnchorPoint(eng::Point(0, 0.5f));
    if (eng::Sprite* placed = replace(maxRare_, maxMark, 1))
        maxRare_ = placed;

    eng::Sprite* mark = spriteFromFrame(tableCell(kRareTable, info.rank, "image"));
    if (mark)
        mark->setAnchorPoint(eng::Point(0, 0.5f));
    if (eng::Sprite* placed = replace(rare_, mark, 1))
        rare_ = placed;

    if (name_)
        name_->setString(info.eName);
}

void kvSmallCardFrame::setCardState(bool showState, int state, bool noMaterial, int lowerText, bool lock) {
    OptionalNode::setLabel(state_[1], noMaterial ? label("LAB_NO_MATERIAL") : std::string());

    struct Lower {
        const char* third;
        const char* fourth;
        bool shown;
    };
    // The index is the LABEL_MAX_LEVEL value, so the rows must keep the enum's order. For
    // LABEL_EVOL_MATERIAL_LESS, which is 2, text 3 is cleared, text 4 gets LAB_EVOL_MATE_LESS and
    // the last state group is shown. A new value needs a row here and a higher bound in the test
    // below.
    static const Lower lower[] = {
        {nullptr, nullptr, false},
        {"LAB_STATE_EVOL", nullptr, true},
        {nullptr, "LAB_EVOL_MATE_LESS", true},
        {"LAB_EVOL_MONEY_LESS", nullptr, true},
        {nullptr, "LAB_EVOL_LEVEL_LESS", true},
        {"LAB_STATE_CONS", nullptr, true},
        {"LAB_STATE_SKILLCONS", nullptr, true},
        {nullptr, "LAB_STATE_COST", true},
        {nullptr, "LAB_NO_SELL", true},
    };
    if (lowerText >= 0 && lowerText <= LABEL_NO_SELL) {
        const Lower& row = lower[lowerText];
        OptionalNode::setLabel(state_[2], label(row.third));
        OptionalNode::setLabel(state_[3], label(row.fourth));
        OptionalNode::setShown(lastStateGroup_, row.shown);
    }

    // Indexed by CARD_STATE in the same way: 3 gives LAB_STATE_CONB, and 0 clears the text.
    static const char* const first[] = {nullptr,          "LAB_STATE_USE",      "LAB_STATE_EVOLB",
                                        "LAB_STATE_CONB", "LAB_STATE_MATERIAL", "LAB_STATE_SELL",
                                        "LAB_STATE_LIKE"};
    if (state >= 0 && state <= CARD_STATE_LIKE)
        OptionalNode::setLabel(state_[0], label(first[state]));

    OptionalNode::setShown(lock_, lock);
    OptionalNode::setShown(stateGroup_, showState);
}
