/*
 * Describes one store product and the builder that assembles it. A caller creates a
 * Product::Builder, chains the setters it needs and calls build for a finished copy. Product has
 * getters but no setters, so its fields change afterwards just by assigning a whole product.
 * Values are stored as given, with no checks and nothing worked out from other fields. Payment
 * keeps these objects in its cache under their identifier.
 */
#pragma once

#include <cstdint>
#include <string>

namespace tessel {

// Carried as the service gives it; no values are named here.
using CampaignType = int;

// A store product; made only through Product::Builder.
class Product {
public:
    // Declared ahead and defined after Product, because it holds a Product by value and needs the
    // complete type. As a nested class it can reach the private constructor and fields.
    class Builder;

    // String getters return copies, so a result stays valid after the product is gone or its cache
    // entry is replaced.
    std::string identifier() const { return identifier_; }
    std::string name() const { return name_; }
    int tier() const { return tier_; }
    double price() const { return price_; }
    std::string description() const { return description_; }
    std::string thumbnail() const { return thumbnail_; }
    std::int32_t charge() const { return charge_; }
    std::int32_t free() const { return free_; }
    std::int32_t bonus() const { return bonus_; }
    // Stored independently of charge, free and bonus; it is not their sum unless the builder was
    // given such a value.
    std::int32_t total() const { return total_; }
    CampaignType campaignType() const { return campaignType_; }
    std::string defaultProductId() const { return defaultProductId_; }
    int defaultTier() const { return defaultTier_; }
    double defaultPrice() const { return defaultPrice_; }
    std::int32_t increaseGem() const { return increaseGem_; }
    int campaignMode() const { return campaignMode_; }
    int priority() const { return priority_; }
    int consumable() const { return consumable_; }
    // Dates are kept as text in the form they were given; nothing here parses or compares them.
    std::string startDatetime() const { return startDatetime_; }
    std::string endDatetime() const { return endDatetime_; }
    // Separate from price(): setting one does not update the other.
    std::string formattedPrice() const { return formattedPrice_; }
    std::string countryCode() const { return countryCode_; }
    std::string currencyCode() const { return currencyCode_; }
    std::string limitedDatetime() const { return limitedDatetime_; }
    int limitedCount() const { return limitedCount_; }
    std::string json() const { return json_; }

private:
    // Private, so an empty product cannot be made outside the builder. Containers that
    // default-construct their values, such as map's operator[], do not work with this class.
    Product() = default;

    std::string identifier_;
    std::string name_;
    // Numbers start at zero and strings empty, so a field the builder never set reads the same as
    // one set to that value.
    int tier_ = 0;
    double price_ = 0;
    std::string description_;
    std::string thumbnail_;
    std::int32_t charge_ = 0;
    std::int32_t free_ = 0;
    std::int32_t bonus_ = 0;
    std::int32_t total_ = 0;
    CampaignType campaignType_ = 0;
    std::string defaultProductId_;
    int defaultTier_ = 0;
    double defaultPrice_ = 0;
    std::int32_t increaseGem_ = 0;
    int campaignMode_ = 0;
    int priority_ = 0;
    int consumable_ = 0;
    std::string startDatetime_;
    std::string endDatetime_;
    std::string formattedPrice_;
    std::string countryCode_;
    std::string currencyCode_;
    std::string limitedDatetime_;
    int limitedCount_ = 0;
    std::string json_;
};

// Collects fields in one working product. The setters return the builder itself for chaining, can
// come in any order, and a repeated one overwrites the earlier value.
class Product::Builder {
public:
    Builder& setIdentifier(const std::string& v) {
        p_.identifier_ = v;
        return *this;
    }
    Builder& setName(const std::string& v) {
        p_.name_ = v;
        return *this;
    }
    Builder& setTier(int v) {
        p_.tier_ = v;
        return *this;
    }
    Builder& setPrice(double v) {
        p_.price_ = v;
        return *this;
    }
    Builder& setDescription(const std::string& v) {
        p_.description_ = v;
        return *this;
    }
    Builder& setThumbnail(const std::string& v) {
        p_.thumbnail_ = v;
        return *this;
    }
    Builder& setCharge(std::int32_t v) {
        p_.charge_ = v;
        return *this;
    }
    Builder& setFree(std::int32_t v) {
        p_.free_ = v;
        return *this;
    }
    Builder& setBonus(std::int32_t v) {
        p_.bonus_ = v;
        return *this;
    }
    // Has to be set explicitly: setCharge(100).setFree(20) alone leaves total() at 0.
    Builder& setTotal(std::int32_t v) {
        p_.total_ = v;
        return *this;
    }
    Builder& setCampaignType(CampaignType v) {
        p_.campaignType_ = v;
        return *this;
    }
    // The default id, tier and price are separate from the main ones and are not filled in from
    // them when left out.
    Builder& setDefaultProductId(const std::string& v) {
        p_.defaultProductId_ = v;
        return *this;
    }
    Builder& setDefaultTier(int v) {
        p_.defaultTier_ = v;
        return *this;
    }
    Builder& setDefaultPrice(double v) {
        p_.defaultPrice_ = v;
        return *this;
    }
    Builder& setIncreaseGem(std::int32_t v) {
        p_.increaseGem_ = v;
        return *this;
    }
    Builder& setCampaignMode(int v) {
        p_.campaignMode_ = v;
        return *this;
    }
    Builder& setPriority(int v) {
        p_.priority_ = v;
        return *this;
    }
    Builder& setConsumable(int v) {
        p_.consumable_ = v;
        return *this;
    }
    Builder& setStartDatetime(const std::string& v) {
        p_.startDatetime_ = v;
        return *this;
    }
    Builder& setEndDatetime(const std::string& v) {
        p_.endDatetime_ = v;
        return *this;
    }
    Builder& setFormattedPrice(const std::string& v) {
        p_.formattedPrice_ = v;
        return *this;
    }
    Builder& setCountryCode(const std::string& v) {
        p_.countryCode_ = v;
        return *this;
    }
    Builder& setCurrencyCode(const std::string& v) {
        p_.currencyCode_ = v;
        return *this;
    }
    Builder& setLimitedDatetime(const std::string& v) {
        p_.limitedDatetime_ = v;
        return *this;
    }
    Builder& setLimitedCount(int v) {
        p_.limitedCount_ = v;
        return *this;
    }
    // Just stores the text; it is not parsed, and the other fields are not taken from it.
    Builder& setJson(const std::string& v) {
        p_.json_ = v;
        return *this;
    }
    // A copy of every member.
    Product build() const { return p_; }

private:
    // Stays with the builder after build, so one builder can make several products. With
    // setTier(1), build, setTier(2), build, the first product keeps tier 1 and the second shares
    // all the other fields.
    Product p_;
};

} // namespace tessel
