// The saved game as JSON text: member order and names at every level, nulls,
// the shared main-level record, and the reading rules (any order, any letter
// case, unknown and missing members, nulls, argument-only constructors).

#include "SaveTestProfiles.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveJsonSchema.h"
#include "game/core/save/SaveRecordJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

using nlohmann::ordered_json;
using Names = std::vector<std::string>;

// Tests in this file take their saved text from here, so they see the output with the custom
// resolver set. The resolver changes the text itself: SaveTextFormTests.cpp shows enumeration
// table keys written as numbers with it and as names without it.
std::string ToJson(const GameDataVo &data) {
    return SaveRecordJson<GameDataVo>::ToJson(data, JsonSerializerSettings::WithCustomResolver());
}

// A failed read is recorded with the reader's reason, but EXPECT_TRUE does not stop the test and
// the null pointer is still returned. Callers therefore assert on the result before they
// dereference it.
std::shared_ptr<GameDataVo> FromJson(std::string_view text) {
    std::string error;
    auto data = SaveRecordJson<GameDataVo>::FromJson(text, error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Works because ordered_json keeps members in the order of the text. The plain json type sorts
// object keys, so with it every order comparison would be made against alphabetical names.
Names MemberNames(const ordered_json &object) {
    Names names;
    for (const auto &item : object.items())
        names.push_back(item.key());
    return names;
}

// The comparison is on the whole vector, so a missing, extra, renamed or moved member fails. A
// field added to the saved record has to be added here at the position where it is written.
const Names kGameDataVo = {"ApplicationVersion",
                           "UtcTime",
                           "LevelPlayerVirtual",
                           "LaunchCount",
                           "LastLevelIndex",
                           "LastTownHallLevel",
                           "LastMarketLevel",
                           "LastCharacterUpgradeLevel",
                           "PlayerLevel",
                           "BallistaLevel",
                           "MissionIndex",
                           "HasMissionActiveReward",
                           "MissionProgress",
                           "MissionBattleWinCount",
                           "MissionAnalyticsData",
                           "UiOfferActivateCount",
                           "LevelUpRaw",
                           "CompleteLevelStarsCount",
                           "CreateAccountDateTime",
                           "MainPlayerUpgrades",
                           "UnitsUpgrades",
                           "LevelVo",
                           "LevelMainVo",
                           "ArmyTransfer",
                           "Currencies",
                           "CurrenciesAddTransaction",
                           "PurchaseTransactionsId",
                           "PurchasesProductId",
                           "HasBuildNoAdsBuilding",
                           "LastRewardCurrenciesInBattleForMissions",
                           "NoAdsOffer",
                           "HasShowMap"};
// One list serves both LevelVo and LevelMainVo, as the two members hold the same record type.
const Names kLevelVo = {"Version",
                        "Id",
                        "BuildingVo",
                        "BuildingBuildPrepare",
                        "CollectedResourceDestroyed",
                        "RwChests",
                        "RwUiOffer",
                        "SceneCharactersDestroyed",
                        "CreatedCharacters",
                        "BuildZoneAccumulated",
                        "UpgradeZoneAccumulated",
                        "TradeTentCollectedZoneAccumulated",
                        "TutorialStepActive",
                        "TutorialStepsCompleted",
                        "CheckStartCurrencies",
                        "BallistasLastUsedTime",
                        "CollectionStockZone"};

// The name only labels failures. The pointer locates one sample of the record in the parsed file,
// and members is what that sample must list.
struct OrderRow {
    const char *name;
    ordered_json::json_pointer where;
    Names members;
};

TEST(SavedGameMemberOrder, EveryRecordListsItsFieldsInOrder) {
    // An empty pointer means the whole document. A trailing 0 picks the first element of a list,
    // while parts such as b-guid-2, chest-1 and piece-1 are table keys set by FilledProfile, so
    // renaming them there breaks these rows.
    const std::vector<OrderRow> rows = {
        {"GameDataVo", ordered_json::json_pointer(""), kGameDataVo},
        {"MissionProgressDto", ordered_json::json_pointer("/MissionProgress"), {"MissionType", "Progress"}},
        {"MissionAnalyticsDto",
         ordered_json::json_pointer("/MissionAnalyticsData"),
         {"MissionDataNumber", "DeathCount", "HeroDeathCount", "CastleCount", "BuildingsBuilds", "BuildingsUpgrade"}},
        {"UpgradeSequenceDto", ordered_json::json_pointer("/MainPlayerUpgrades/0"), {"Type", "Level"}},
        {"LevelVo", ordered_json::json_pointer("/LevelVo"), kLevelVo},
        {"LevelMainVo", ordered_json::json_pointer("/LevelMainVo"), kLevelVo},
        {"BuildingVo",
         ordered_json::json_pointer("/LevelVo/BuildingVo/b-guid-2"),
         {"Level", "IsDestroy", "ShouldTransfer"}},
        {"RwChestVo",
         ordered_json::json_pointer("/LevelVo/RwChests/chest-1"),
         {"CurrentIndex", "IsActive", "TimePassedSeconds"}},
        {"RwUiOfferVo", ordered_json::json_pointer("/LevelVo/RwUiOffer"), {"IsActive", "LastUsedTime", "Index"}},
        {"CurrencyAmount", ordered_json::json_pointer("/LevelVo/CollectionStockZone/b-guid-2/0"), {"Id", "Amount"}},
        {"ArmyTransferVo", ordered_json::json_pointer("/ArmyTransfer/0"), {"BuildingId", "Characters", "SquadIndex"}},
        {"CurrencyTransaction",
         ordered_json::json_pointer("/CurrenciesAddTransaction/piece-1"),
         {"Id", "Amount", "Guid", "CreatedDateTime"}},
        {"NoAdsOfferVo", ordered_json::json_pointer("/NoAdsOffer"), {"IsActiveDiscount", "LastUsedTime"}},
    };
    // FilledProfile is used because a new profile has nulls and empty tables where several of
    // these records would be, which leaves nothing to look at.
    ordered_json file = ordered_json::parse(ToJson(*testing::FilledProfile()));
    for (const OrderRow &row : rows) {
        // Looking up an absent path with at() throws, so a missing record ends the test here with
        // its row name. A wrong member list on the next line only fails its own row, and the loop
        // goes on.
        ASSERT_TRUE(file.contains(row.where)) << row.name;
        EXPECT_EQ(MemberNames(file.at(row.where)), row.members) << row.name;
    }
}

TEST(SavedGameText, IsCompactWithTablesInInsertionOrder) {
    std::string text = ToJson(*testing::FilledProfile());
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos); // the profile's texts hold no whitespace
    // FilledProfile sets key 1 before key 0. A table that sorted its keys would write 0 first and
    // fail here.
    EXPECT_NE(text.find(R"("CompleteLevelStarsCount":{"1":3,"0":2})"), std::string::npos);
    // The search text stops after the second key, so it checks the first building in full and only
    // the position of the second: b-guid-2 was inserted first and must stay first.
    EXPECT_NE(text.find(R"("BuildingVo":{"b-guid-2":{"Level":3,"IsDestroy":false,"ShouldTransfer":true},"b-guid-1":)"),
              std::string::npos);
    // The field is a float. Widened to double before printing, 0.1f would come out as
    // 0.10000000149011612, so this pins the shortest text that still names the same float.
    EXPECT_NE(text.find(R"("MissionProgress":{"MissionType":"WinBattle_X_Times","Progress":0.1})"), std::string::npos);
    EXPECT_NE(text.find(R"("TimePassedSeconds":42.0)"), std::string::npos);
    // Each amount is written with its Id and Amount alone, and the list keeps the order of the
    // push_back calls.
    EXPECT_NE(text.find(R"("CollectionStockZone":{"b-guid-2":[{"Id":"Wood","Amount":3},{"Id":"Stone","Amount":4}]})"),
              std::string::npos);
    // The fraction of 5,000,000 ticks is half a second. Its trailing zeros are dropped, and the Z
    // marks the UTC kind.
    EXPECT_NE(text.find(R"("UtcTime":"2024-03-01T10:20:30.5Z")"), std::string::npos);
}

TEST(SavedGameText, NewProfileWritesItsNullsAndRoundTrips) {
    GameDataVo fresh;
    ordered_json file = ordered_json::parse(ToJson(fresh));
    // Because at() throws for an absent member, this loop proves that null fields are written out
    // as null and not left out of the file.
    for (const char *pointer : {"/ApplicationVersion", "/MissionAnalyticsData", "/MainPlayerUpgrades", "/LevelVo/Id",
                                "/LevelMainVo/Id", "/LevelVo/TutorialStepActive", "/LevelMainVo/TutorialStepActive"}) {
        EXPECT_TRUE(file.at(ordered_json::json_pointer(pointer)).is_null()) << pointer;
    }
    // There is no Z at the end: an unset date-time has the unspecified kind, and its text carries
    // no zone.
    EXPECT_EQ(file["UtcTime"], "0001-01-01T00:00:00");
    // A new profile already holds a mission progress record with an empty type. Both the record
    // and its text are therefore non-null, unlike the analytics record above.
    EXPECT_EQ(file["MissionProgress"], ordered_json::parse(R"({"MissionType":"","Progress":0.0})"));
    EXPECT_EQ(file["LevelPlayerVirtual"], 1);
    EXPECT_EQ(file["LastTownHallLevel"], 0);

    auto read = FromJson(ToJson(fresh));
    ASSERT_TRUE(read);
    // Comparing the two texts covers every saved field at once, nulls included. The checks below
    // then look at the typed values, where a null and an empty value cannot be confused.
    EXPECT_EQ(ToJson(*read), ToJson(fresh));
    EXPECT_FALSE(read->ApplicationVersion.has_value());
    EXPECT_EQ(read->MissionAnalyticsData, nullptr);
    EXPECT_EQ(read->MainPlayerUpgrades, nullptr);
    EXPECT_EQ(read->CreateAccountDateTime, fresh.CreateAccountDateTime);
    // The kind travels only as the Z suffix. Text without a suffix would read back with the same
    // ticks but the unspecified kind.
    EXPECT_EQ(read->CreateAccountDateTime.Kind(), DateTimeKind::Utc);
}

TEST(SavedGameText, FilledProfileRoundTripsFieldForField) {
    auto original = testing::FilledProfile();
    auto read = FromJson(ToJson(*original));
    ASSERT_TRUE(read);
    EXPECT_EQ(ToJson(*read), ToJson(*original));
    EXPECT_EQ(read->MainPlayerUpgrades->at(0)->Type, EUpgradeSequenceType::Health);
    // Five billion is above 2,147,483,647, the largest 32-bit signed value, so this fails if the
    // number passes through a 32-bit integer on the way out or in.
    EXPECT_EQ(read->LevelVo->RwUiOffer->LastUsedTime, 5'000'000'000LL);
    EXPECT_FLOAT_EQ(read->MissionProgress->Progress, 0.1f);
    // An assertion, because the next line dereferences begin(), which is not allowed on an empty
    // table.
    ASSERT_EQ(read->CompleteLevelStarsCount->Count(), 2u);
    EXPECT_EQ(read->CompleteLevelStarsCount->begin()->first, 1); // the file's order
}

TEST(SavedGameText, SharedMainLevelRecordIsWrittenTwiceAndReadAsTwoObjects) {
    auto original = testing::FilledProfile();
    // Compares addresses, not contents. The rest of the test means something only while
    // FilledProfile stores one object in both fields.
    ASSERT_EQ(original->LevelVo, original->LevelMainVo);
    ordered_json file = ordered_json::parse(ToJson(*original));
    EXPECT_EQ(file["LevelVo"], file["LevelMainVo"]);
    // The second copy must be written in full, with no reference marker pointing back to the
    // first.
    EXPECT_EQ(file.dump().find("$ref"), std::string::npos);

    auto read = FromJson(ToJson(*original));
    ASSERT_TRUE(read);
    // The sharing is lost on reading. Code that relied on both fields being one object has to link
    // them again after a load, since a change to one no longer reaches the other, as the Version
    // check below shows.
    EXPECT_NE(read->LevelVo, read->LevelMainVo);
    read->LevelVo->Version = 99;
    EXPECT_EQ(read->LevelMainVo->Version, 4);
}

TEST(SavedGameReading, AcceptsAnyOrderAndLetterCaseAndSkipsUnknownMembers) {
    // The unknown member holds nested objects, lists and a null, so skipping it means stepping
    // over a whole value and resuming at the right comma. The same is asked one level down, inside
    // a building. Line breaks and spaces between tokens are accepted although the writer produces
    // none.
    auto read = FromJson(R"( {
        "futureField": {"nested": [1, {"deep": null}], "x": "y"},
        "missionindex": 7,
        "LEVELPLAYERVIRTUAL": 5,
        "levelMainVo": {"version": 4, "buildingVo": {"g": {"level": 2, "unknown": true}}},
        "ApplicationVersion": "1.0",
        "Currencies": {"Wood": 3, "Gold": 1}
    } )");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->MissionIndex, 7);
    EXPECT_EQ(read->LevelPlayerVirtual, 5);
    EXPECT_EQ(read->ApplicationVersion, "1.0");
    EXPECT_EQ(read->LevelMainVo->Version, 4);
    // Find gives a pointer to the stored value, and that value is itself a shared pointer, hence
    // the two steps to reach the building.
    EXPECT_EQ((*read->LevelMainVo->BuildingVo->Find("g"))->Level, 2);
    ASSERT_EQ(read->Currencies->Count(), 2u);
    // Wood stays first as in the file; sorted keys would have put Gold first.
    EXPECT_EQ(read->Currencies->begin()->first, "Wood");
}

TEST(SavedGameReading, EveryLetterCaseOfANameFillsTheSameField) {
    auto read = FromJson(R"({"launchcount": 1, "LaunchCount": 2, "LAUNCHCOUNT": 3})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->LaunchCount, 3); // all three name the field; the last one read stays
    auto level = FromJson(R"({"LevelVo": {"ID": "x"}})");
    EXPECT_EQ(level->LevelVo->Id, "x");
}

TEST(SavedGameReading, MissingMembersKeepConstructorValuesAndNullsSetNull) {
    // LevelVo is present but names only two of its members. That tells a null written in the file
    // apart from a member that is merely absent within the same record.
    auto read = FromJson(R"({"LevelUpRaw": null, "LevelVo": {"BuildingVo": null, "RwUiOffer": null},
                             "NoAdsOffer": null, "ApplicationVersion": null, "MissionProgress": null})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->LevelUpRaw, nullptr);
    EXPECT_EQ(read->LevelVo->BuildingVo, nullptr);
    EXPECT_EQ(read->LevelVo->RwUiOffer, nullptr);
    EXPECT_EQ(read->NoAdsOffer, nullptr);
    EXPECT_EQ(read->MissionProgress, nullptr);
    // Everything not in the file is as a new profile has it.
    EXPECT_EQ(read->LevelPlayerVirtual, 1);
    ASSERT_NE(read->LevelMainVo, nullptr);
    // The null for RwUiOffer was given under LevelVo only, so the main level must still have the
    // offer its constructor made.
    EXPECT_NE(read->LevelMainVo->RwUiOffer, nullptr);
    EXPECT_NE(read->Currencies, nullptr);
    EXPECT_NE(read->LevelVo->CollectionStockZone, nullptr);
    // This one is null for a different reason: the file does not mention it, and a new profile
    // starts without analytics.
    EXPECT_EQ(read->MissionAnalyticsData, nullptr);
}

