/*
 * Takes a purchase from the server's catalogue to the player's balance. A purchase is one road of
 * steps: age check, order, a caution if asked for, submit, then a wait for the receipt; m_step
 * tells a late answer whether its road still runs. Receipts go through a queue that is saved to a
 * file, so they outlive the process, and the answer to each decides what is credited. Results
 * reach the buying screen through the scheduler, a moment after they are known.
 */
#include "shop/kvIapMgr.h"

#include "data/GameFiles.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/sched/Scheduler.h"
#include "eng/storage/Settings.h"
#include "framework/TextUtil.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDateTime.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/AgeVerification.h"
#include "platform/tessel/Payment.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <sstream>
#include <typeinfo>

namespace {

// The server sends every value as text; integers are read like atoi, without its overflow.
int integerText(const std::string& text) {
    // Text without a leading number gives 0 and trailing text is ignored: "12a" reads as 12.
    // "3000000000" is clamped to 2147483647, and strtoll stops at its own limits for longer
    // numbers, so those end in the clamps too.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The text under a key, or false when the key is missing, null or not a string.
bool textOf(const Json::Value& element, const char* key, std::string& out) {
    // find() takes the key as a begin and an end pointer. On false, out keeps its old text, so a
    // caller that reuses one buffer must test the result.
    const Json::Value* v = element.find(key, key + std::char_traits<char>::length(key));
    if (!v || !v->isString())
        return false;
    out = v->asString();
    return true;
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// The lists hold each code followed by ","; a code counts only as a whole entry.
bool codeListed(const std::string& list, const std::string& code) {
    // For the list "a1,a10," and the code "a10", the entry "a1" fails, begin moves to 3 and the
    // entry from 3 to 6 matches. After the last comma begin equals the size, which gives an empty
    // entry and ends the loop. An empty code matches nothing.
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t end = list.find(',', begin);
        if (end == std::string::npos)
            end = list.size();
        if (end > begin && list.compare(begin, end - begin, code) == 0 && end - begin == code.size())
            return true;
        begin = end + 1;
    }
    return false;
}

// Local time zone, 19 characters for a four-digit year, such as "2020-01-15 08:30:00", so the
// buffer has room to spare.
std::string localText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The queue file: a header line, then one line per receipt of five hex-encoded fields.
constexpr const char* kQueueHeader = "orv-receipts 1";

std::string hex(const std::string& text);

// One receipt as a line of the queue file.
std::string queueLine(const kvIapMgr::RECEIPT& r) {
    // The order must stay the one loadQueue() reads. Hex keeps spaces and line breaks inside a
    // value from splitting the line: account "7", code "ab", empty data and info "x" give "37 6162
    // 78", with two spaces around the empty field. The catalogue index is not written.
    return hex(r.accountId) + " " + hex(r.code) + " " + hex(r.billData) + " " + hex(r.billInfo) + "\n";
}

std::string hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    // unsigned char keeps bytes above 127 from becoming negative indexes: 0xE3 gives digits 14 and
    // 3, written as "e3".
    for (unsigned char c : text) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// The four fields of a queue line, one space after each of the first three. An empty text is
// written as an empty field, so runs of spaces must not be merged.
bool splitFields(const std::string& line, std::string (&f)[4]) {
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // On "37 6162  78" the third search finds a space right at start, so the third field is
        // empty and "78" is left for the last.
        const std::size_t end = line.find(' ', start);
        if (end == std::string::npos)
            return false;
        f[i] = line.substr(start, end - start);
        start = end + 1;
    }
    f[3] = line.substr(start); // a further space fails the hex reading
    return true;
}

bool unhex(const std::string& text, std::string& out) {
    // Accepts just what hex() writes: "4a" gives one byte, "4A" is refused and an empty text is a
    // valid empty value. After a bad digit out holds the bytes read so far, so it must not be used
    // on false.
    if (text.size() % 2 != 0)
        return false;
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = value(text[i]);
        const int lo = value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Returned by reference so that Instance() and DeleteInstance() can set it. onRefDestroyed() reads
// it directly, since Instance() would create a manager merely to hear of a destroyed object.
kvIapMgr*& slot() {
    static kvIapMgr* instance = nullptr;
    return instance;
}

// handOver() sets due times from this clock and deliverDue() compares them with it, so both must
// keep using the same one.
std::int64_t schedulerNow() {
    return eng::Director::instance()->getScheduler()->scaledNanos();
}

constexpr std::int64_t kHandOverNanos = 100'000'000; // 0.1 s

} // namespace

kvIapMgr* kvIapMgr::Instance() {
    // Lives for the whole process (tests may drop it to play a restart).
    if (!slot()) {
        slot() = new kvIapMgr();
        slot()->loadQueue();
    }
    return slot();
}

void kvIapMgr::DeleteInstance() {
    // The slot is cleared before the release, so code that runs during the destruction cannot
    // reach the dying manager through it.
    kvIapMgr* old = slot();
    slot() = nullptr;
    if (old)
        old->release();
}

// Until a caller names a target, results go to the manager's own popup handler. The hook reports
// destroyed objects, so that pointers to a result target or the caution popup are dropped in time.
kvIapMgr::kvIapMgr() : m_resultTarget(this), m_resultSelector(eng_schedule_selector(kvIapMgr::onBuyResult)) {
    eng::Ref::addDestroyHook(&kvIapMgr::onRefDestroyed);
}

kvIapMgr::~kvIapMgr() {
    eng::Ref::removeDestroyHook(&kvIapMgr::onRefDestroyed);
    eng::Director::instance()->getScheduler()->unscheduleAllForTarget(this);
}

std::string kvIapMgr::queueFilePath() {
    return GameFiles::cachePath() + "purchase_queue.dat";
}

std::string kvIapMgr::refusedFilePath() {
    return GameFiles::cachePath() + "purchase_refused.dat";
}

// ref is being destroyed, so it is compared by address and not used as an object.
void kvIapMgr::onRefDestroyed(eng::Ref* ref) {
    kvIapMgr* self = slot();
    if (!self || ref == self)
        return;
    // The buying screen has gone, but its road goes on: the result will now show in the manager's
    // own popup.
    if (self->m_resultTarget == ref) {
        self->m_resultTarget = self;
        self->m_resultSelector = eng_schedule_selector(kvIapMgr::onBuyResult);
    }
    auto& d = self->m_deliveries;
    // A result already handed over to this target is dropped, not redirected. This can run in the
    // middle of deliverDue(), which works on a copy and looks at the list afresh each round.
    d.erase(std::remove_if(d.begin(), d.end(), [ref](const Delivery& x) { return x.target == ref; }),
            d.end());
    if (d.empty())
        eng::Director::instance()->getScheduler()->unschedule(eng_schedule_selector(kvIapMgr::deliverDue),
                                                              self);
    // The caution popup closed without its confirm: the road ends without a result.
    if (self->m_cautionPopup == ref) {
        self->m_cautionPopup = nullptr;
        if (self->m_step == Step::Caution)
            self->cancelRoad();
    }
}

bool kvIapMgr::LoadStoreItem(const Json::Value& list) {
    // The old items go first, so a list with a bad third element leaves the first two in the
    // store. Pointers obtained from getItem() end here.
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
    // The item joins m_items only after its last key is read, so a bad element leaves no
    // half-filled entry.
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
    // The one optional key: missing, null or not a string, it counts as 0.
    item->bonus_voz = textOf(element, "bonus_voz", text) ? integerText(text) : 0;
    std::string value;
    if (!textOf(element, "aos_value", value))
        return false;
    try {
        item->price_text = label("LAB_CASH_VALUE") + label("LAB_CASH_UNIT_KR") + ConvertMoneyFormat(value);
    } catch (const std::bad_cast&) {
        return false; // a price that is no number makes the element bad
    }
    item->price = static_cast<float>(std::strtod(value.c_str(), nullptr));
    if (!textOf(element, "aos_code", item->aos_code) || !textOf(element, "aos_zelt_id", item->aos_zelt_id))
        return false;
    if (!textOf(element, "product_type", text))
        return false;
    item->product_type = integerText(text);
    if (!textOf(element, "service_type", text))
        return false;
    item->service_type = integerText(text);
    // If two elements share an idx, the later one replaces the earlier.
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
    // The first match in the container's order wins. processQueue() passes the -1 for "none"
    // straight to getItem(), which relies on no item having that idx.
    for (const auto& [idx, item] : m_items)
        if (item->aos_code == code)
            return idx;
    return -1;
}

const kvIapMgr::IAP_ITEM* kvIapMgr::getItemAt(int position) const {
    // position counts through the items in the container's order; it is not an idx.
    if (position < 0 || position >= static_cast<int>(m_items.size()))
        return nullptr;
    return std::next(m_items.begin(), position)->second.get();
}

int kvIapMgr::getItemSize(int type, bool onlyUnbought) const {
    if (type == PRODUCT_VIP) {
        // All VIP packs or none: offered while no VIP period runs.
        bool offered = m_vip.end.empty();
        if (!offered) {
            kvDateTime now;
            now.setNow();
            // The packs come back at the very second the period ends.
            offered = now.getTime() >= kvDateTime(m_vip.end).getTime();
        }
        if (!offered)
            return 0;
    }
    int count = 0;
    for (const auto& [idx, item] : m_items) {
        if (item->product_type != type)
            continue;
        // The flag does not change the count of VIP packs. The table passes false for them both
        // here and in getItemAt(), so count and rows agree.
        if (type != PRODUCT_VIP && onlyUnbought && codeListed(m_purchasedCodes, item->aos_code))
            continue;
        ++count;
    }
    return count;
}

const kvIapMgr::IAP_ITEM* kvIapMgr::getItemAt(int type, int n, bool onlyUnbought) const {
    if (n < 0)
        return nullptr;
    for (const auto& [idx, item] : m_items) {
        if (item->product_type != type)
            continue;
        if (onlyUnbought && codeListed(m_purchasedCodes, item->aos_code))
            continue;
        // n counts down over matching items only: with n = 1 the first match lowers it to 0 and
        // the second is returned.
        if (n-- == 0)
            return item.get();
    }
    return nullptr;
}

int kvIapMgr::getItemSizeForTableView() const {
    // The first-purchase packs are counted as the row lookup finds them (unbought ones only).
    const int c2 = m_firstPurchaseCodes.empty() ? getItemSize(PRODUCT_FIRST_PURCHASE, true) : 0;
    // Types and flags must stay the same as in getItemAtForTableView(), or the table would show
    // missing or empty rows.
    return getItemSize(PRODUCT_VIP, false) + c2 + getItemSize(PRODUCT_ONE_TIME, true) +
           getItemSize(PRODUCT_NORMAL, false);
}

const kvIapMgr::IAP_ITEM* kvIapMgr::getItemAtForTableView(int row) const {
    if (row < 0)
        return nullptr;
    // Rows run in blocks: VIP, first purchase, one-time, normal. With 1, 2 and 3 packs in the
    // first three, row 4 becomes 3 after the VIP block and 1 after the next, which is the second
    // one-time pack.
    const int c4 = getItemSize(PRODUCT_VIP, false);
    const int c2 = m_firstPurchaseCodes.empty() ? getItemSize(PRODUCT_FIRST_PURCHASE, true) : 0;
    const int c3 = getItemSize(PRODUCT_ONE_TIME, true);
    if (row < c4)
        return getItemAt(PRODUCT_VIP, row, false);
    row -= c4;
    if (row < c2)
        return getItemAt(PRODUCT_FIRST_PURCHASE, row, true);
    row -= c2;
    if (row < c3)
        return getItemAt(PRODUCT_ONE_TIME, row, true);
    row -= c3;
    // A row past the last pack comes out as null here.
    return getItemAt(PRODUCT_NORMAL, row, false);
}

void kvIapMgr::AddPurchasedItem(const std::string& code, int type) {
    // One entry is enough to hide the whole first-purchase block, since the table asks only
    // whether this text is empty; repeats therefore change nothing there.
    if (type == PRODUCT_FIRST_PURCHASE)
        m_firstPurchaseCodes += code + ",";
    if (!codeListed(m_purchasedCodes, code))
        m_purchasedCodes += code + ",";
}

void kvIapMgr::ResetZeltStore() {
    m_zeltItems.clear();
}

void kvIapMgr::LoadZeltStoreItem(const tessel::Product& product) {
    // Keeps its own copy, so the caller's product may go away. A product with the same identifier
    // is replaced, which ends pointers to the old one.
    m_zeltItems[product.identifier()] = std::make_unique<tessel::Product>(product);
}

const tessel::Product* kvIapMgr::getZeltItem(const std::string& identifier) const {
    auto it = m_zeltItems.find(identifier);
    return it == m_zeltItems.end() ? nullptr : it->second.get();
}

const tessel::Product* kvIapMgr::getZeltItemAt(int position) const {
    if (position < 0 || position >= static_cast<int>(m_zeltItems.size()))
        return nullptr;
    return std::next(m_zeltItems.begin(), position)->second.get();
}

// Outcomes.

int kvIapMgr::failureResult(int javaCode) {
    // Only crediting reports success: a failure callback never shows as one.
    if (javaCode == RESULT_CANCELLED || javaCode == RESULT_GUEST)
        return javaCode;
    return RESULT_FAILURE;
}

void kvIapMgr::setFailureResult(int javaCode) {
    m_purchaseResult = failureResult(javaCode);
}

void kvIapMgr::setResultTarget(eng::Ref* target, eng::SEL_SCHEDULE selector) {
    // A target without a selector, or the reverse, counts as none, so CallBuyResult() has a
    // complete pair to hand over.
    if (!target || !selector) {
        target = this;
        selector = eng_schedule_selector(kvIapMgr::onBuyResult);
    }
    m_resultTarget = target;
    m_resultSelector = selector;
}

void kvIapMgr::CallBuyResult() {
    hideProgress();
    // The hand-over belongs to the road's target; afterwards the manager's own handler takes over.
    handOver(m_resultTarget, m_resultSelector, m_purchaseResult);
    // handOver() has stored its own copy of the pair, so this reset does not take the delayed
    // result away from the buying screen.
    setResultTarget(nullptr, nullptr);
    if (m_step != Step::None)
        endRoad();
}

void kvIapMgr::handOver(eng::Ref* target, eng::SEL_SCHEDULE selector, int result) {
    m_purchaseResult = result;
    // Each result carries its own target and code, so several can wait at once. The delay is the
    // same for each, so the list stays in order of due time and deliverDue() need only look at the
    // front.
    m_deliveries.push_back(Delivery{target, selector, result, schedulerNow() + kHandOverNanos});
    // Checked every frame while hand-overs wait; each runs once its 0.1 s have passed.
    eng::Director::instance()->getScheduler()->schedule(eng_schedule_selector(kvIapMgr::deliverDue), this, 0,
                                                        eng::Scheduler::kRepeatForever, 0, false);
}

void kvIapMgr::deliverDue(float) {
    const std::int64_t now = schedulerNow();
    while (!m_deliveries.empty() && m_deliveries.front().due <= now) {
        // Copied and removed before the call, because the selector may hand over a further result
        // or destroy a target, and both change the list.
        const Delivery d = m_deliveries.front();
        m_deliveries.erase(m_deliveries.begin());
        // The selector gets no result argument and onBuyResult() reads this member, so it is set
        // again for each delivery; a later hand-over may have overwritten it.
        m_purchaseResult = d.result;
        if (d.target && d.selector)
            (d.target->*d.selector)(0.1f);
    }
    if (m_deliveries.empty())
        eng::Director::instance()->getScheduler()->unschedule(eng_schedule_selector(kvIapMgr::deliverDue),
                                                              this);
}

void kvIapMgr::onBuyResult(float) {
    // A cancelled or guest result shows no popup here.
    if (m_purchaseResult == RESULT_SUCCESS)
        s_ShowPopup(label("LAB_CS_BUY_DESC").c_str(), label("LAB_CS_BUY_TITLE").c_str(), nullptr, nullptr,
                    nullptr);
    else if (m_purchaseResult == RESULT_FAILURE)
        s_ShowPopup(label("LAB_PURCHARGE_FAILINFO_DESC").c_str(),
                    label("LAB_PURCHARGE_FAILINFO_TITLE").c_str(), nullptr, nullptr, nullptr);
}

// The purchase road.

void kvIapMgr::showConnecting() const {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
}

// Clears what belongs to a single road, including the receipt timer. m_pendingItem and the result
// target are left to the caller: BuyVoz_Zelt() sets them right after this call.
void kvIapMgr::endRoad() {
    // The order's texts are not kept beyond their road.
    m_currentOrder = tessel::Order();
    m_step = Step::None;
    m_waitingForReceipt = false;
    m_waitingCode.clear();
    m_cautionPopup = nullptr;
    eng::Director::instance()->getScheduler()->unschedule(eng_schedule_selector(kvIapMgr::receiptWaitEnded),
                                                          this);
}

// Ends the road silently: the target is forgotten without being handed a result.
void kvIapMgr::cancelRoad() {
    hideProgress();
    endRoad();
    setResultTarget(nullptr, nullptr);
}

void kvIapMgr::finishRoad(int result) {
    m_purchaseResult = result;
    CallBuyResult();
}

void kvIapMgr::libraryFailed(int code, eng::SEL_CallFunc retry) {
    hideProgress();
    // The road rests here until the popup is answered: retry enters the given step again, the
    // other button cancels. isRoadReceipt() is false meanwhile, so a receipt that arrives is
    // handled as one outside the purchase.
    m_step = Step::Error;
    s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this, retry,
                     eng_callfunc_selector(kvIapMgr::cancelRoad));
}

