/*
 * Keeps the tracking calls as Event entries in a list, in call order, so that a test can read back
 * what the game reported. A tracking method starts from a default Event, sets op and fills the
 * fields that belong to it, so the others keep their defaults. install empties the list before it
 * registers the object with kvAnalyticsSdk.
 */
#include "HostAnalyticsSdk.h"

namespace host {

namespace {
std::string text(const char* s) {
    return s ? s : "";
}
} // namespace

HostAnalyticsSdk& HostAnalyticsSdk::instance() {
    static HostAnalyticsSdk sdk;
    return sdk;
}

void HostAnalyticsSdk::install() {
    events_.clear();
    kvAnalyticsSdk::install(this);
}

void HostAnalyticsSdk::setUserCohortVariable(int index, const char* value) {
    Event e;
    e.op = "cohort";
    e.index = index;
    e.text = text(value);
    events_.push_back(e);
}

void HostAnalyticsSdk::setUserLevel(int level) {
    Event e;
    e.op = "level";
    e.level = level;
    events_.push_back(e);
}

void HostAnalyticsSdk::trackPurchase(const char* product, const char* currency, double price,
                                     const char* campaign) {
    Event e;
    e.op = "purchase";
    e.product = text(product);
    e.currency = text(currency);
    e.price = price;
    // A null campaign stays nullopt, while a null product or currency becomes an empty text.
    if (campaign)
        e.campaign = campaign;
    events_.push_back(e);
}

void HostAnalyticsSdk::trackEvent(const char* category, const char* name, const char* p1, const char* p2,
                                  const std::vector<ValuePair>& values) {
    Event e;
    e.op = "event";
    e.category = text(category);
    e.name = text(name);
    e.p1 = text(p1);
    e.p2 = text(p2);
    e.values = values;
    events_.push_back(e);
}

} // namespace host