TEST(SavedGameReading, ExistingMissionProgressIsFilledInPlace) {
    // The value is written as 3, without a decimal place, and must still be accepted for a float
    // field.
    auto read = FromJson(R"({"MissionProgress": {"Progress": 3}})");
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->MissionProgress->MissionType.has_value());
    EXPECT_EQ(*read->MissionProgress->MissionType, ""); // kept from the constructor's instance
    EXPECT_EQ(read->MissionProgress->Progress, 3.0f);
}

TEST(SavedGameReading, ArgumentOnlyRecordsAreBuiltFromTheirMembers) {
    // Members of these records are also matched in any order and letter case: p1 gives the amount
    // first and spells its identifier ID. The empty object p2 and the amount without an Id show
    // what stands in for missing arguments.
    auto read = FromJson(R"({
        "MissionAnalyticsData": {"MissionDataNumber": 12, "BuildingsUpgrade": ["Tower"]},
        "CurrenciesAddTransaction": {"p1": {"amount": 4, "ID": "Gold", "Guid": "p1"}, "p2": {}},
        "LevelVo": {"CollectionStockZone": {"b": [{"Id": "Wood", "Amount": 3}, {"amount": 2}, null]}}
    })");
    ASSERT_TRUE(read);
    const auto &analytics = *read->MissionAnalyticsData;
    EXPECT_EQ(analytics.MissionDataNumber, 12);
    ASSERT_NE(analytics.BuildingsBuilds, nullptr); // the constructor's empty list
    EXPECT_TRUE(analytics.BuildingsBuilds->empty());
    EXPECT_EQ(*analytics.BuildingsUpgrade, std::vector<std::string>{"Tower"});

    const auto &credit = **read->CurrenciesAddTransaction->Find("p1");
    EXPECT_EQ(credit.Id, "Gold");
    EXPECT_EQ(credit.Amount, 4);
    EXPECT_EQ(credit.Guid, "p1");
    EXPECT_EQ(credit.CreatedDateTime.Kind(), DateTimeKind::Utc); // stamped by the constructor
    // An empty object still produces a record: absent texts have no value and an absent number is
    // 0.
    const auto &empty = **read->CurrenciesAddTransaction->Find("p2");
    EXPECT_FALSE(empty.Id.has_value());
    EXPECT_FALSE(empty.Guid.has_value());
    EXPECT_EQ(empty.Amount, 0);

    const auto &piles = **read->LevelVo->CollectionStockZone->Find("b");
    // The null element keeps its place. The list has three entries with the last one null, so code
    // walking a loaded list has to expect null elements.
    ASSERT_EQ(piles.size(), 3u);
    EXPECT_EQ(piles[0]->Id(), "Wood");
    EXPECT_EQ(piles[0]->Amount(), 3);
    // A missing Id reads as empty text here, whereas the missing Id of a currency transaction
    // above has no value at all.
    EXPECT_EQ(piles[1]->Id(), "");
    EXPECT_EQ(piles[1]->Amount(), 2);
    EXPECT_EQ(piles[2], nullptr);
}