void kvIapMgr::BuyVoz_Zelt(int idx, eng::Ref* target, eng::SEL_SCHEDULE selector) {
    // Drops the waiting code and receipt timer of an earlier road, which must not act on the new
    // one.
    endRoad();
    setResultTarget(target, selector);
    m_pendingItem = idx;
    paymentVerifyAge();
}

void kvIapMgr::paymentVerifyAge() {
    m_step = Step::AgeCheck;
    showConnecting();
    // The callbacks capture no pointer and ask Instance() when they run, so an answer that comes
    // after DeleteInstance() does not touch a destroyed manager.
    tessel::Payment::getInstance()->verifyAge(
        [](const tessel::AgeVerification& age) { Instance()->onVerifyAge(age); },
        [](int code, const std::string&) {
            Instance()->libraryFailed(code, eng_callfunc_selector(kvIapMgr::paymentVerifyAge));
        });
}

void kvIapMgr::onVerifyAge(const tessel::AgeVerification& age) {
    hideProgress();
    if (static_cast<int>(age.group()) == 0) {
        // The player registers the age first and buys again afterwards.
        m_pendingItem = 0;
        endRoad();
        setResultTarget(nullptr, nullptr);
        showNonageCheck();
        return;
    }
    paymentQueryOrder();
}

void kvIapMgr::paymentQueryOrder() {
    // Looked up on every entry, because this is also the retry after a failed query and the store
    // may have been reloaded while the error popup was open.
    const IAP_ITEM* item = getItem(m_pendingItem);
    if (!item) {
        // Nothing to order (cleared by the age check, or the catalogue was reloaded).
        finishRoad(RESULT_FAILURE);
        return;
    }
    m_step = Step::Order;
    showConnecting();
    tessel::Payment::getInstance()->queryOrder(
        item->aos_code, [](const tessel::Order& order) { Instance()->onOrder(order, false); },
        [](const tessel::Order& order) { Instance()->onOrder(order, true); },
        [](int code, const std::string&) {
            Instance()->libraryFailed(code, eng_callfunc_selector(kvIapMgr::paymentQueryOrder));
        });
}

