#pragma once

#include "data/STATIC_CARDINFO.h"

#include <string>
#include <unordered_map>

// Reads card kinds from the game database. Each kind is read once per database opened: a card list
// shows the same kinds over and over, and the database does not change while it is open.
class kvStaticCardDB {
public:
    static kvStaticCardDB* Instance();
    // True when the card's rows and every skill row it names were found.
    bool getCardInfo(int dataIndex, STATIC_CARDINFO& info);
    // The same record without a copy; good until the next lookup, which may drop what is kept.
    const STATIC_CARDINFO& cardInfo(int dataIndex);

private:
    struct Kept {
        STATIC_CARDINFO info;
        bool found = false;
    };
    // Kinds kept at most; numbers from answers are not trusted to stay few.
    static constexpr size_t kMaxKept = 4096;

    kvStaticCardDB() = default;
    static bool readCardInfo(int dataIndex, STATIC_CARDINFO& info);
    Kept& find(int dataIndex);

    std::unordered_map<int, Kept> m_kept;
    unsigned long m_generation = 0;
};

STATIC_CARDINFO GetCardInfoByIndex(int dataIndex);
// "NO_SELECT_CARD.png" for 0, else the card's icon file.
std::string GetIconNameByIndex(int dataIndex);
// The same for an owned card; a handle not owned reads as data index 0.
STATIC_CARDINFO GetCardInfoByHandle(int handle);
std::string GetIconNameByHandle(int handle);
std::string GetElementLargeIconName(int attribute);
std::string GetElementSmallIconName(int attribute);
