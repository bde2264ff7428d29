/*
 * Checks how a player's level follows the balance of experience currencies, and how the Player
 * values notify their observers. PlayerFixture defines the currencies and the threshold table, and
 * Start then builds the services and applies a save. Events from the currency controller, the
 * saves and the level service all land in one journal of strings, in the order they happen. That
 * order is part of what is compared, so moving a save or a notification breaks a case even when
 * the final level is right.
 */
#include "CurrencyFixture.h"

#include "game/config/currencies/Player.h"
#include "game/config/currencies/PlayerService.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using currency_test::CurrencyFixture;
using game::CurrencyController;
using Journal = std::vector<std::string>;

// Experience table 0, 10, 20, 30: level 2 at 10, level 3 at 30, level 4 at 60.
class PlayerFixture : public CurrencyFixture {
public:
    // An absent table leaves the levels asset unregistered, while an empty vector registers an
    // asset without entries, so both situations can be tested.
    explicit PlayerFixture(std::optional<std::vector<int32_t>> xpLevels = std::vector<int32_t>{0, 10, 20, 30}) {
        Define("Wood", R"({"startValue": 10})");
        Define("Xp", R"({"isXp": true})");
        if (xpLevels) {
            levels.XpLevels = *xpLevels;
            resources.assets[game::GameConfig::PathLevelsData] = &levels;
        }
    }
    // The service is disposed before the base fixture's bus and controller are destroyed. Tests
    // that skip Start leave the pointer null, hence the check.
    ~PlayerFixture() override {
        if (service)
            service->Dispose();
    }

    // Builds both services and applies a save with the level and experience.
    void Start(int32_t savedLevel, int32_t savedXp) {
        Make();
        service = std::make_unique<game::PlayerService>(bus, config, *controller, player);
        service->Initialize();
        service->OnLevelUp().Subscribe(
            [this](int32_t level) { journal.push_back("levelup " + std::to_string(level)); });
        service->OnXpUpdate().Subscribe([this](const game::OnXpUpdateData &data) {
            journal.push_back("xp " + std::to_string(data.DifferenceXp) + "/" + std::to_string(data.NextLevelXpBound));
        });
        auto saved = std::make_shared<game::GameDataVo>();
        saved->PlayerLevel = savedLevel;
        saved->Currencies->Set("Xp", savedXp);
        gameData = saved;
        // The controller takes the save first, so the balances are settled when the level service
        // publishes progress. Clearing the journal between the two loads leaves just the level
        // service's entries.
        controller->SetLoadedData(saved, false);
        journal.clear();
        service->SetLoadedData(saved, false);
        // Reads the level when the note is requested, not when Start runs, so a save entry shows
        // the level held at that moment.
        saveNote = [this] { return "level=" + std::to_string(gameData->PlayerLevel); };
    }

    game::LevelsConfig levels;
    game::Player player;
    std::unique_ptr<game::PlayerService> service;
};

struct ChangeRow {
    const char *name;
    int32_t savedLevel;
    int32_t savedXp;
    std::function<void(CurrencyController &, CurrencyFixture &)> change;
    Journal journal;
    int32_t level;
};

TEST(PlayerService, LevelFollowsExperienceInsideTheCurrencyOperation) {
    // A progress entry is the experience past the start of the player's level, then the bound of
    // the next level. Going from 15 to 70 passes 30 and 60, so levels 3 and 4 are each saved and
    // announced before the one progress entry, 70 - 60 = 10 against 30. Falling to 5 gives -5/10:
    // the kept level 2 starts at 10, while the bound is looked up from the experience.
    const std::vector<ChangeRow> rows = {
        {"15 at level 1: one level-up, saved before the add's own save",
         1,
         0,
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Xp", 15)); },
         {"change Xp", "save level=2", "levelup 2", "xp 5/20", "add Xp : 15", "sound Xp", "save level=2"},
         2},
        {"15 to 70 at level 2: two level-ups in rising order",
         2,
         15,
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Xp", 55)); },
         {"change Xp", "save level=3", "levelup 3", "save level=4", "levelup 4", "xp 10/30", "add Xp : 55", "sound Xp",
          "save level=4"},
         4},
        {"exactly 10 reaches level 2",
         1,
         0,
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Xp", 10)); },
         {"change Xp", "save level=2", "levelup 2", "xp 0/20", "add Xp : 10", "sound Xp", "save level=2"},
         2},
        {"falling from 15 to 5 keeps level 2",
         2,
         15,
         [](auto &c, auto &f) { c.SpendCurrency(f.Amount("Xp", 10)); },
         {"change Xp", "xp -5/10", "spend Xp : 10", "sound Xp", "save level=2"},
         2},
        {"set to 30 climbs to level 3",
         1,
         0,
         [](auto &c, auto &f) { c.SetCurrency(f.Amount("Xp", 30)); },
         {"change Xp", "save level=2", "levelup 2", "save level=3", "levelup 3", "xp 0/30", "save level=3"},
         3},
        {"a saved level above the table is kept",
         9,
         70,
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Xp", 5)); },
         {"change Xp", "xp 15/30", "add Xp : 5", "sound Xp", "save level=9"},
         9},
        {"another currency publishes nothing",
         1,
         0,
         [](auto &c, auto &f) { c.AddCurrency(f.Amount("Wood", 50)); },
         {"change Wood", "add Wood : 50", "sound Wood", "save level=1"},
         1},
    };
    for (const ChangeRow &row : rows) {
        SCOPED_TRACE(row.name);
        PlayerFixture f;
        f.Start(row.savedLevel, row.savedXp);
        f.journal.clear();
        row.change(*f.controller, f);
        EXPECT_EQ(f.journal, row.journal);
        EXPECT_EQ(f.player.Level().Value(), row.level);
        EXPECT_EQ(f.gameData->PlayerLevel, row.level);
    }
}