void kvIapMgr::onOrder(const tessel::Order& order, bool caution) {
    // The order has to outlast this callback: with a caution, paymentSubmit() runs only when the
    // player confirms.
    m_currentOrder = order;
    hideProgress();
    if (!caution) {
        paymentSubmit();
        return;
    }
    m_step = Step::Caution;
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->cleanupPopup();
    popups->showPopUp(POPUP_NONAGE_GUIDE);
    m_cautionPopup = popups->getCurrentPopup();
    // Without a popup nobody could confirm and the road would stay in Step::Caution, so it ends
    // with no result.
    if (!m_cautionPopup) {
        endRoad();
        setResultTarget(nullptr, nullptr);
        return;
    }
    popups->setPopupDelegate(POPUP_NONAGE_GUIDE, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvIapMgr::paymentSubmit));
}

void kvIapMgr::paymentSubmit() {
    // The step and the popup pointer change before the caution popup is destroyed; otherwise
    // onRefDestroyed() would take its closing for a refusal and cancel the road.
    m_step = Step::Submit;
    m_cautionPopup = nullptr;
    // The Java side may report the receipt before the submit's answer: it is matched by its code.
    const IAP_ITEM* item = getItem(m_pendingItem);
    // If the store was reloaded since the order, the order's own product identifier serves as the
    // code to wait for.
    m_waitingCode = item ? item->aos_code : m_currentOrder.productIdentifier();
    showConnecting();
    // A local copy: a receipt that arrives during submit() ends the road and empties
    // m_currentOrder while the call still uses the order.
    const tessel::Order order = m_currentOrder;
    tessel::Payment::getInstance()->submit(
        order, [] { Instance()->onSubmitted(); },
        [](int code, const std::string&) {
            // The retry offered after a failed submit is a restore, not a second submit.
            kvIapMgr* self = Instance();
            // A receipt that came first has already ended the road.
            if (self->m_step == Step::Submit)
                self->libraryFailed(code, eng_callfunc_selector(kvIapMgr::restoreQueryOrder));
        });
}

