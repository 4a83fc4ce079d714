#include "units/kvBattleCardMgr.h"

namespace {
kvBattleCardMgr* g_mgr = nullptr;
bool attributeInRange(int a) {
    return a >= 1 && a <= 5;
}
} // namespace

kvBattleCardMgr* kvBattleCardMgr::sharedInstance() {
    if (!g_mgr)
        g_mgr = new kvBattleCardMgr();
    return g_mgr;
}

void kvBattleCardMgr::EnableCreateInstance() {
    DeleteInstance();
}

void kvBattleCardMgr::DeleteInstance() {
    delete g_mgr;
    g_mgr = nullptr;
}

void kvBattleCardMgr::addNumber(int attribute, float scoreFactor) {
    if (attributeInRange(attribute))
        numbers_[static_cast<std::size_t>(attribute)] += scoreFactor;
}

void kvBattleCardMgr::ChainMoveEffect(int, eng::Node*, bool) {}

void kvBattleCardMgr::ShowChainCount(int attribute, int chain) {
    if (attributeInRange(attribute))
        chains_[static_cast<std::size_t>(attribute)] = chain;
}

bool kvBattleCardMgr::Touch(eng::Touch*, bool) {
    return false;
}

float kvBattleCardMgr::number(int attribute) const {
    return attributeInRange(attribute) ? numbers_[static_cast<std::size_t>(attribute)] : 0.0f;
}

int kvBattleCardMgr::shownChain(int attribute) const {
    return attributeInRange(attribute) ? chains_[static_cast<std::size_t>(attribute)] : 0;
}
