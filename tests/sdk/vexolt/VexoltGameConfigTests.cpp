/*
 * Pins down how remote JSON is laid over the config defaults, and how language names map to enum
 * values. Each config test starts from a fresh VexoltGameConfig, passes text to
 * ReadVexoltGameConfig and checks the return value, the collected errors and the fields. A wrongly
 * typed field costs one error but the read still succeeds, whereas text that is not a JSON object
 * fails as a whole.
 */
#include "sdk/vexolt/VexoltGameConfig.h"
#include "sdk/vexolt/VexoltLanguage.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using sdk::VexoltGameConfig;

TEST(VexoltGameConfig, DefaultsAndFieldOrderMatchTheRemoteSchema) {
    VexoltGameConfig config;
    EXPECT_EQ(config.some_param, 12345);
    EXPECT_FLOAT_EQ(config.other_param, 2.0f);
    EXPECT_EQ(config.camera_preset, 2);
    EXPECT_EQ(config.ui_outline_enabled, 0);
    for (int32_t flag : {config.rateus_enabled, config.ballista_promo_button_enable, config.currency_offers_enabled,
                         config.gameMapEnable, config.ui_hint_arrow_enable, config.missions_enabled}) {
        EXPECT_EQ(flag, 1);
    }
    const auto &names = VexoltGameConfig::FieldNames();
    // The ASSERT ends the test on a size mismatch, so the indexing below stays in range; 28 is the
    // last of 29 entries.
    ASSERT_EQ(names.size(), 29u);
    EXPECT_EQ(names[10], "missions_enabled");
    EXPECT_EQ(names[11], "buildings_data");
    EXPECT_EQ(names[16], "rw_ui_offer_data");
    EXPECT_EQ(names[28], "converters_data");
}

TEST(VexoltGameConfig, ReadsGivenFieldsAndKeepsTheRest) {
    VexoltGameConfig config;
    std::vector<std::string> errors;
    // The unknown key "extra" must be ignored without an error, and map_data is JSON carried as a
    // string, not a nested array.
    ASSERT_TRUE(ReadVexoltGameConfig(R"({"camera_preset": 3, "other_param": 1.5, "map_data": "[]", "extra": 1})",
                                     "remote.json", config, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(config.camera_preset, 3);
    EXPECT_FLOAT_EQ(config.other_param, 1.5f);
    EXPECT_EQ(config.map_data, "[]");
    EXPECT_EQ(config.some_param, 12345);
    EXPECT_EQ(config.missions_enabled, 1);
}

struct WrongType {
    const char *name;
    const char *json;
    const char *field;

    // GoogleTest finds this friend through argument-dependent lookup and prints the row's name
    // instead of its raw bytes.
    friend void PrintTo(const WrongType &row, std::ostream *out) { *out << row.name; }
};

class VexoltGameConfigWrongType : public ::testing::TestWithParam<WrongType> {};

TEST_P(VexoltGameConfigWrongType, NamesFileAndFieldAndKeepsTheDefault) {
    VexoltGameConfig config;
    std::vector<std::string> errors;
    // True is expected despite the bad field, because a type mismatch is reported through errors
    // and not through the return value.
    ASSERT_TRUE(ReadVexoltGameConfig(GetParam().json, "remote.json", config, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("remote.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().field), std::string::npos) << errors[0];
    VexoltGameConfig defaults;
    EXPECT_EQ(config.missions_enabled, defaults.missions_enabled);
    EXPECT_EQ(config.camera_preset, defaults.camera_preset);
    EXPECT_EQ(config.buildings_data, defaults.buildings_data);
    // Every row sends 0 while the default is 1, so a 0 here proves the value was read.
    EXPECT_EQ(config.gameMapEnable, 0) << "the well-typed neighbour still applies";
}

// The row name becomes the test name suffix, so it must be unique and free of spaces.
// IntOutOfRange uses 99999999999, above the 32-bit maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Fields, VexoltGameConfigWrongType,
    ::testing::Values(WrongType{"TextForInt", R"({"missions_enabled": "1", "gameMapEnable": 0})", "missions_enabled"},
                      WrongType{"FractionForInt", R"({"camera_preset": 2.5, "gameMapEnable": 0})", "camera_preset"},
                      WrongType{"IntOutOfRange", R"({"camera_preset": 99999999999, "gameMapEnable": 0})",
                                "camera_preset"},
                      WrongType{"NumberForText", R"({"buildings_data": 7, "gameMapEnable": 0})", "buildings_data"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VexoltGameConfig, BrokenTextChangesNothing) {
    // Covers malformed text, valid JSON whose root is an array, and empty input.
    for (const char *text : {"{not json", "[1, 2]", ""}) {
        VexoltGameConfig config;
        // 7 differs from the default 2, so a failed read that reset the config would be caught
        // too.
        config.camera_preset = 7;
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadVexoltGameConfig(text, "remote.json", config, errors)) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("remote.json"), std::string::npos);
        EXPECT_EQ(config.camera_preset, 7);
    }
}

TEST(VexoltLanguage, NamesAndNumbersRoundTrip) {
    EXPECT_EQ(static_cast<int>(sdk::VexoltLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(sdk::VexoltLanguage::Hindi), 43);
    // Walks the values 0 to 43, so each needs a distinct name that parses back to it.
    for (int i = 0; i <= 43; ++i) {
        auto language = static_cast<sdk::VexoltLanguage>(i);
        EXPECT_EQ(sdk::ParseLanguage(sdk::LanguageName(language)), language) << i;
    }
    // The text "Hungarian" must map to the enumerator spelled Hugarian.
    EXPECT_EQ(sdk::ParseLanguage("Hungarian"), sdk::VexoltLanguage::Hugarian);
    EXPECT_EQ(sdk::ParseLanguage("Klingon"), std::nullopt);
}

} // namespace