void kvIapMgr::onSubmitted() {
    // The receipt came first and ended the road.
    if (m_step != Step::Submit)
        return;
    // Nothing is credited here: the purchase server decides on the receipt the Java side reports.
    hideProgress();
    // From here processQueue() ends the road when the receipt is answered.
    m_step = Step::Receipt;
    m_waitingForReceipt = true;
    // m_waitingCode stays set: it alone is needed to match the receipt.
    m_currentOrder = tessel::Order();
    // Runs once, after kReceiptWaitSeconds, in case no receipt comes. endRoad() removes it when
    // one does.
    eng::Director::instance()->getScheduler()->schedule(eng_schedule_selector(kvIapMgr::receiptWaitEnded),
                                                        this, 0, 0, kReceiptWaitSeconds, false);
}

void kvIapMgr::receiptWaitEnded(float) {
    if (m_step != Step::Receipt)
        return;
    m_pendingItem = 0;
    // This clears m_waitingCode, so a receipt that turns up later is processed as one outside any
    // road.
    finishRoad(RESULT_FAILURE);
}

void kvIapMgr::restoreQueryOrder() {
    m_step = Step::Restore;
    showConnecting();
    tessel::Payment::getInstance()->restoreOrder(
        [] { Instance()->onRestored(); },
        [](int code, const std::string&) {
            Instance()->libraryFailed(code, eng_callfunc_selector(kvIapMgr::restoreQueryOrder));
        });
}