struct LoadRow {
    const char *name;
    int32_t savedLevel;
    int32_t savedXp;
    int32_t level;
    Journal journal;
};

TEST(PlayerService, LoadTakesTheSavedLevelAsItIsAndPublishesProgress) {
    // With 70 experience at saved level 1 the distance counts from 0, but the bound 30 belongs to
    // level 4, where 70 falls. Saved level 9 counts from 60, the start of the table's last level.
    const std::vector<LoadRow> rows = {
        {"level 1 with no experience", 1, 0, 1, {"xp 0/10"}},
        {"a saved level 0 starts at 1", 0, 0, 1, {"xp 0/10"}},
        {"the level is not recomputed on load", 1, 70, 1, {"xp 70/30"}},
        {"a saved level above the table", 9, 70, 9, {"xp 10/30"}},
    };
    for (const LoadRow &row : rows) {
        SCOPED_TRACE(row.name);
        PlayerFixture f;
        f.Start(row.savedLevel, row.savedXp);
        EXPECT_EQ(f.journal, row.journal) << "no level-up and no save on load";
        EXPECT_EQ(f.player.Level().Value(), row.level);
        EXPECT_EQ(f.player.Xp().Value(), row.savedXp);
    }

    PlayerFixture f;
    f.Start(1, 0);
    int32_t bound = 0;
    EXPECT_EQ(f.service->GetLevelByXp(bound), 1);
    EXPECT_EQ(bound, 10);
    EXPECT_EQ(f.service->GetDifferenceXp(), 0);
}

TEST(PlayerService, NegativeSavedLevelStartsAtOneWithAnError) {
    PlayerFixture f;
    engine::LogCapture log;
    f.Start(-3, 0);
    EXPECT_EQ(f.player.Level().Value(), 1);
    EXPECT_TRUE(log.Contains("[PlayerService] saved PlayerLevel -3 is negative"));
}

TEST(PlayerService, EveryExperienceCurrencyIsPublishedOnLoadInDefinitionOrder) {
    PlayerFixture f;
    // Star is defined after Xp and Start saves no amount for it, so its start value 12 is
    // published second and is what the player's Xp ends up holding.
    f.Define("Star", R"({"isXp": true, "startValue": 12})");
    f.Start(1, 3);
    EXPECT_EQ(f.journal, (Journal{"xp 3/10", "xp 12/20"}));
    EXPECT_EQ(f.player.Xp().Value(), 12);
}

TEST(PlayerService, MissingOrEmptyExperienceTableActsAsASingleZero) {
    for (const auto &table : {std::optional<std::vector<int32_t>>(), std::optional(std::vector<int32_t>{})}) {
        SCOPED_TRACE(table ? "empty table" : "no table");
        PlayerFixture f(table);
        f.Start(1, 5);
        f.controller->AddCurrency(f.Amount("Xp", 10));
        // A lone zero entry offers no level to climb to, so the bound stays 0 and adding 10 just
        // moves progress from 5 to 15.
        EXPECT_EQ(f.journal, (Journal{"xp 5/0", "change Xp", "xp 15/0", "add Xp : 10", "sound Xp", "save level=1"}));
        EXPECT_EQ(f.player.Level().Value(), 1);
    }
}

TEST(PlayerService, LevelUpBeforeTheSaveIsAppliedIsNotSaved) {
    PlayerFixture f;
    f.Make();
    // Start is bypassed so that the add arrives with no saved game applied; the level in memory
    // still rises to 2.
    game::PlayerService service(f.bus, f.config, *f.controller, f.player);
    service.Initialize();
    engine::LogCapture log;
    f.controller->AddCurrency(f.Amount("Xp", 15));
    EXPECT_EQ(f.player.Level().Value(), 2);
    EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "save"), 0);
    EXPECT_TRUE(log.Contains("[PlayerService] level up before the saved game is applied"));
    service.Dispose();
}

TEST(PlayerService, DisposalStopsFollowingTheCurrency) {
    PlayerFixture f;
    f.Start(1, 0);
    // The fixture's destructor disposes the service again, so Dispose has to tolerate a second
    // call.
    f.service->Dispose();
    f.journal.clear();
    f.controller->AddCurrency(f.Amount("Xp", 15));
    EXPECT_EQ(f.player.Level().Value(), 1);
    EXPECT_EQ(f.journal, (Journal{"change Xp", "add Xp : 15", "sound Xp", "save level=1"}));
}

TEST(Player, UpdateCommandRunsAfterEverySetAndObserversSeeNewValues) {
    game::Player player;
    Journal seen;
    player.Xp().Subscribe([&](int32_t xp) { seen.push_back("xp " + std::to_string(xp)); });
    player.Level().Subscribe([&](int32_t level) { seen.push_back("level " + std::to_string(level)); });
    player.UpdatePlayerReactiveCommand().Subscribe([&] { seen.push_back("update"); });

    player.SetXp(5);
    // Repeating a value notifies no experience observer but still runs the update command. The
    // entries xp 0 and level 1 come from subscribing, which delivers the current value at once.
    player.SetXp(5);
    player.SetLevel(2);
    EXPECT_EQ(seen, (Journal{"xp 0", "level 1", "xp 5", "update", "update", "level 2", "update"}));
}

} // namespace
