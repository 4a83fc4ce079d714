/*
 * Checks that the plain value types hand back through their getters what their constructors,
 * builder and copies were given, and that two small conversions treat odd input as expected.
 * Nothing here needs a host or a player environment. Neighbouring arguments of one type get
 * different values, since a swap would compile and only a test can notice it.
 */
#include "platform/tessel/AgeVerification.h"
#include "platform/tessel/FixedTermBalance.h"
#include "platform/tessel/MigrationCodeVerifyResult.h"
#include "platform/tessel/Product.h"
#include "platform/tessel/TSJniHelper.h"
#include "platform/tessel/Transaction.h"
#include "platform/tessel/Xuid.h"

#include <gtest/gtest.h>

TEST(ValueTypes, ConstructorOrdersDifferFromMemberOrders) {
    const tessel::Transaction t(4, "2015-01-01", "buy", 10, 20, 1.5, "A", "B", "C");
    EXPECT_EQ(t.balanceCharge(), 10);
    EXPECT_EQ(t.balanceFree(), 20);
    EXPECT_EQ(t.chargeExpiredDate(), "A");
    EXPECT_EQ(t.freeExpiredDate(), "B");
    EXPECT_EQ(t.formattedPrice(), "C");
    const tessel::FixedTermBalance b(1, 2, 3, "charge-date", "free-date");
    EXPECT_EQ(b.chargeExpiredDate(), "charge-date");
    EXPECT_EQ(b.freeExpiredDate(), "free-date");
}

TEST(ValueTypes, BuilderCopiesEveryMember) {
    // The setters return the builder, so the chain fills one object. Each number is used once, and
    // build() has to carry all 26 values over.
    tessel::Product::Builder b;
    b.setIdentifier("id")
        .setName("n")
        .setTier(1)
        .setPrice(2.5)
        .setDescription("d")
        .setThumbnail("t")
        .setCharge(3)
        .setFree(4)
        .setBonus(5)
        .setTotal(6)
        .setCampaignType(7)
        .setDefaultProductId("dp")
        .setDefaultTier(8)
        .setDefaultPrice(9.5)
        .setIncreaseGem(10)
        .setCampaignMode(11)
        .setPriority(12)
        .setConsumable(13)
        .setStartDatetime("s")
        .setEndDatetime("e")
        .setFormattedPrice("f")
        .setCountryCode("JP")
        .setCurrencyCode("JPY")
        .setLimitedDatetime("l")
        .setLimitedCount(14)
        .setJson("{}");
    const tessel::Product p = b.build();
    // Joined, the texts read id, n, d, t, dp, s, e, f, JP, JPY, l and {}; one lost or misplaced
    // member changes the result.
    EXPECT_EQ(p.identifier() + p.name() + p.description() + p.thumbnail() + p.defaultProductId() +
                  p.startDatetime() + p.endDatetime() + p.formattedPrice() + p.countryCode() +
                  p.currencyCode() + p.limitedDatetime() + p.json(),
              "idndtdpsefJPJPYl{}");
    EXPECT_EQ(std::vector<double>({double(p.tier()), p.price(), double(p.charge()), double(p.free()),
                                   double(p.bonus()), double(p.total()), double(p.campaignType()),
                                   double(p.defaultTier()), p.defaultPrice(), double(p.increaseGem()),
                                   double(p.campaignMode()), double(p.priority()), double(p.consumable()),
                                   double(p.limitedCount())}),
              std::vector<double>({1, 2.5, 3, 4, 5, 6, 7, 8, 9.5, 10, 11, 12, 13, 14}));
    // A builder that was given nothing still yields defined members: empty text and 0.
    const tessel::Product empty = tessel::Product::Builder().build();
    EXPECT_EQ(empty.identifier(), "");
    EXPECT_EQ(empty.limitedCount(), 0);
}

// Groups outside 0 to 3, here 7 and -1, read as "Unsubmitted" like group 0. low32 keeps the low 32
// bits as a signed int: 4294967297 gives 1, and 0xFFFFFFFF, all bits set, gives -1.
TEST(ValueTypes, AgeGroupTextsAndLowBits) {
    const std::vector<std::pair<int, std::string>> groups = {
        {0, "Unsubmitted"},       {1, "Under 15 years old"}, {2, "16 ~ 19 years old"},
        {3, "Over 20 years old"}, {7, "Unsubmitted"},        {-1, "Unsubmitted"}};
    for (const auto& [g, text] : groups)
        EXPECT_EQ(tessel::AgeGroupToString(g), text) << g;
    EXPECT_EQ(tessel::TSJniHelper::low32((1LL << 32) + 1), 1);
    EXPECT_EQ(tessel::TSJniHelper::low32(0xFFFFFFFFLL), -1);

    const tessel::MigrationVerifyResult r("tok", "u", "x", tessel::Balance(1, 2, 3));
    const tessel::MigrationCodeVerifyResult c(r);
    EXPECT_EQ(c.migrationToken() + c.sourceUUID() + c.sourceXUID(), "tokux");
    EXPECT_EQ(c.balance().total(), 3);

    tessel::Xuid a("x1", "app");
    tessel::Xuid copy(a);
    // The copy counts its own references from 1 and carries both texts over.
    EXPECT_EQ(copy.retainCount(), 1u);
    EXPECT_EQ(copy.xuid() + copy.xappid(), "x1app");
}
