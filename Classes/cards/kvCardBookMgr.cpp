#include "cards/kvCardBookMgr.h"

#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"

kvCardBookMgr* kvCardBookMgr::Instance() {
    static kvCardBookMgr instance;
    return &instance;
}

void kvCardBookMgr::init() {
    m_cards.clear();
    m_ready = true;
}

bool kvCardBookMgr::updateFromNetwork() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    if (!kvNetworkSender::Instance()->SendRequestOwnedCardList(info.accountId))
        return false;
    const Json::Value& data = kvNetworkMgr::Instance()->getResponseData();
    if (data.isArray())
        for (const Json::Value& index : data)
            m_cards.insert(kvJsonText::toInt(index));
    return true;
}