TEST(SavedGameReading, AmountReadBackHasNoDefinitionAndANewGuid) {
    auto original = testing::FilledProfile();
    // Keeps the amount that was saved, so that its Guid can be compared with the one of the amount
    // read back.
    auto written = (*original->LevelVo->CollectionStockZone->Find("b-guid-2"))->at(0);
    auto read = FromJson(ToJson(*original));
    ASSERT_TRUE(read);
    auto amount = (*read->LevelVo->CollectionStockZone->Find("b-guid-2"))->at(0);
    EXPECT_EQ(amount->Id(), "Wood");
    EXPECT_EQ(amount->Amount(), 3);
    // Only Id and Amount are in the text, so no currency definition comes back with the amount.
    // Until it has one, it does not count as valid.
    EXPECT_FALSE(amount->IsValid());
    EXPECT_EQ(amount->Currency(), nullptr);
    // The hyphenated form of a Guid has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(amount->Guid().size(), 36u);
    // Guid is not saved either, so it cannot be used to match an amount from before a save with
    // the one loaded afterwards.
    EXPECT_NE(amount->Guid(), written->Guid());
}

TEST(SavedGameReading, AmountWithADefinitionIsSavedUnderTheDefinitionsId) {
    // Declared before the profile on purpose of lifetime: locals are destroyed in reverse order,
    // so the definition outlives the amount that is given its address.
    CurrencyData wood;
    wood.SetIdentity("Game/Currency/Wood", "Wood");
    auto data = std::make_shared<GameDataVo>();
    auto piles = NewList<std::shared_ptr<CurrencyAmount>>();
    piles->push_back(std::make_shared<CurrencyAmount>(&wood, 5));
    data->LevelVo->CollectionStockZone->Set("b", piles);
    // SetId is not called on this amount, so the Wood in the text can only come from the
    // definition. It is the second argument of SetIdentity, not the longer path in the first.
    EXPECT_NE(ToJson(*data).find(R"("b":[{"Id":"Wood","Amount":5}])"), std::string::npos);
}

