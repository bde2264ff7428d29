/*
 * Checks how a currency amount behaves: when it counts as valid, how it compares and hashes, how
 * its units move, and how its text and guid read. The fixture gives two definitions an identity
 * before each test, and amounts are built from their addresses. Generated guids cannot be
 * predicted, so they are checked by form.
 */
#include "game/config/currencies/CurrencyAmount.h"

#include "game/config/currencies/CurrencyData.h"

#include <gtest/gtest.h>

#include <regex>
#include <unordered_set>

namespace {

using game::CurrencyAmount;

class CurrencyAmountTest : public testing::Test {
protected:
    void SetUp() override {
        wood.SetIdentity("Game/Currency/Wood", "Wood");
        stone.SetIdentity("Game/Currency/Stone", "Stone");
    }
    game::CurrencyData wood;
    game::CurrencyData stone;
};

// regex_match has to cover the whole text, so braces, spaces or upper-case hex digits make it
// fail.
bool IsGuidText(const std::string &text) {
    static const std::regex kGuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(text, kGuid);
}

TEST_F(CurrencyAmountTest, ValidityFollowsTheDefinition) {
    CurrencyAmount zero(&wood, 0);
    EXPECT_TRUE(zero.IsValid());
    EXPECT_EQ(zero.Id(), "Wood");

    CurrencyAmount orphan(nullptr, 7);
    orphan.SetId("Wood");
    EXPECT_FALSE(orphan.IsValid()) << "an id alone does not make an amount valid";
    EXPECT_EQ(orphan.Id(), "Wood");
    EXPECT_EQ(CurrencyAmount(nullptr, 1).Id(), "");
}

TEST_F(CurrencyAmountTest, ReadBackFromSaveIsInvalidWithNewGuid) {
    CurrencyAmount written(&wood, 3);
    // The save keeps only Id and Amount; reading constructs a new amount.
    CurrencyAmount read(nullptr, written.Amount());
    // The id text comes back but the definition stays null, which is why the amount is invalid
    // below.
    read.SetId(written.Id());

    EXPECT_EQ(read.Id(), "Wood");
    EXPECT_EQ(read.Amount(), 3);
    EXPECT_FALSE(read.IsValid());
    EXPECT_TRUE(IsGuidText(read.Guid())) << read.Guid();
    EXPECT_NE(read.Guid(), written.Guid());
}

TEST_F(CurrencyAmountTest, EqualityAndHashAreIdentity) {
    auto a = std::make_shared<CurrencyAmount>(&wood, 5);
    CurrencyAmount b(&wood, 5);
    EXPECT_FALSE(*a == b);
    EXPECT_TRUE(*a == *a);

    // Both sets hash the pointer, so going from 5 to 15 units cannot move an entry to another
    // bucket.
    std::unordered_set<CurrencyAmount *> pointers{a.get()};
    std::unordered_set<std::shared_ptr<CurrencyAmount>> shared{a};
    size_t hashBefore = std::hash<CurrencyAmount>{}(*a);
    a->AddAmount(10);
    EXPECT_EQ(std::hash<CurrencyAmount>{}(*a), hashBefore);
    EXPECT_EQ(shared.count(a), 1u) << "a changed amount must still be found";
    EXPECT_EQ(pointers.count(a.get()), 1u);
}

TEST_F(CurrencyAmountTest, UnitsChangeInPlaceWithoutBounds) {
    CurrencyAmount amount(&wood, 5);
    EXPECT_TRUE(amount.CanRemoveAmount(5));
    amount.RemoveAmount(1);
    EXPECT_FALSE(amount.CanRemoveAmount(5));
    // Nothing refuses this removal: 5 - 1 leaves 4, and 4 - 10 gives -6.
    amount.RemoveAmount(10);
    EXPECT_EQ(amount.Amount(), -6);
    amount.SetAmount(INT32_MIN);
    // In 32 bits INT32_MIN - 1 wraps to INT32_MAX, which would look like plenty; the removal below
    // does wrap.
    EXPECT_FALSE(amount.CanRemoveAmount(1)) << "the check must not wrap round to a positive balance";
    amount.RemoveAmount(1);
    EXPECT_EQ(amount.Amount(), INT32_MAX);
}

TEST_F(CurrencyAmountTest, EquivalenceTextAndGuid) {
    CurrencyAmount amount(&wood, 12);
    game::CurrencyData otherWood;
    otherWood.SetIdentity("Elsewhere/Wood", "Wood");
    // Another object with another first identity argument still matches, because the id "Wood" is
    // the same.
    EXPECT_TRUE(amount.IseEquivalent(&otherWood));
    EXPECT_FALSE(amount.IseEquivalent(&stone));
    EXPECT_FALSE(CurrencyAmount(nullptr, 1).IseEquivalent(&wood));
    EXPECT_EQ(amount.ToString(), "Wood : 12");

    EXPECT_TRUE(IsGuidText(amount.Guid()));
    amount.SetNewGuid("11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(amount.Guid(), "11111111-2222-3333-4444-555555555555");
}

} // namespace