void kvIapMgr::onRestored() {
    // Which order was restored is unknown here: the balance is read back, nothing is credited; a
    // restored purchase's receipt still comes through the queue.
    const bool read = readBalance();
    m_pendingItem = 0;
    finishRoad(read ? RESULT_SUCCESS : RESULT_FAILURE);
}

void kvIapMgr::creditItem(const IAP_ITEM& item) {
    // An item of 100 Voz with a bonus of 10 adds 110 to the balance held here, without asking the
    // server.
    kvUserStatus::Instance()->AddVoz(item.voz + item.bonus_voz);
    if (item.product_type == PRODUCT_VIP) {
        kvDateTime now;
        now.setNow();
        std::tm end = *now.getTM(nullptr);
        // mktime() carries the extra days over: 15 January becomes day 45, which is 14 February.
        // The -1 lets it work out daylight saving for the new date, so the clock time stays the
        // same. end is a copy, so the start text still comes from the unchanged now.
        end.tm_mday += 30;
        end.tm_isdst = -1;
        m_vip = VIP_INFO{item.name, localText(now.getTime()), localText(std::mktime(&end))};
    }
    partytrackPayment(item.name, item.price, "JPY", 1);
    kvFiveRocks::instance()->SendPurchase(item.name.c_str(), "JPY", static_cast<double>(item.price), nullptr);
}

