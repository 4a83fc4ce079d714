#pragma once

#include "data/STATIC_CARDINFO.h"

#include <string>

// Reads card kinds from the game database; nothing is cached.
class kvStaticCardDB {
public:
    static kvStaticCardDB* Instance();
    // True when the card's rows and every skill row it names were found.
    bool getCardInfo(int dataIndex, STATIC_CARDINFO& info);

private:
    kvStaticCardDB() = default;
};

STATIC_CARDINFO GetCardInfoByIndex(int dataIndex);
// "NO_SELECT_CARD.png" for 0, else the card's icon file.
std::string GetIconNameByIndex(int dataIndex);
// The same for an owned card; a handle not owned reads as data index 0.
STATIC_CARDINFO GetCardInfoByHandle(int handle);
std::string GetIconNameByHandle(int handle);
std::string GetElementLargeIconName(int attribute);
std::string GetElementSmallIconName(int attribute);
