/*
 * Maps a sub-area to its postcard picture, shows that picture in a sprite, shares it and requests
 * the reward; the sprite and the share sheet both take the file name from postcardImageName, so
 * they can't differ.
 */
#include "social/PostcardImage.h"

#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/kvScreenHelpers.h"
#include "platform/kvJavaBridge.h"

#include "eng/storage/Settings.h"

#include <cstdio>

int postcardNumber(int subArea) {
    // Integer division puts ten sub-areas on one picture: 30 to 39 all give 3, which
    // postcardImageName turns into post003.png.
    return subArea / 10;
}

std::string postcardImageName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "post%03d.png", number);
    return name;
}

void loadPostcard(eng::Sprite*& sprite, int number) {
    if (sprite)
        _ExchangeSprite(sprite, postcardImageName(number), false);
}

void sharePostcard(int number) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string message = db->getUILabelTable("LAB_SHARE_POSTCARD");
    const std::string link = db->getUILabelTable("LAB_SHARE_URL");
    const std::string image = postcardImageName(number);
    showShare(message.c_str(), link.c_str(), image.c_str());
}

void claimPostcardReward(int subArea) {
    const std::string own = eng::Settings::getInstance()->getStringForKey("UniqueID", "0");
    // A kvException ends here, so the caller can't tell a failed claim from a sent one; other
    // exception types pass through.
    try {
        kvNetworkSender::Instance()->SendPostCardReward(own, subArea);
    } catch (kvException) {
        // The claim's outcome is not shown.
    }
}