struct BrokenTextRow {
    const char *name;
    const char *text;

    // GoogleTest finds this function by argument lookup and uses it to show the parameter. Without
    // it the row would be printed as raw bytes.
    friend void PrintTo(const BrokenTextRow &row, std::ostream *out) { *out << row.name; }
};

class SavedGameBrokenText : public ::testing::TestWithParam<BrokenTextRow> {};

// Refusal has two parts: no partly filled profile is returned, and the caller's error text is
// filled in.
TEST_P(SavedGameBrokenText, IsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(SaveRecordJson<GameDataVo>::FromJson(GetParam().text, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Row names become test names, so they must be unique and free of spaces and punctuation. Null and
// Array are valid JSON but not a record. 2147483648 is one above the largest 32-bit integer and
// must be refused, not wrapped to a negative number. In UnknownMemberBroken the fault lies inside
// a member that would be skipped, so skipped values still have to be well formed.
INSTANTIATE_TEST_SUITE_P(Rows, SavedGameBrokenText,
                         ::testing::Values(BrokenTextRow{"Empty", ""}, BrokenTextRow{"Null", "null"},
                                           BrokenTextRow{"Array", "[]"},
                                           BrokenTextRow{"Truncated", R"({"LaunchCount":1,"LevelVo":{"Version":)"},
                                           BrokenTextRow{"TrailingText", R"({"LaunchCount":1} x)"},
                                           BrokenTextRow{"TrailingComma", R"({"LaunchCount":1,})"},
                                           BrokenTextRow{"IntegerAsText", R"({"LaunchCount":"1"})"},
                                           BrokenTextRow{"FractionForInteger", R"({"LaunchCount":1.5})"},
                                           BrokenTextRow{"IntegerOutOfRange", R"({"LaunchCount":2147483648})"},
                                           BrokenTextRow{"NullForInteger", R"({"LaunchCount":null})"},
                                           BrokenTextRow{"BadDate", R"({"UtcTime":"yesterday"})"},
                                           BrokenTextRow{"BadTableKey", R"({"CompleteLevelStarsCount":{"one":1}})"},
                                           BrokenTextRow{"ListForRecord", R"({"LevelVo":[]})"},
                                           BrokenTextRow{"BadLiteral", R"({"HasShowMap":tru})"},
                                           BrokenTextRow{"LeadingZero", R"({"LaunchCount":01})"},
                                           BrokenTextRow{"UnknownMemberBroken", R"({"x":[1,2})"},
                                           BrokenTextRow{"UnterminatedString", R"({"ApplicationVersion":"1.0)"}),
                         [](const auto &info) { return info.param.name; });

TEST(SavedGameReading, DeepNestingInAnUnknownMemberIsRefusedWithoutCrashing) {
    // A reader that called itself once per bracket could exhaust the stack at this depth. The text
    // is refused because its lists are never closed.
    std::string text = R"({"x":)" + std::string(200000, '[');
    std::string error;
    EXPECT_EQ(SaveRecordJson<GameDataVo>::FromJson(text, error), nullptr);
    // The same kind of nesting, properly closed, must load: 100,000 levels in an unknown member
    // are no reason by themselves to refuse a profile.
    std::string closed = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_NE(SaveRecordJson<GameDataVo>::FromJson(closed, error), nullptr) << error;
}

TEST(SavedRecordLogText, MatchesTheLogFormats) {
    GameDataVo data;
    data.UtcTime = DateTime::FromParts(2024, 3, 1, 10, 20, 30, DateTimeKind::Utc);
    data.PlayerLevel = 4;
    // The log text is separate from the saved form: the date is month first and has no zone mark.
    EXPECT_EQ(data.ToString(), "UtcTime: 03/01/2024 10:20:30, LevelPlayerVirtual: 1, PlayerLevel: 4, MissionIndex: 0");
    BuildingVo building;
    building.Level = 2;
    // Booleans are logged with a capital letter, unlike the lower-case literals of the JSON text.
    EXPECT_EQ(building.ToString(), "Level: 2, IsDestroy: False");
    ArmyTransferVo army;
    army.Characters = NewList<std::string>();
    army.Characters->assign({"a", "b"});
    // A BuildingId that was not set leaves nothing after its colon, and Characters shows the
    // number of entries instead of their names.
    EXPECT_EQ(army.ToString(), "BuildingId: , Characters: 2, SquadIndex: 0");
    RwChestVo chest;
    chest.TimePassedSeconds = 3.0f;
    chest.IsActive = true;
    // A whole float is logged as 3, while the save file would have 3.0.
    EXPECT_EQ(chest.ToString(), "CurrentIndex: 0, IsActive: True, TimePassedSeconds: 3");
    RwUiOfferVo offer;
    offer.LastUsedTime = 90;
    // Index is saved with the offer but does not appear in its log text.
    EXPECT_EQ(offer.ToString(), "IsActive: False, LastUsedTime: 90");
    NoAdsOfferVo noAds;
    EXPECT_EQ(noAds.ToString(), "IsActiveDiscount: False, LastUsedTime: 0");
}

} // namespace
} // namespace game