void kvIapMgr::setPurchasedItem() {
    const IAP_ITEM* item = getItem(m_pendingItem);
    // When the item is no longer in the store its amount is unknown, so the balance is read from
    // the server instead.
    if (item)
        creditItem(*item);
    else
        readBalance();
    m_pendingItem = 0;
    finishRoad(RESULT_SUCCESS);
}

void kvIapMgr::showNonageCheck() {
    kvPopUpMgr::instance()->showPopUp(POPUP_NONAGE_CHECK);
}

void kvIapMgr::showNonageInput() {
    kvPopUpMgr::instance()->showPopUp(POPUP_NONAGE_INPUT);
}

// Receipts.

void kvIapMgr::AddReceipt(int item, const std::string& code, const std::string& billData,
                          const std::string& billInfo) {
    // Before any login the account is not known yet (the stored one may not be the one that signs
    // in): the receipt waits for a login.
    std::string account;
    if (m_signedIn) {
        USER_INFO info;
        kvUserStatus::Instance()->getUserInfo(info);
        account = info.accountId;
    }
    m_receipts.push_back(RECEIPT{item, code, billData, billInfo, account});
    // Saved at once so that the receipt survives a restart. Nothing is sent here; that is left to
    // ProcessReceipt(), RetryReceipts() or the next login.
    saveQueue();
}

void kvIapMgr::onLogin() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // Without a usable account the receipts stay unfiled and processQueue() would pass over them.
    if (info.accountId.empty() || info.accountId == "0")
        return;
    m_signedIn = true;
    bool filed = false;
    // Receipts reported before the login are filed under the account that has now signed in; those
    // already filed keep theirs.
    for (RECEIPT& r : m_receipts)
        if (r.accountId.empty()) {
            r.accountId = info.accountId;
            filed = true;
        }
    if (filed)
        saveQueue();
    processQueue(true);
}

// The way that shows popups: a receipt handled outside a purchase reports its result to the
// player. onLogin() and RetryReceipts() work through the same queue silently.
void kvIapMgr::ProcessReceipt() {
    processQueue(false);
}

