#include "shop/kvIapMgr.h"

#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/sched/Scheduler.h"
#include "framework/TextUtil.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/AgeVerification.h"
#include "platform/tessel/Payment.h"

#include <cstdlib>
#include <limits>

namespace {

// The server sends every value as text; integers are read like atoi, without its overflow.
int integerText(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The text under a key, or false when the key is missing, null or not a string.
bool textOf(const Json::Value& element, const char* key, std::string& out) {
    const Json::Value* v = element.find(key, key + std::char_traits<char>::length(key));
    if (!v || !v->isString())
        return false;
    out = v->asString();
    return true;
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvIapMgr* kvIapMgr::Instance() {
    // Lives for the whole process.
    static kvIapMgr* instance = new kvIapMgr();
    return instance;
}

kvIapMgr::kvIapMgr() : m_resultTarget(this), m_resultSelector(eng_schedule_selector(kvIapMgr::onBuyResult)) {}

kvIapMgr::~kvIapMgr() = default;

bool kvIapMgr::LoadStoreItem(const Json::Value& list) {
    ResetStore();
    if (!list.isArray()) {
        eng::Log::emit("iap", "IAP JSON data errpr");
        return false;
    }
    for (const Json::Value& element : list) {
        if (!parseIapItem(element)) {
            eng::Log::emit("iap", "IAP JSON data errpr");
            return false;
        }
    }
    return true;
}

bool kvIapMgr::parseIapItem(const Json::Value& element) {
    if (!element.isObject())
        return false;
    auto item = std::make_unique<IAP_ITEM>();
    std::string text;
    if (!textOf(element, "idx", text))
        return false;
    item->idx = integerText(text);
    if (!textOf(element, "name", item->name))
        return false;
    if (!textOf(element, "voz", text))
        return false;
    item->voz = integerText(text);
    item->bonus_voz = textOf(element, "bonus_voz", text) ? integerText(text) : 0;
    std::string value;
    if (!textOf(element, "aos_value", value))
        return false;
    item->price_text = label("LAB_CASH_VALUE") + label("LAB_CASH_UNIT_KR") + ConvertMoneyFormat(value);
    item->price = static_cast<float>(std::strtod(value.c_str(), nullptr));
    if (!textOf(element, "aos_code", item->aos_code) || !textOf(element, "aos_zelt_id", item->aos_zelt_id))
        return false;
    if (!textOf(element, "product_type", text))
        return false;
    item->product_type = integerText(text);
    if (!textOf(element, "service_type", text))
        return false;
    item->service_type = integerText(text);
    const int idx = item->idx;
    m_items[idx] = std::move(item);
    return true;
}

bool kvIapMgr::ResetStore() {
    m_items.clear();
    return true;
}

const kvIapMgr::IAP_ITEM* kvIapMgr::getItem(int idx) const {
    auto it = m_items.find(idx);
    return it == m_items.end() ? nullptr : it->second.get();
}

int kvIapMgr::getItemFromCode(const std::string& code) const {
    for (const auto& [idx, item] : m_items)
        if (item->aos_code == code)
            return idx;
    return -1;
}

void kvIapMgr::setResultTarget(eng::Ref* target, eng::SEL_SCHEDULE selector) {
    m_resultTarget = target;
    m_resultSelector = selector;
}

void kvIapMgr::AddReceipt(int item, const std::string& code, const std::string& billData,
                          const std::string& billInfo) {
    m_receipts.push_back(RECEIPT{item, code, billData, billInfo});
}

void kvIapMgr::ProcessReceipt() {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    while (!m_receipts.empty()) {
        const RECEIPT& receipt = m_receipts.front();
        USER_INFO info;
        kvUserStatus::Instance()->getUserInfo(info);
        bool accepted = false;
        try {
            accepted = sender->SendSendReceipt_AOS(info.accountId, receipt.billInfo, receipt.billData,
                                                   receipt.code) ||
                       sender->getLastResultCode() == 5;
        } catch (kvException) {
            accepted = false;
        }
        if (!accepted) {
            m_purchaseResult = RESULT_FAILURE;
            CallBuyResult();
            return;
        }
        // A code the catalogue does not know was still handed to the server, but credits nothing here.
        if (const IAP_ITEM* item = getItem(receipt.item); item && receipt.item >= 0)
            kvUserStatus::Instance()->AddVoz(item->voz + item->bonus_voz);
        m_purchaseResult = RESULT_SUCCESS;
        CallBuyResult();
        m_receipts.pop_front();
    }
}

void kvIapMgr::CallBuyResult() const {
    hideProgress();
    if (!m_resultTarget || !m_resultSelector)
        return;
    eng::Director::instance()->getScheduler()->schedule(m_resultSelector, m_resultTarget, 0, 0, 0.1f, false);
}

void kvIapMgr::onBuyResult(float) {
    if (m_purchaseResult == RESULT_SUCCESS)
        s_ShowPopup(label("LAB_CS_BUY_DESC").c_str(), label("LAB_CS_BUY_TITLE").c_str(), nullptr, nullptr,
                    nullptr);
    else if (m_purchaseResult == RESULT_FAILURE)
        s_ShowPopup(label("LAB_PURCHARGE_FAILINFO_DESC").c_str(),
                    label("LAB_PURCHARGE_FAILINFO_TITLE").c_str(), nullptr, nullptr, nullptr);
}

void kvIapMgr::showConnecting() const {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
}

void kvIapMgr::paymentVerifyAge() {
    showConnecting();
    tessel::Payment::getInstance()->verifyAge(
        [this](const tessel::AgeVerification& age) { onVerifyAge(age); },
        [this](int code, const std::string&) {
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvIapMgr::paymentVerifyAge), nullptr);
        });
}

void kvIapMgr::onVerifyAge(const tessel::AgeVerification& age) {
    hideProgress();
    if (static_cast<int>(age.group()) == 0) {
        // The player registers the age first and buys again afterwards.
        m_pendingItem = 0;
        showNonageCheck();
        return;
    }
    paymentQueryOrder();
}

void kvIapMgr::paymentQueryOrder() {
    const IAP_ITEM* item = getItem(m_pendingItem);
    if (!item)
        return;
    showConnecting();
    auto keep = [this](const tessel::Order& order) {
        m_currentOrder = order;
        hideProgress();
    };
    tessel::Payment::getInstance()->queryOrder(
        item->aos_code, keep, keep, [this](int code, const std::string&) {
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvIapMgr::paymentQueryOrder), nullptr);
        });
}

void kvIapMgr::showNonageCheck() {
    kvPopUpMgr::instance()->showPopUp(POPUP_NONAGE_CHECK);
}

void kvIapMgr::showNonageInput() {
    kvPopUpMgr::instance()->showPopUp(POPUP_NONAGE_INPUT);
}
