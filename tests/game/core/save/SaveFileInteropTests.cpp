// The save file against an independent implementation of the format:
// Python's standard library (base64, zlib raw deflate, json).

#include "SaveTestProfiles.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/save/LocalStorageDao.h"
#include "platform/DiskFileSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs a Python program, handing it `argument`; its standard output.
std::string RunPython(const std::string &program, const std::string &argument, int &status) {
    // The process id keeps parallel test processes from overwriting each other's script. Within
    // one process each call uses the same name again.
    fs::path script = fs::temp_directory_path() / ("castle-save-interop-" + std::to_string(::getpid()) + ".py");
    // The unnamed stream closes here, so the script is complete on disk before Python opens it.
    std::ofstream(script) << program;
    // The single quotes keep the shell from splitting the argument or taking a "|" in it for a
    // pipe, so the argument must not contain a single quote itself. Standard error is merged into
    // the output so that a Python traceback shows up in the test's failure message.
    std::string command = "python3 '" + script.string() + "' '" + argument + "' 2>&1";
    std::string output;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // -1 differs from the 0 that callers require, so a shell that could not be started fails
        // the test.
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    // Ends when fread returns 0. The count is passed on because the buffer has no terminator and
    // the last block is usually short.
    while (size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), count);
    // Waits for Python to end and gives its wait status, which is 0 only for a normal exit with
    // code 0. A failed assert in the script makes it nonzero.
    status = ::pclose(pipe);
    // Deleted after the wait, since Python might not have read the script yet.
    fs::remove(script);
    return output;
}

// A store on a real folder, because Python has to open the same file by its path. Unlike the
// folder of the disk tests, this one is created up front: the second test lets Python write there
// before the store has saved anything.
class SaveFileInterop : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("castle-interop-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        // Built here and not as a plain member, because its folder depends on the name of the
        // running test.
        dao = std::make_unique<LocalStorageDao<GameDataVo>>(
            files, _folder.string(), "/gamedata",
            std::make_shared<const JsonSerializerSettings>(JsonSerializerSettings::WithCustomResolver()));
    }
    // The store is still alive at this point and ends with the fixture, so a test has to flush its
    // saves before it returns; a late write would follow the deletion.
    void TearDown() override { fs::remove_all(_folder); }

    std::string Path() const { return (_folder / "gamedata").string(); }

    fs::path _folder;
    // Stays above dao so that it is destroyed after the store that writes through it.
    engine::DiskFileSystem files;
    std::unique_ptr<LocalStorageDao<GameDataVo>> dao;
};

TEST_F(SaveFileInterop, FileWrittenByTheGameDecodesWithPythonsStandardLibrary) {
    auto data = testing::FilledProfile();
    bool saved = false;
    dao->Save(*data, [&](bool success, int) { saved = success; });
    // The file may be incomplete, and saved still false, until this returns.
    dao->Flush();
    ASSERT_TRUE(saved);

    // Decoding strictly and encoding again must give the same bytes, which rules out line breaks
    // and loose padding that a lenient decoder would accept. The window bits of -15 make Python
    // expect a raw stream, so a zlib header would raise an error. The prints then pick out values
    // whose spelling or order could differ between JSON writers.
    const std::string program = R"PY(
import base64, json, sys, zlib
raw = open(sys.argv[1], 'rb').read()
assert raw.isascii() and not raw.endswith(b'\n') and not raw.startswith(b'\xef\xbb\xbf'), 'not bare ASCII'
assert base64.b64encode(base64.b64decode(raw, validate=True)) == raw, 'not canonical Base64'
text = zlib.decompress(base64.b64decode(raw), -15).decode('utf-8')
assert text.encode('utf-8')[:3] != b'\xef\xbb\xbf', 'byte-order mark'
record = json.loads(text)
print(list(record)[0])
print(record['LevelVo'] == record['LevelMainVo'])
print(record['MissionProgress']['Progress'], record['LevelVo']['RwChests']['chest-1']['TimePassedSeconds'])
print(json.dumps(record['LevelVo']['CollectionStockZone']), record['UtcTime'])
print(list(record['CompleteLevelStarsCount']))
)PY";
    int status = 0;
    std::string output = RunPython(program, Path(), status);
    // Checked before the text, so a Python error is shown as such and not as a mismatch of values.
    ASSERT_EQ(status, 0) << output;
    // "0.1" shows that a float is written in its short form and not widened to
    // 0.10000000149011612. "42.0" shows that a whole float keeps its decimal point, as Python
    // would print 42 otherwise. The keys '1', '0' come in the order of the record, not sorted.
    EXPECT_EQ(output, "ApplicationVersion\n"
                      "True\n"
                      "0.1 42.0\n"
                      "{\"b-guid-2\": [{\"Id\": \"Wood\", \"Amount\": 3}, {\"Id\": \"Stone\", \"Amount\": 4}]} "
                      "2024-03-01T10:20:30.5Z\n"
                      "['1', '0']\n");
}

