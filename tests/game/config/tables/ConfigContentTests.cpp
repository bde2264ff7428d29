/*
 * Reads the shipped JSON under CASTLE_CONTENT_DIR with the game's own readers and checks that the
 * content is complete and that its parts agree. The fixture first parses the currency files into a
 * map keyed by file stem. The second test then reads the settings assets and their row files, and
 * uses that map to turn currency ids into amounts and to check the ids that shop items name. The
 * readers report into one errors list, so a single emptiness check covers the set-up as well as
 * the test's own reads.
 */
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/SettingsJson.h"
#include "game/config/tables/UiSettings.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = CASTLE_CONTENT_DIR;

// A path that cannot be opened gives an empty string here rather than a failure, so a missing file
// only shows in what the reader makes of empty text. Binary mode keeps line endings as they are on
// disk.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Joined(const std::vector<std::string> &errors) {
    std::string text;
    for (const auto &error : errors)
        text += error + "\n";
    return text;
}

// The shipped currency definitions, by id.
class ShippedContent : public testing::Test {
protected:
    // A missing currency folder makes the directory iterator throw, which fails the test before
    // its body runs.
    void SetUp() override {
        std::vector<fs::path> files;
        for (const auto &entry : fs::directory_iterator(kContent / "Game/Currency")) {
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        // Directory iteration has no defined order. Sorting makes the files read, and any errors
        // appear, in the same order on each run.
        std::sort(files.begin(), files.end());
        for (const auto &file : files) {
            auto currency = std::make_unique<game::CurrencyData>();
            // The id comes from the file name, not from the JSON: Gold.json gives the name "Gold",
            // the asset path "Game/Currency/Gold" and the map key "Gold".
            std::string name = file.stem().string();
            currency->SetIdentity("Game/Currency/" + name, name);
            currency->ReadJson(ReadFile(file), "Game/Currency/" + name + ".json", errors);
            currencies[name] = std::move(currency);
        }
    }

    // Builds an amount on the definition held in the map, or returns null for an id with no file.
    // The map keeps ownership of the definition, so the amounts must not be used after the fixture
    // is gone.
    game::CurrencyAmountPtr Resolve(const std::string &id, int32_t amount) {
        auto found = currencies.find(id);
        if (found == currencies.end())
            return nullptr;
        return std::make_shared<game::CurrencyAmount>(found->second.get(), amount);
    }

    std::map<std::string, std::unique_ptr<game::CurrencyData>> currencies;
    std::vector<std::string> errors;
};

TEST_F(ShippedContent, CurrenciesReadAndRolesAreUnique) {
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    for (const char *id : {"Wood", "Stone", "Gold", "Xp", "Ticket", "BallistaXp"}) {
        EXPECT_EQ(currencies.count(id), 1u) << "missing currency " << id;
    }
    // Each role flag adds 0 or 1, so a total other than 1 means that either no currency has the
    // role or several claim it.
    int xp = 0, tickets = 0, ballistaXp = 0;
    for (const auto &[id, currency] : currencies) {
        xp += currency->IsXp();
        tickets += currency->IsTicket();
        ballistaXp += currency->IsBallistaXp();
        const std::string &target = currency->Refs().convertToCurrency;
        // An empty target means no conversion; any other value has to be the file stem of a loaded
        // currency.
        EXPECT_TRUE(target.empty() || currencies.count(target) == 1) << id << " converts to unknown " << target;
        EXPECT_GT(currency->ItemFlyRate(), 0) << id;
    }
    EXPECT_EQ(xp, 1);
    EXPECT_EQ(tickets, 1);
    EXPECT_EQ(ballistaXp, 1);
}

TEST_F(ShippedContent, SettingsAssetsAndTheirRowsRead) {
    // Starts after SetUp has run, so the count at the end covers only messages logged by this
    // test's own reads.
    engine::LogCapture log;
    const fs::path configs = kContent / "Game/ConfigsData";
    const fs::path json = kContent / "Json";

    // Here and below the settings asset is read first and the rows second, both into the same
    // object.
    game::GameConfig config;
    config.ReadJson(ReadFile(configs / "GameData.json"), "Game/ConfigsData/GameData.json", errors);
    game::ReadTableRowsJson(ReadFile(json / "GameData.json"), "Json/GameData.json", config, errors);

    game::AdConfig ads;
    // The ads reader gets the fixture's lookup as a callback. An unknown currency id comes back
    // from it as null.
    ads.ReadJson(
        ReadFile(configs / "AdsData.json"), "Game/ConfigsData/AdsData.json",
        [&](const std::string &id, int32_t amount) { return Resolve(id, amount); }, errors);
    game::ReadTableRowsJson(ReadFile(json / "AdsData.json"), "Json/AdsData.json", ads, errors);

    game::ConfigIAP iap;
    game::ReadSettingsJson(ReadFile(configs / "IapData.json"), "Game/ConfigsData/IapData.json",
                           game::ConfigIAP::Settings(), &iap, errors);
    game::ReadTableRowsJson(ReadFile(json / "IapData.json"), "Json/IapData.json", iap, errors);

    game::ConfigOffers offers;
    // Offers have no settings fields, so an empty field table lets their asset go through the same
    // reader as the others. Levels do the same below.
    const quorvel::FieldTable<game::ConfigOffers> noOfferSettings("ConfigOffers");
    game::ReadSettingsJson(ReadFile(configs / "OffersData.json"), "Game/ConfigsData/OffersData.json", noOfferSettings,
                           &offers, errors);
    game::ReadTableRowsJson(ReadFile(json / "OffersData.json"), "Json/OffersData.json", offers, errors);

    game::LevelsConfig levels;
    const quorvel::FieldTable<game::LevelsConfig> noLevelSettings("LevelsConfig");
    game::ReadSettingsJson(ReadFile(configs / "LevelsData.json"), "Game/ConfigsData/LevelsData.json", noLevelSettings,
                           &levels, errors);
    game::ReadTableRowsJson(ReadFile(json / "LevelsData.json"), "Json/LevelsData.json", levels, errors);
    // Runs once the rows are in, because the XpLevels checks below look at the applied table.
    levels.ApplyData();

    game::UiSettings ui;
    game::ReadSettingsJson(ReadFile(configs / "UiSettings.json"), "Game/ConfigsData/UiSettings.json",
                           game::UiSettings::Settings(), &ui, errors);

    EXPECT_TRUE(errors.empty()) << Joined(errors);

    EXPECT_FALSE(config.GetAvailableLanguages().empty());
    for (auto reward : {ads.RewardMarketAddGold(), ads.RewardSquadAddGold(), ads.RewardUpgradesAddGold(),
                        ads.RewardUpgradesUnitAddGold()}) {
        // Stops the test here, since the next lines dereference the reward.
        ASSERT_NE(reward, nullptr);
        EXPECT_TRUE(reward->IsValid());
        EXPECT_GT(reward->Amount(), 0);
    }
    for (const auto &item : iap.ConfigIAPTableData) {
        EXPECT_TRUE(item.ShopItemCurrency.empty() || currencies.count(item.ShopItemCurrency) == 1)
            << "shop item of unknown currency " << item.ShopItemCurrency;
    }
    for (const char *offer : {"NoAds", "NoAds15", "NoAds30"}) {
        EXPECT_FALSE(offers.GetProductId(offer).empty()) << offer;
        EXPECT_GT(offers.GetOfferKeyValueData(offer).Tickets, 0) << offer;
    }
    EXPECT_GT(levels.XpLevels.size(), 5u);
    // The list holds one entry more than there are rows: 10 rows need 11 entries.
    EXPECT_EQ(levels.XpLevels.size(), levels.LevelsConfigData.size() + 1) << "every shipped level row has its xp";
    // Catches problems that are logged without being added to errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