void kvIapMgr::RetryReceipts() {
    processQueue(true);
}

kvIapMgr::Verdict kvIapMgr::send(const RECEIPT& receipt) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    // Reset so that an exception does not leave the previous receipt's code behind.
    m_lastReceiptAnswer = 0;
    try {
        const bool credited =
            sender->SendSendReceipt_AOS(receipt.accountId, receipt.billInfo, receipt.billData, receipt.code);
        m_lastReceiptAnswer = sender->getLastResultCode();
        if (credited)
            return Verdict::Credited;
        // The receipt leaves the queue like a credited one, but processQueue() then reads the
        // balance instead of adding the Voz a second time.
        if (m_lastReceiptAnswer == 5)
            return Verdict::AlreadyDone;
        // An answer without a result code is no verdict on the receipt.
        return m_lastReceiptAnswer == 0 ? Verdict::Unanswered : Verdict::Refused;
    } catch (kvException) {
        // A failed exchange says nothing about the receipt, so it stays queued.
        return Verdict::Unanswered;
    } catch (const std::exception&) {
        return Verdict::Unanswered;
    }
}

bool kvIapMgr::isRoadReceipt(const RECEIPT& receipt) const {
    // The test for an empty m_waitingCode keeps a receipt with an empty code from matching when
    // nothing is awaited.
    return (m_step == Step::Submit || m_step == Step::Receipt) && !m_waitingCode.empty() &&
           receipt.code == m_waitingCode;
}

void kvIapMgr::processQueue(bool quiet) {
    // at moves on only past receipts without an account; a handled one is erased and the next
    // slides into its place. With an unfiled receipt followed by A and B, at stops at 1, A is
    // erased and B is then read at 1 as well.
    std::size_t at = 0;
    while (at < m_receipts.size()) {
        // A copy, because the entry is erased below while its fields are still needed.
        const RECEIPT receipt = m_receipts[at];
        // Reported before any login: it waits for one.
        if (receipt.accountId.empty()) {
            ++at;
            continue;
        }
        const bool roadReceipt = isRoadReceipt(receipt);
        const Verdict verdict = send(receipt);
        if (verdict == Verdict::Unanswered) {
            // The purchase server is not reached: this receipt and those behind it keep their places
            // for the next login or shop visit. A purchase whose receipt waits among them fails now.
            bool roadQueued = false;
            for (std::size_t i = at; i < m_receipts.size(); ++i)
                roadQueued = roadQueued || isRoadReceipt(m_receipts[i]);
            if (roadQueued) {
                // The purchase is reported as failed although its receipt stays queued; a later
                // run may still credit it, then outside any road.
                m_pendingItem = 0;
                finishRoad(RESULT_FAILURE);
            } else if (!quiet && m_step == Step::None) {
                // Shown only while no purchase runs, where it could be taken for the failure of
                // that purchase.
                handOver(this, eng_schedule_selector(kvIapMgr::onBuyResult), RESULT_FAILURE);
            }
            return;
        }
        m_receipts.erase(m_receipts.begin() + static_cast<std::ptrdiff_t>(at));
        if (verdict == Verdict::Refused) {
            // Refused for good: kept aside, never sent again; the receipts behind it go on.
            setAside(receipt);
            // Saved after setAside(), so a stop between the two writes leaves the receipt in both
            // files and not in neither.
            saveQueue();
            if (roadReceipt) {
                m_pendingItem = 0;
                finishRoad(RESULT_FAILURE);
            } else if (!quiet && m_step == Step::None) {
                handOver(this, eng_schedule_selector(kvIapMgr::onBuyResult), RESULT_FAILURE);
            }
            continue;
        }
        // Saved before the credit: a stop after this line skips the local addition, but the
        // receipt is not processed twice.
        saveQueue();

        USER_INFO info;
        kvUserStatus::Instance()->getUserInfo(info);
        // A receipt of another account was credited there; this player's Voz is not touched.
        const bool ours = receipt.accountId == info.accountId;
        const IAP_ITEM* item = getItem(getItemFromCode(receipt.code));
        if (ours) {
            // Voz is added here only for a fresh credit of a known item. Otherwise the amount is
            // unknown or may already be counted, so the server's balance replaces the local one.
            if (verdict == Verdict::Credited && item)
                creditItem(*item);
            else
                readBalance();
        }
        if (roadReceipt) {
            m_pendingItem = 0;
            finishRoad(RESULT_SUCCESS);
            continue;
        }
        if (ours)
            AddPurchasedItem(receipt.code, item ? item->product_type : 0);
        if (!quiet)
            handOver(this, eng_schedule_selector(kvIapMgr::onBuyResult), RESULT_SUCCESS);
    }
}

