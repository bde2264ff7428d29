/*
 * Checks that a CurrencyData takes its id and caption key from SetIdentity and its authored values
 * from ReadJson, with defaults for members the text leaves out. Reading is all or nothing: a text
 * of the wrong shape or with a wrongly typed member returns false, adds one error and leaves none
 * of its values behind.
 */
#include "game/config/currencies/CurrencyData.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrencyData, IdIsAssetNameAndCaptionKeyFollows) {
    game::CurrencyData wood;
    wood.SetIdentity("Game/Currency/Wood", "Wood");
    EXPECT_EQ(wood.Id(), "Wood");
    EXPECT_EQ(wood.GetCaptionForLocalize(), "currency_caption_Wood");
    EXPECT_EQ(wood.ItemFlyRate(), 5);
}

TEST(CurrencyData, ReadsAuthoredMembers) {
    game::CurrencyData xp;
    xp.SetIdentity("Game/Currency/Xp", "Xp");
    std::vector<std::string> errors;
    ASSERT_TRUE(xp.ReadJson(R"({"type": "CurrencyData", "fields": {"startValue": 3, "isXp": true, "conversionRate": 0.5,
                                "convertToCurrency": "Gold", "icon": "Icons/Xp"}})",
                            "Xp.json", errors));
    EXPECT_EQ(xp.StartValue(), 3);
    EXPECT_TRUE(xp.HasXp());
    EXPECT_EQ(xp.ConversionRate(), 0.5f);
    EXPECT_EQ(xp.Refs().convertToCurrency, "Gold");
    EXPECT_EQ(xp.Refs().icon, "Icons/Xp");
    EXPECT_EQ(xp.ItemFlyRate(), 5) << "an unauthored rate keeps its default";
    EXPECT_EQ(xp.Id(), "Xp");
}

TEST(CurrencyData, WrongTypedMemberRejectsWholeText) {
    game::CurrencyData gold;
    std::vector<std::string> errors;
    // The valid startValue comes before the bad member, so a reader that stored values as it went
    // would leave 10 behind instead of 0.
    EXPECT_FALSE(gold.ReadJson(R"({"type": "CurrencyData", "fields": {"startValue": 10, "itemFlyRate": "many"}})",
                               "Gold.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Gold.json /fields/itemFlyRate: expected 32-bit integer, got \"many\"");
    EXPECT_EQ(gold.StartValue(), 0) << "nothing of a rejected text is kept";

    for (const char *text : {"[1]", R"({"fields": {}})", R"({"type": "LootData", "fields": {}})",
                             R"({"type": "CurrencyData", "fields": 3})"}) {
        // Cleared for each text so that the count of one belongs to that text alone.
        errors.clear();
        EXPECT_FALSE(gold.ReadJson(text, "Gold.json", errors)) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
    }
}

} // namespace