TEST_F(SaveFileInterop, FileDeflatedByPythonAtLevel9LoadsFieldForField) {
    // RunPython passes on a single argument, so the source and target paths are joined with "|"
    // and split again here; neither path may contain that character. Level 9 makes a stream the
    // game's own default level need not produce, so the reader cannot rely on its own compressor's
    // choices.
    const std::string program = R"PY(
import base64, sys, zlib
source = open(sys.argv[1].split('|')[0], 'rb').read()
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
packed = packer.compress(source) + packer.flush()
open(sys.argv[1].split('|')[1], 'wb').write(base64.b64encode(packed))
)PY";
    int status = 0;
    std::string output = RunPython(program, std::string(SAVE_FIXTURE_DIR) + "/foreign_profile.json|" + Path(), status);
    ASSERT_EQ(status, 0) << output;

    std::shared_ptr<GameDataVo> data;
    bool success = false;
    // Load answers before it returns, so both locals can be checked right after it.
    dao->Load([&](bool ok, std::shared_ptr<GameDataVo> record, int) {
        success = ok;
        data = std::move(record);
    });
    ASSERT_TRUE(success);
    ASSERT_NE(data, nullptr);

    EXPECT_EQ(data->ApplicationVersion, "0.9.7");
    EXPECT_EQ(data->UtcTime, DateTime::FromParts(2024, 3, 1, 10, 20, 30, DateTimeKind::Utc, 5'000'000));
    EXPECT_EQ(data->LevelPlayerVirtual, 14);
    EXPECT_EQ(data->LaunchCount, 21);
    EXPECT_EQ(data->LastLevelIndex, 1);
    EXPECT_EQ(data->LastTownHallLevel, 0);
    EXPECT_EQ(data->LastMarketLevel, 2);
    EXPECT_EQ(data->LastCharacterUpgradeLevel, 3);
    EXPECT_EQ(data->PlayerLevel, 8);
    EXPECT_EQ(data->BallistaLevel, 2);
    EXPECT_EQ(data->MissionIndex, 11);
    EXPECT_TRUE(data->HasMissionActiveReward);
    EXPECT_EQ(data->MissionProgress->MissionType, "Get_X_ResOfType_Y");
    // 12.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(data->MissionProgress->Progress, 12.5f);
    EXPECT_EQ(data->MissionBattleWinCount, 1);
    ASSERT_NE(data->MissionAnalyticsData, nullptr);
    EXPECT_EQ(data->MissionAnalyticsData->MissionDataNumber, 11);
    EXPECT_EQ(data->MissionAnalyticsData->DeathCount, 3);
    EXPECT_EQ(data->MissionAnalyticsData->HeroDeathCount, 1);
    EXPECT_EQ(data->MissionAnalyticsData->CastleCount, 0);
    EXPECT_EQ(*data->MissionAnalyticsData->BuildingsBuilds, (std::vector<std::string>{"Sawmill", "Quarry"}));
    // The list is dereferenced, so it has to be present and empty, not null.
    EXPECT_TRUE(data->MissionAnalyticsData->BuildingsUpgrade->empty());
    EXPECT_EQ(data->UiOfferActivateCount, 4);
    EXPECT_EQ(*data->LevelUpRaw, std::vector<int32_t>{5});
    ASSERT_EQ(data->CompleteLevelStarsCount->Count(), 2u);
    // The table holds the keys 2 and 0 and starts with 2: the order of the file is kept, where a
    // sorted table would start with 0.
    EXPECT_EQ(data->CompleteLevelStarsCount->begin()->first, 2);
    EXPECT_EQ(*data->CompleteLevelStarsCount->Find(0), 1);
    EXPECT_EQ(data->CreateAccountDateTime, DateTime::FromParts(2023, 11, 5, 8, 0, 0, DateTimeKind::Utc));
    ASSERT_EQ(data->MainPlayerUpgrades->size(), 2u);
    EXPECT_EQ(data->MainPlayerUpgrades->at(0)->Type, EUpgradeSequenceType::Health);
    EXPECT_EQ(data->MainPlayerUpgrades->at(1)->Level, 1);
    EXPECT_EQ(*data->UnitsUpgrades->Find("barracks-1"), 2);

    // Refers into data, which must stay alive for as long as level is used.
    const LevelVo &level = *data->LevelVo;
    EXPECT_EQ(level.Version, 4);
    EXPECT_FALSE(level.Id.has_value());
    ASSERT_EQ(level.BuildingVo->Count(), 2u);
    EXPECT_EQ(level.BuildingVo->begin()->first, "keep-guid");
    // Find points at the stored value, which is itself a pointer to the building, hence the star
    // and the arrow.
    EXPECT_EQ((*level.BuildingVo->Find("keep-guid"))->Level, 5);
    EXPECT_TRUE((*level.BuildingVo->Find("keep-guid"))->ShouldTransfer);
    EXPECT_TRUE((*level.BuildingVo->Find("farm-guid"))->IsDestroy);
    EXPECT_EQ(*level.BuildingBuildPrepare, std::vector<std::string>{"farm-guid"});
    EXPECT_EQ(*level.CollectedResourceDestroyed, (std::vector<std::string>{"tree-1", "rock-4"}));
    const RwChestVo &chest = **level.RwChests->Find("chest-a");
    EXPECT_EQ(chest.CurrentIndex, 2);
    EXPECT_TRUE(chest.IsActive);
    EXPECT_EQ(chest.TimePassedSeconds, 30.0f);
    EXPECT_TRUE(level.RwUiOffer->IsActive);
    // Far above 2147483647, so a field or parser limited to 32 bits would fail here.
    EXPECT_EQ(level.RwUiOffer->LastUsedTime, 1234567890123LL);
    EXPECT_EQ(level.RwUiOffer->Index, 1);
    EXPECT_TRUE(level.SceneCharactersDestroyed->empty());
    // The repeated name has to survive: this is a list with one entry for each character, not a
    // set of names.
    EXPECT_EQ(*level.CreatedCharacters, (std::vector<std::string>{"Archer", "Archer"}));
    // A table inside a table: the outer key finds the inner table, and the inner key finds the
    // amount.
    EXPECT_EQ(*(*level.BuildZoneAccumulated->Find("farm-guid"))->Find("Stone"), 4);
    EXPECT_TRUE(level.UpgradeZoneAccumulated->Empty());
    EXPECT_EQ(*(*level.TradeTentCollectedZoneAccumulated->Find("tent-guid"))->Find("Meat"), 6);
    EXPECT_EQ(level.TutorialStepActive, "step-9");
    EXPECT_EQ(*level.TutorialStepsCompleted, std::vector<std::string>{"step-1"});
    EXPECT_TRUE(level.CheckStartCurrencies);
    EXPECT_EQ(*level.BallistasLastUsedTime->Find("ballista-guid"),
              DateTime::FromParts(2024, 2, 29, 23, 59, 59, DateTimeKind::Utc, 2'500'000));
    const auto &piles = **level.CollectionStockZone->Find("keep-guid");
    ASSERT_EQ(piles.size(), 2u);
    EXPECT_EQ(piles[1]->Id(), "Gold");
    EXPECT_EQ(piles[1]->Amount(), 2);
    EXPECT_FALSE(piles[1]->IsValid());

    // Compares the pointers: the two levels must be separate objects. The building counts, 2 above
    // and 1 below, show that each was filled from its own part of the file.
    ASSERT_NE(data->LevelMainVo, data->LevelVo);
    EXPECT_EQ(data->LevelMainVo->BuildingVo->Count(), 1u);
    EXPECT_TRUE(data->LevelMainVo->CollectionStockZone->Empty()); // missing: the constructor's table
    const ArmyTransferVo &army = *data->ArmyTransfer->at(0);
    EXPECT_EQ(army.BuildingId, "Barracks");
    EXPECT_EQ(*army.Characters, (std::vector<std::string>{"Knight", "Archer"}));
    EXPECT_EQ(army.SquadIndex, 2);
    EXPECT_EQ(data->Currencies->Count(), 3u);
    EXPECT_EQ(*data->Currencies->Find("Xp"), 1300);
    // The first star follows the pointer from Find, the second the pointer stored in the table.
    const CurrencyTransaction &credit = **data->CurrenciesAddTransaction->Find("piece-guid");
    EXPECT_EQ(credit.Id, "Gold");
    EXPECT_EQ(credit.Amount, 3);
    EXPECT_EQ(credit.Guid, "piece-guid");
    EXPECT_EQ(credit.CreatedDateTime, DateTime::FromParts(2024, 3, 1, 10, 20, 29, DateTimeKind::Utc, 1'250'000));
    EXPECT_EQ(*data->PurchaseTransactionsId, std::vector<std::string>{"GPA.1234"});
    EXPECT_EQ(*data->PurchasesProductId, std::vector<std::string>{"no_ads"});
    EXPECT_TRUE(data->HasBuildNoAdsBuilding);
    EXPECT_EQ(*data->LastRewardCurrenciesInBattleForMissions->Find("Gold"), 40);
    EXPECT_TRUE(data->NoAdsOffer->IsActiveDiscount);
    EXPECT_EQ(data->NoAdsOffer->LastUsedTime, 7200);
    EXPECT_TRUE(data->HasShowMap);
}

} // namespace
} // namespace game