void kvIapMgr::setAside(const RECEIPT& receipt) {
    const std::string path = refusedFilePath();
    std::vector<unsigned char> raw;
    std::string bytes;
    // The file is read whole and written back one line longer. A missing or empty one starts with
    // the header, which gives it the same form as the queue file.
    if (GameFiles::isFileExist(path) && GameFiles::readFile(path, raw))
        bytes.assign(raw.begin(), raw.end());
    if (bytes.empty())
        bytes = std::string(kQueueHeader) + "\n";
    bytes += queueLine(receipt);
    // Which receipt it was stays in the file: the log names the answer only.
    eng::Log::emit("iap", "receipt refused by the purchase server (" + std::to_string(m_lastReceiptAnswer) +
                              (GameFiles::writeFileAtomically(path, bytes) ? "), set aside" : "), not kept"));
}

bool kvIapMgr::readBalance() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    const std::string charId = eng::Settings::getInstance()->getStringForKey("CharID", "0");
    try {
        // The login request is sent for its answer, which carries the balance.
        if (!kvNetworkSender::Instance()->SendLogin(info.accountId, charId))
            return false;
    } catch (kvException) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    const Json::Value& account = kvJsonText::item(kvNetworkMgr::Instance()->getResponseData(), 0);
    std::string text;
    // Tested before the assignment, so an answer without a usable value returns false and leaves
    // the old balance in place.
    if (!account.isArray() || !kvJsonText::textForm(&kvJsonText::item(account, 7), text))
        return false;
    // Overwrites the balance instead of adding to it, so reading it twice changes nothing further.
    kvUserStatus::Instance()->voz() = kvJsonText::toInt(kvJsonText::item(account, 7));
    return true;
}

// The queue file.

void kvIapMgr::saveQueue() const {
    // The whole queue is rewritten each time. An empty queue leaves a file with the header alone,
    // which loadQueue() accepts.
    std::string bytes = std::string(kQueueHeader) + "\n";
    for (const RECEIPT& r : m_receipts)
        bytes += queueLine(r);
    // A new file of mkstemp's mode 0600, renamed over the old one.
    if (!GameFiles::writeFileAtomically(queueFilePath(), bytes))
        eng::Log::emit("iap", "receipt queue not saved");
}

void kvIapMgr::loadQueue() {
    const std::string path = queueFilePath();
    if (!GameFiles::isFileExist(path))
        return;
    std::vector<unsigned char> raw;
    std::string header;
    std::istringstream in;
    if (GameFiles::readFile(path, raw)) {
        in.str(std::string(raw.begin(), raw.end()));
        std::getline(in, header);
    }
    // A failed read leaves header empty, so it takes this way too.
    if (header != kQueueHeader) {
        // Not a queue of this form: kept aside for a look by hand; the queue starts empty.
        const std::string aside = GameFiles::moveAside(path);
        eng::Log::emit("iap",
                       aside.empty() ? "receipt queue unreadable" : "receipt queue unreadable, kept aside");
        return;
    }
    // Bad lines are gathered instead of ending the load, so a damaged line costs only itself.
    std::string bad;
    int badLines = 0;
    for (std::string line; std::getline(in, line);) {
        std::string f[4];
        // New for each line, so fields filled before a later one fails are dropped with it.
        RECEIPT r;
        if (splitFields(line, f) && unhex(f[0], r.accountId) && unhex(f[1], r.code) &&
            unhex(f[2], r.billData) && unhex(f[3], r.billInfo)) {
            // Catalogue indexes are looked up again when a receipt is credited.
            r.item = getItemFromCode(r.code);
            // Instance() loads the queue before a store list can be read in, so the index found
            // there is -1.
            m_receipts.push_back(std::move(r));
        } else {
            bad += line + "\n";
            ++badLines;
        }
    }
    if (badLines == 0)
        return;
    // Only the unreadable lines go aside; the queue keeps every readable receipt.
    const std::string aside = GameFiles::keepAside(path, std::string(kQueueHeader) + "\n" + bad);
    eng::Log::emit("iap", std::to_string(badLines) + " unreadable receipt line(s)" +
                              (aside.empty() ? ", not kept" : ", kept aside"));
    // The queue file is rewritten without the bad lines only once they are kept elsewhere;
    // otherwise the old file stays until the next save.
    if (!aside.empty())
        saveQueue();
}
