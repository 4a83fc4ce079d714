#include "cards/kvCardBookMgr.h"

kvCardBookMgr* kvCardBookMgr::Instance() {
    static kvCardBookMgr instance;
    return &instance;
}

void kvCardBookMgr::init() {
    m_cards.clear();
    m_ready = true;
}
