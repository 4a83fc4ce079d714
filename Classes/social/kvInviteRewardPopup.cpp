/*
 * Fills a popup that lists invite rewards. While the layout is bound, the fixed texts and the
 * special rank rows are written at once from the local tables, and the nodes of the ordinary tiers
 * are stored in arrays. After loading, refreshInviteReward fills those tiers from the reward
 * manager's list. Layout names count from 1 and the arrays from 0, hence the k - 1 throughout.
 */
#include "social/kvInviteRewardPopup.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvScreenHelpers.h"
#include "world/kvRewardMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <cstdio>

namespace {

std::string label(const std::string& key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// The number k (1 to 8) of a family member's name, or 0.
int familyIndex(const char* name, const char* prefix, const char* suffix) {
    // Builds each candidate name and compares it: with prefix "IMG_REWARD" and suffix "_ICON_PIR",
    // k = 3 gives "IMG_REWARD3_ICON_PIR", so that name returns 3.
    for (int k = 1; k <= kvInviteRewardPopup::kRewards; ++k) {
        char member[64];
        std::snprintf(member, sizeof member, "%s%d%s", prefix, k, suffix);
        if (LayoutBinding::sameName(name, member))
            return k;
    }
    return 0;
}

// A template because both TextLabel and BitmapLabel targets are passed; a null target, such as the
// result of a failed cast, is skipped.
template <class T> void putText(T* target, const std::string& text) {
    if (target)
        target->setString(text);
}

} // namespace

bool kvInviteRewardPopup::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return kvCommonPopupLayer::onAssignMember(target, name, node);
    struct Single {
        const char* member;
        const char* key;
    };
    // Pairs a node's layout name with the key of the text it receives; these nodes are written
    // once and not stored.
    static const Single singles[] = {
        {"LAB_TITLE1_PKI", "LAB_NINVITE_REWARD_TITLE"},
        {"LAB_MESSAGE1_PIR", "LAB_NINVITE_REWARD_DESC"},
        {"LAB_TITLE2_PKI", "LAB_SINVITE_REWARD_TITLE"},
        {"LAB_MESSAGE2_PKI", "LAB_SINVITE_REWARD_DESC"},
    };
    for (const Single& s : singles)
        if (LayoutBinding::sameName(name, s.member)) {
            putText(dynamic_cast<eng::TextLabel*>(node), label(s.key));
            return true;
        }
    if (LayoutBinding::sameName(name, "LAB_CLOSE_BTN")) {
        putText(dynamic_cast<eng::BitmapLabel*>(node), label("LAB_CLOSE"));
        return true;
    }
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // k is declared in this condition and stays in scope for the whole else-if chain, where each
    // test assigns it anew. A 0 counts as false and passes the name on to the next family.
    if (int k = familyIndex(name, "GROUP_NORMAL", "")) {
        groups_[k - 1] = node;
    } else if ((k = familyIndex(name, "IMG_REWARD", "_ICON_PIR"))) {
        icons_[k - 1] = dynamic_cast<eng::Sprite*>(node);
    } else if ((k = familyIndex(name, "LAB_FRIENDNUM", "_PIR"))) {
        friends_[k - 1] = dynamic_cast<eng::TextLabel*>(node);
    } else if ((k = familyIndex(name, "LAB_FLUANUM", "_PIR"))) {
        amounts_[k - 1] = dynamic_cast<eng::BitmapLabel*>(node);
    } else if ((k = familyIndex(name, "LAB_RUNE", "_PIR"))) {
        runes_[k - 1] = dynamic_cast<eng::BitmapLabel*>(node);
    } else if ((k = familyIndex(name, "LAB_RANKNUM", "_PIR"))) {
        ranks_[k - 1] = dynamic_cast<eng::TextLabel*>(node);
        // Node k shows table row k, so "LAB_RANKNUM2_PIR" gets the level of row 2.
        putText(ranks_[k - 1], label("LAB_RANK_E") +
                                   db->getTableDataByTableNameAndIndex("Special_invite_reward", k, "level"));
    } else if ((k = familyIndex(name, "LAB_SLUANUM", "_PIR"))) {
        specialVoz_[k - 1] = dynamic_cast<eng::BitmapLabel*>(node);
        putText(specialVoz_[k - 1], label("LAB_NUMBERUNIT") + db->getTableDataByTableNameAndIndex(
                                                                  "Special_invite_reward", k, "voz"));
    } else {
        return kvCommonPopupLayer::onAssignMember(target, name, node);
    }
    return true;
}

void kvInviteRewardPopup::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    // The base registers the swallowing handler at the smallest priority plus two.
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    // Comes after binding, because it writes to the nodes that onAssignMember stored.
    refreshInviteReward();
}

void kvInviteRewardPopup::refreshInviteReward() {
    const std::vector<EVENT_REWARD> rewards = kvRewardMgr::Instance()->getEventReward();
    for (int k = 1; k <= kRewards; ++k) {
        const int i = k - 1;
        // With five rewards, k = 6, 7 and 8 end here and hide their groups. Rewards beyond the
        // eighth are not shown.
        if (k > static_cast<int>(rewards.size())) {
            if (groups_[i])
                groups_[i]->setVisible(false);
            continue;
        }
        const EVENT_REWARD& r = rewards[static_cast<std::size_t>(i)];
        if (groups_[i])
            groups_[i]->setVisible(true);
        if (icons_[i]) {
            // A name that fails this test leaves the icon's present picture in place; the scale is
            // set either way.
            if (isPlainImageName(r.image))
                _ExchangeSprite(icons_[i], r.image, false);
            icons_[i]->setScale(0.7f);
        }
        putText(friends_[i],
                std::to_string(r.person) + label("LAB_PERSON_KIND") + " " + label("LAB_INVITE_SKK"));
        // Type 6 shows the rune label and hides the amount label, and other types do the reverse.
        // Both are set on each refresh, so a tier may change its type between calls.
        const bool rune = r.type == 6;
        if (amounts_[i])
            amounts_[i]->setVisible(!rune);
        if (runes_[i])
            runes_[i]->setVisible(rune);
        if (rune)
            putText(runes_[i], label(r.value.substr(0, r.value.find('.'))));
        else
            putText(amounts_[i], label("LAB_NUMBERUNIT") + r.value);
    }
}
