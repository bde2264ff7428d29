// The settings hub's writers: the key/value settings rows, the remote switch
// rule, the eighteen table apply operations of the start-up load and the
// remote-config overlay, and the authoring exports.
#include "game/config/tables/GameConfig.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/quorvel/RowsJson.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/ConfigScheme.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/config/tables/RemoteGameConfigSource.h"

#include "sdk/vexolt/VexoltGameConfig.h"

#include "engine/kernel/Log.h"

#include <algorithm>
#include <set>

namespace game {
namespace {

constexpr const char *kOwner = "GameConfig";
constexpr const char *kApplyError = "ConfigSchemeApplyData ApplyData error : ";

// Declared fields that are no text, number, boolean or enumeration: the
// key/value rows cannot set them.
const std::set<std::string> &OtherKindFields(const GameConfig *) {
    // The set only picks the wording of a warning in ConfigSchemeApplyData. A listed name is
    // reported as a field of an unsupported kind, any other unmatched key as not found.
    static const std::set<std::string> names = {"ConfigTableData",
                                                "_availableLanguages",
                                                "playerColor",
                                                "fxRewardCurrencyFlyToResourcePanel",
                                                "enemyColor",
                                                "leaderSquadFormations",
                                                "mainTheme",
                                                "buildingBuildIdRateUs",
                                                "analyticsBuildingsForLevelComplete",
                                                "vfxPrefabCharacterUpgrade",
                                                "colorAttackDistance",
                                                "colorBattleAgroDistance",
                                                "colorIdleAgroDistance",
                                                "_poolItems"};
    return names;
}

// The overload is chosen by the static type of the pointer, which is never dereferenced. This lets
// the template below ask the same question of each target type.
const std::set<std::string> &OtherKindFields(const AdConfig *) {
    static const std::set<std::string> names = {"AdConfigTableData", "rewardMarketAddGold", "rewardSquadAddGold",
                                                "rewardUpgradesAddGold", "rewardUpgradesUnitAddGold"};
    return names;
}

const std::set<std::string> &OtherKindFields(const ConfigIAP *) {
    static const std::set<std::string> names = {"ConfigIAPTableData"};
    return names;
}

// Every setting of the ads and purchases records may be tuned remotely.
bool RemoteTunable(const GameConfig *, const std::string &key) {
    // Of the three targets only GameConfig refuses keys, and its list of refused names lives in
    // IsRemoteTunable.
    return GameConfig::IsRemoteTunable(key);
}
bool RemoteTunable(const AdConfig *, const std::string &) {
    return true;
}
bool RemoteTunable(const ConfigIAP *, const std::string &) {
    return true;
}

// Where a table text came from, for the problems it reports.
std::string TextLabel(const GameConfig::OverlayTable &table, ETableTextOrigin origin) {
    // For the missions table this gives "remote missions_data" for a remote text, and the local
    // path followed by ".json" for a shipped one.
    return origin == ETableTextOrigin::Remote ? std::string("remote ") + table.remoteKey
                                              : std::string(table.localPath) + ".json";
}

const GameConfig::OverlayTable &TableOf(const char *operation) {
    // The match is by text, so the operation name a method passes in must be spelled exactly as in
    // its OverlayTables entry. A mismatch would end at the first entry, and problems would be
    // reported under the buildings table.
    for (const auto &table : GameConfig::OverlayTables()) {
        if (std::string_view(table.operation) == operation)
            return table;
    }
    return GameConfig::OverlayTables().front(); // never reached: every operation is listed
}

void LogProblems(const char *operation, const std::vector<quorvel::ReadProblem> &problems) {
    // One text can yield several problems, and each gets its own log line, so an author can
    // correct them all in one pass.
    for (const auto &problem : problems) {
        engine::Log::Error(kOwner, std::string(operation) + " error " + problem.Text() + "; the table keeps its rows");
    }
}

bool MissingTable(const char *operation, const char *assetPath) {
    engine::Log::Error(kOwner, std::string(operation) + " error no table asset " + assetPath);
    // The constant false lets a caller log the error and report failure in a single return
    // statement.
    return false;
}

// Replaces one row list of a table with the rows of a text, or nothing.
bool ReplaceRows(const char *operation, quorvel::DataContainerBase *table, const char *assetPath, size_t listIndex,
                 std::string_view json, ETableTextOrigin origin) {
    // Callers rely on this check: they pass the table pointer in untested and dereference it only
    // after a true result. A null table therefore has to end in false here.
    if (table == nullptr)
        return MissingTable(operation, assetPath);
    // The list of row lists is held in a local because the reader is handed a reference reached
    // through it. An index past the end throws from at() instead of reading out of bounds.
    auto lists = table->RowLists();
    std::vector<quorvel::ReadProblem> problems;
    if (!quorvel::ReadRowsText(json, *lists.at(listIndex), *table, TextLabel(TableOf(operation), origin), problems)) {
        LogProblems(operation, problems);
        return false;
    }
    // True means only that the rows were replaced. Anything derived from them is still the old
    // state until the calling apply method runs its own follow-up step.
    return true;
}

} // namespace

// --- Remote switches ---

const sdk::VexoltGameConfig &GameConfig::RemoteGameConfig() const {
    // The SDK-backed source is the default and is built once, on the first call. A source set in
    // _remoteSource takes precedence over it, so every remote switch reads from the same place.
    static const VexoltRemoteGameConfigSource sdkSource;
    return (_remoteSource != nullptr ? *_remoteSource : static_cast<const IRemoteGameConfigSource &>(sdkSource))
        .RemoteGameConfig();
}

bool GameConfig::IsRemoteSwitchOn(int32_t sdk::VexoltGameConfig::*remoteField, bool localValue) const {
    // The local value counts only while useRemoteConfig is off. Once it is on, the local value is
    // ignored entirely, even where the remote field was left at zero.
    if (!useRemoteConfig)
        return localValue;
    // Exactly 1 means on. With a local value of true and a remote field of 0 the result is false,
    // and a remote 2 or -1 is off as well.
    return RemoteGameConfig().*remoteField == 1;
}

bool GameConfig::MissionsEnabled() const {
    return IsRemoteSwitchOn(&sdk::VexoltGameConfig::missions_enabled, missionsEnabled);
}

bool GameConfig::UiHintArrowEnable() const {
    return IsRemoteSwitchOn(&sdk::VexoltGameConfig::ui_hint_arrow_enable, uiHintArrowEnable);
}

bool GameConfig::IsGameMapEnabled() const {
    return IsRemoteSwitchOn(&sdk::VexoltGameConfig::gameMapEnable, gameMapEnable);
}

bool GameConfig::IsBallistaPromoButtonEnabled() const {
    return IsRemoteSwitchOn(&sdk::VexoltGameConfig::ballista_promo_button_enable, ballistaPromoButtonEnable);
}

bool GameConfig::IsCurrencyOffersEnabled() const {
    return IsRemoteSwitchOn(&sdk::VexoltGameConfig::currency_offers_enabled, currencyOffersEnabled);
}

int32_t GameConfig::CameraPreset() const {
    // Unlike the switches, this is a plain number, so the chosen side is returned as it stands and
    // is not compared with 1.
    return useRemoteConfig ? RemoteGameConfig().camera_preset : defaultCameraPreset;
}

bool GameConfig::IsRateUsEnabled() const {
    // There is no local fallback here: with useRemoteConfig off the answer is false. The null test
    // comes last and keeps the feature off when no building is assigned, even if the remote switch
    // is 1.
    return useRemoteConfig && RemoteGameConfig().rateus_enabled == 1 && buildingBuildIdRateUs != nullptr;
}

// --- Key/value settings rows ---

bool GameConfig::IsRemoteTunable(const std::string &key) {
    // The build type decides whether the debug canvas exists, the database
    // is a server address, and the local switch turns the overlay on at all.
    return key != "buildType" && key != "firebasedb" && key != "useRemoteConfig";
}

// Writes key/value rows into the fields of a target, one row at a time and in list order. A row
// that cannot be used is logged and skipped without undoing the rows before it or stopping those
// after it. When a key occurs twice, the later usable row wins: "5" followed by "7" leaves 7,
// while "5" followed by a value that does not parse leaves 5.
template <class T>
void GameConfig::ConfigSchemeApplyData(T &target, const std::vector<ConfigScheme> &rows, ETableTextOrigin origin) {
    // The field table comes from the target type itself, so a new target needs a Settings()
    // function as well as its own OtherKindFields and RemoteTunable overloads.
    const quorvel::FieldTable<T> &fields = T::Settings();
    const std::string &type = fields.TypeName();
    for (const ConfigScheme &row : rows) {
        // A negative index means that no settable field has this key. It has to be ruled out
        // before the casts to size_t below, which would turn -1 into a huge index.
        int index = fields.Find(row.Key);
        if (index < 0) {
            if (OtherKindFields(&target).count(row.Key) != 0) {
                engine::Log::Warning(kOwner, kApplyError + std::string("field ") + row.Key + " of " + type +
                                                 " is no text, number, boolean or enumeration; left unchanged");
            } else {
                engine::Log::Warning(kOwner,
                                     kApplyError + std::string("not found field ") + row.Key + "; target : " + type);
            }
            continue;
        }
        // Origin matters only here. A remote row for "useRemoteConfig" on GameConfig is dropped at
        // this point and the field keeps its value, while the same row from a local text goes on
        // to be parsed and set.
        if (origin == ETableTextOrigin::Remote && !RemoteTunable(&target, row.Key)) {
            engine::Log::Warning(kOwner, kApplyError + std::string("remote row rejected for field ") + row.Key +
                                             "; target : " + type);
            continue;
        }
        const quorvel::FieldInfo &info = fields.Info(static_cast<size_t>(index));
        // The field's declared kind decides how the cell text is read, and enumType is needed only
        // for enumerations. An empty result means the text does not fit, and the field then keeps
        // its current value.
        std::optional<quorvel::CellValue> value = quorvel::Utilities::Parse(row.Value, info.kind, info.enumType);
        if (!value) {
            engine::Log::Warning(kOwner, kApplyError + std::string("value \"") + row.Value + "\" names no " +
                                             (info.enumType != nullptr ? info.enumType->name : std::string("value")) +
                                             " for field " + row.Key + "; target : " + type);
            continue;
        }
        fields.Set(target, static_cast<size_t>(index), *value);
    }
}

// The template body is in this source file, so other sources can link only against the
// instantiations listed here. Another target type needs its own line, or its callers fail at link
// time.
template void GameConfig::ConfigSchemeApplyData<GameConfig>(GameConfig &, const std::vector<ConfigScheme> &,
                                                            ETableTextOrigin);
template void GameConfig::ConfigSchemeApplyData<AdConfig>(AdConfig &, const std::vector<ConfigScheme> &,
                                                          ETableTextOrigin);
template void GameConfig::ConfigSchemeApplyData<ConfigIAP>(ConfigIAP &, const std::vector<ConfigScheme> &,
                                                           ETableTextOrigin);

// Reduces the settings rows to the pairs that carry something to apply, in their original order.
// From the rows ("a", "1"), ("", "2") and ("b", "") only ("a", "1") remains, so a blank value
// leaves field b as it was instead of blanking it.
std::vector<ConfigScheme> GameConfig::GetConfigScheme(const std::vector<GameConfigScheme> &rows) {
    std::vector<ConfigScheme> pairs;
    for (const GameConfigScheme &row : rows) {
        if (!row.Key.empty() && !row.Value.empty())
            pairs.push_back({row.Key, row.Value});
    }
    return pairs;
}

void GameConfig::ConfigSchemeClearEmptyData(std::vector<ConfigScheme> &rows) {
    // Works in place and looks at the key alone, so a row with a blank value stays. That is the
    // difference from GetConfigScheme, which drops such rows too.
    std::erase_if(rows, [](const ConfigScheme &row) { return row.Key.empty(); });
}

void GameConfig::ApplyData(ETableTextOrigin origin) {
    // Reads the rows already held in ConfigTableData, so a new text must have replaced them first.
    // Fields without a row are not touched and keep what an earlier application gave them.
    ConfigSchemeApplyData(*this, GetConfigScheme(ConfigTableData), origin);
}

// --- Table texts ---

std::string GameConfig::LoadTxt(const std::string &path) {
    // With no resources set, the result is the same as for a missing asset: an error in the log
    // and an empty string.
    std::optional<std::string> text = _resources != nullptr ? _resources->LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error(kOwner, "LoadTxt error not found text asset " + path + "; the table keeps its rows");
        return {};
    }
    // An asset that exists but is empty also gives an empty string, though without an error.
    // ApplyOverlayTable treats both cases as nothing to apply.
    return *text;
}

const std::vector<GameConfig::OverlayTable> &GameConfig::OverlayTables() {
    using V = sdk::VexoltGameConfig;
    using G = GameConfig;
    // Each entry ties together the remote key, the remote record's member holding the text, the
    // local path, the operation name and the method that applies it. Both the local and the remote
    // pass walk this list from top to bottom, so its order is the order of application. The
    // operation name must equal the one its method uses for error labels, because TableOf searches
    // by it. A table left out of this list is reached by neither pass.
    static const std::vector<OverlayTable> tables = {
        {"buildings_data", &V::buildings_data, PathJsonBuildingsData, "ApplyBuildingsData", &G::ApplyBuildingsData},
        {"buildings_upgrade_data", &V::buildings_upgrade_data, PathJsonBuildingsUpgradeData,
         "ApplyBuildingsUpgradeData", &G::ApplyBuildingsUpgradeData},
        {"missions_data", &V::missions_data, PathJsonMissionsData, "ApplyMissionsData", &G::ApplyMissionsData},
        {"markets_data", &V::markets_data, PathJsonMarketsData, "ApplyMarketsData", &G::ApplyMarketsData},
        {"rw_chest_data", &V::rw_chest_data, PathJsonRwChestData, "ApplyRwChestData", &G::ApplyRwChestData},
        {"ads_data", &V::ads_data, PathJsonAdsData, "ApplyAdConfigData", &G::ApplyAdConfigData},
        {"iap_data", &V::iap_data, PathJsonIapData, "ApplyConfigIAPData", &G::ApplyConfigIAPData},
        {"offers_data", &V::offers_data, PathJsonOffersData, "ApplyConfigOffers", &G::ApplyConfigOffers},
        {"game_data", &V::game_data, PathJsonGameData, "ApplyGameConfigData", &G::ApplyGameConfigData},
        {"rw_ui_offer_data", &V::rw_ui_offer_data, PathJsonRwUiOfferData, "ApplyUiOfferData", &G::ApplyUiOfferData},
        {"ballista_data", &V::ballista_data, PathJsonBallistaData, "ApplyBallistaData", &G::ApplyBallistaData},
        {"levels_data", &V::levels_data, PathJsonLevelsData, "ApplyLevelsConfig", &G::ApplyLevelsConfig},
        {"islands_data", &V::islands_data, PathJsonIslandsData, "ApplyIslandsData", &G::ApplyIslandsData},
        {"map_data", &V::map_data, PathJsonMapData, "ApplyMapData", &G::ApplyMapData},
        {"characters_data", &V::characters_data, PathJsonCharactersData, "ApplyCharactersData",
         &G::ApplyCharactersData},
        {"keeps_data", &V::keeps_data, PathJsonKeepsData, "ApplyKeepsData", &G::ApplyKeepsData},
        {"houses_data", &V::houses_data, PathJsonHousesData, "ApplyHousesData", &G::ApplyHousesData},
        {"converters_data", &V::converters_data, PathJsonConvertersData, "ApplyConvertersData",
         &G::ApplyConvertersData},
    };
    return tables;
}

// Tries the remote text first and falls back to the local one, returning true if either was
// applied. When the remote text is refused and no local text can be read, the result is false.
bool GameConfig::ApplyOverlayTable(const OverlayTable &table, const std::string &remoteText) {
    // An empty remote text is the normal sign that nothing was sent for this table, so it leads to
    // the local text without a warning.
    if (!remoteText.empty()) {
        // The origin travels with the text, because it decides both how problems are labelled and
        // which settings rows are refused.
        if ((this->*table.apply)(remoteText, ETableTextOrigin::Remote))
            return true;
        engine::Log::Warning(kOwner, std::string(table.operation) + " remote text " + table.remoteKey +
                                         " rejected; applying the local text " + table.localPath);
    }
    std::string local = LoadTxt(table.localPath);
    if (local.empty())
        return false;
    return (this->*table.apply)(local, ETableTextOrigin::Local);
}

void GameConfig::ApplyLocalTables() {
    // The empty second argument stands for "no remote text", so each table goes straight to its
    // local one. Results are ignored on purpose of the loop: one failing table does not keep the
    // following ones from being applied.
    for (const OverlayTable &table : OverlayTables())
        ApplyOverlayTable(table, {});
}

// Covers every listed table, not just those with a remote text. A table whose remote text is empty
// has its local text applied again, which replaces rows left by an earlier remote pass. The
// useRemoteConfig switch is not consulted here.
void GameConfig::ApplyRemoteTables(const sdk::VexoltGameConfig &remote) {
    for (const OverlayTable &table : OverlayTables())
        ApplyOverlayTable(table, remote.*table.remoteText);
}

// --- The eighteen apply operations ---

bool GameConfig::ApplyBuildingsData(std::string_view json, ETableTextOrigin origin) {
    constexpr const char *kOperation = "ApplyBuildingsData";
    // The whole text is read into a separate list first. If reading fails, the method returns
    // before any building has been changed.
    std::vector<BuildingDataJson> entries;
    std::vector<quorvel::ReadProblem> problems;
    if (!ReadBuildingsJson(json, TextLabel(TableOf(kOperation), origin), entries, problems)) {
        LogProblems(kOperation, problems);
        return false;
    }
    // The loop runs over the buildings the game has, not over the entries. An entry whose id
    // matches no building is therefore passed over without a message, while a building without an
    // entry is logged and kept as it is.
    for (game::BuildingData *building : GetBuildingData()) {
        // The search stops at the first match, so if two entries share an id the earlier one is
        // used.
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const BuildingDataJson &candidate) { return candidate.Id == building->Id(); });
        if (entry == entries.end()) {
            engine::Log::Warning(kOwner, std::string(kOperation) + " no entry for building " + building->Id() +
                                             "; it keeps its data");
            continue;
        }
        ApplyBuildingData(*building, *entry);
    }
    return true;
}

bool GameConfig::ApplyBuildingsUpgradeData(std::string_view json, ETableTextOrigin origin) {
    constexpr const char *kOperation = "ApplyBuildingsUpgradeData";
    // Same scheme as ApplyBuildingsData: read everything first, then match by id, with the first
    // matching entry winning.
    std::vector<BuildingUpgradeDataJsonImport> entries;
    std::vector<quorvel::ReadProblem> problems;
    if (!ReadBuildingsUpgradeJson(json, TextLabel(TableOf(kOperation), origin), entries, problems)) {
        LogProblems(kOperation, problems);
        return false;
    }
    for (UpgradeBuildingData *upgrade : GetUpgradeBuildingData()) {
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const BuildingUpgradeDataJsonImport &candidate) {
            return candidate.Id == upgrade->Id();
        });
        if (entry == entries.end()) {
            engine::Log::Warning(kOwner, std::string(kOperation) + " no entry for upgrade " + upgrade->Id() +
                                             "; it keeps its data");
            continue;
        }
        ApplyBuildingUpgradeData(*upgrade, *entry);
    }
    // True says that the text was readable, not that every upgrade had an entry. ApplyOverlayTable
    // therefore does not fall back to the local text over a missing id.
    return true;
}

void GameConfig::ApplyBuildingData(game::BuildingData &building, const BuildingDataJson &entry) {
    // Only these four parts come from the text. The id is what the entry was matched by and is not
    // written, and whatever else the building holds stays as loaded.
    building.SetPriceBuild(DeserializeCurrencyAmounts(entry.PricesBuild));
    building.SetAddCurrencyOnBuild(DeserializeCurrencyAmounts(entry.AddCurrencyOnBuild));
    building.SetRequiredBuildings(entry.RequiredBuildings, *this);
    building.SetMaxLevel(entry.MaxLevel);
}

void GameConfig::ApplyBuildingUpgradeData(UpgradeBuildingData &upgrade, const BuildingUpgradeDataJsonImport &entry) {
    // The hub passes itself along with the levels, as it does for required buildings above.
    upgrade.SetResourceLevels(entry.ResourceLevels, *this);
}

bool GameConfig::ApplyMissionsData(std::string_view json, ETableTextOrigin origin) {
    if (!ReplaceRows("ApplyMissionsData", GetMissionsData(), PathMissionsData, 0, json, origin))
        return false;
    // Runs only once the new rows are in place. A refused text leaves both the rows and the
    // captions alone.
    ResetMissionCaptions();
    return true;
}

bool GameConfig::ApplyMarketsData(std::string_view json, ETableTextOrigin origin) {
    MarketsData *markets = GetMarketsData();
    // A true result also proves that markets is not null, which the call below depends on. The
    // table methods further down that keep a local pointer follow the same pattern.
    if (!ReplaceRows("ApplyMarketsData", markets, PathMarketsData, 0, json, origin))
        return false;
    // Has to follow the replacement, since run earlier it would work on the previous rows.
    markets->ApplyData();
    return true;
}

bool GameConfig::ApplyRwChestData(std::string_view json, ETableTextOrigin origin) {
    // No follow-up step is needed in this method: replacing the rows is the whole operation, so
    // the result is passed straight back.
    return ReplaceRows("ApplyRwChestData", GetRwChestData(), PathRwChestData, 0, json, origin);
}

bool GameConfig::ApplyAdConfigData(std::string_view json, ETableTextOrigin origin) {
    AdConfig *ads = GetAdConfigData();
    if (!ReplaceRows("ApplyAdConfigData", ads, PathAdsData, 0, json, origin))
        return false;
    // Only rows without a key are skipped: a blank value sets the field from the blank cell.
    std::vector<ConfigScheme> rows = ads->AdConfigTableData;
    ConfigSchemeClearEmptyData(rows);
    ConfigSchemeApplyData(*ads, rows, origin);
    // Comes after the rows are written so that it sees the final field values, whether they were
    // set by this text or kept from before.
    ads->ResetInvalidTimings();
    return true;
}

bool GameConfig::ApplyConfigIAPData(std::string_view json, ETableTextOrigin origin) {
    ConfigIAP *iap = GetConfigIAPData();
    if (!ReplaceRows("ApplyConfigIAPData", iap, PathIapData, 0, json, origin))
        return false;
    // The origin is handed on because purchase settings, too, can come from a local or a remote
    // text.
    iap->ApplyData(origin);
    return true;
}

bool GameConfig::ApplyConfigOffers(std::string_view json, ETableTextOrigin origin) {
    return ReplaceRows("ApplyConfigOffers", GetConfigOffersData(), PathOffersData, 0, json, origin);
}

bool GameConfig::ApplyGameConfigData(std::string_view json, ETableTextOrigin origin) {
    // The hub is its own table here, so the pointer is never null and a false result can only come
    // from the text.
    if (!ReplaceRows("ApplyGameConfigData", this, PathGameData, 0, json, origin))
        return false;
    // Rows and fields can differ afterwards. A remote row for a refused key stays in the row list,
    // but its value does not reach the field.
    ApplyData(origin);
    return true;
}

bool GameConfig::ApplyUiOfferData(std::string_view json, ETableTextOrigin origin) {
    return ReplaceRows("ApplyUiOfferData", GetRwUiOfferData(), PathRwUiOfferData, 0, json, origin);
}

bool GameConfig::ApplyBallistaData(std::string_view json, ETableTextOrigin origin) {
    return ReplaceRows("ApplyBallistaData", GetBallistaData(), PathBallistaData, 0, json, origin);
}

bool GameConfig::ApplyLevelsConfig(std::string_view json, ETableTextOrigin origin) {
    LevelsConfig *levels = GetLevelsConfigData();
    // The row list is replaced before the levels table runs its own ApplyData. On a refused text
    // neither step happens, so rows and derived state stay in step.
    if (!ReplaceRows("ApplyLevelsConfig", levels, PathLevelsData, 0, json, origin))
        return false;
    levels->ApplyData();
    return true;
}

bool GameConfig::ApplyIslandsData(std::string_view json, ETableTextOrigin origin) {
    IslandsData *islands = GetIslandsTableData();
    if (!ReplaceRows("ApplyIslandsData", islands, PathIslandsData, 0, json, origin))
        return false;
    // Takes no origin, unlike the purchases table, so local and remote rows are processed alike
    // from here on.
    islands->ApplyData();
    return true;
}

bool GameConfig::ApplyMapData(std::string_view json, ETableTextOrigin origin) {
    MapData *map = GetMapTableData();
    if (!ReplaceRows("ApplyMapData", map, PathMapData, 0, json, origin))
        return false;
    map->ApplyData();
    return true;
}

bool GameConfig::ApplyCharactersData(std::string_view json, ETableTextOrigin origin) {
    CharactersData *characters = GetCharactersTableData();
    // The path given here serves only the message about a missing table asset. Problems inside the
    // text are labelled from the OverlayTables entry instead.
    if (!ReplaceRows("ApplyCharactersData", characters, PathCharactersData, 0, json, origin))
        return false;
    characters->ApplyData();
    return true;
}

bool GameConfig::ApplyKeepsData(std::string_view json, ETableTextOrigin origin) {
    KeepsData *keeps = GetKeepsTableData();
    if (!ReplaceRows("ApplyKeepsData", keeps, PathKeepsData, 0, json, origin))
        return false;
    keeps->ApplyData();
    return true;
}

bool GameConfig::ApplyHousesData(std::string_view json, ETableTextOrigin origin) {
    HousesData *houses = GetHousesTableData();
    if (!ReplaceRows("ApplyHousesData", houses, PathHousesData, 0, json, origin))
        return false;
    houses->ApplyData();
    return true;
}

bool GameConfig::ApplyConvertersData(std::string_view json, ETableTextOrigin origin) {
    ConvertersData *converters = GetConvertersTableData();
    if (!ReplaceRows("ApplyConvertersData", converters, PathConvertersData, 0, json, origin))
        return false;
    // Not reached when the text is refused. The false returned above is what makes
    // ApplyOverlayTable try the local text after a remote one.
    converters->ApplyData();
    return true;
}

// --- Authoring exports ---

std::string GameConfig::GetExportBuildingsData(bool shouldSave) {
    std::vector<BuildingDataJson> entries;
    // Loading order; a second definition of one id is not in the dictionary.
    const auto &dictionary = BuildingData();
    for (const game::BuildingData *building : GetBuildingData()) {
        auto found = dictionary.find(building->Id());
        // Comparing pointers, not just ids, keeps one entry per id. If two assets both use the id
        // "mill", the dictionary holds one of them, and the other is skipped because its address
        // differs.
        if (found == dictionary.end() || found->second != building)
            continue;
        // The reference stays valid only until the list grows again, so the entry is filled
        // completely within this pass of the loop.
        BuildingDataJson &entry = entries.emplace_back();
        entry.Id = building->Id();
        entry.PricesBuild = building->PricesBuild();
        entry.AddCurrencyOnBuild = building->AddCurrencyOnBuild();
        entry.RequiredBuildings = building->RequiredBuildings();
        entry.MaxLevel = building->MaxLevel();
    }
    std::string text = WriteBuildingsJson(entries);
    // The text is returned either way, so a caller can look at the export without writing
    // anything. Saving uses the same path constant from which the local table text is loaded.
    if (shouldSave)
        ConfigExport::Save(PathJsonBuildingsData, text);
    return text;
}

std::string GameConfig::GetExportBuildingsUpgradeData(bool shouldSave) {
    std::vector<BuildingUpgradeDataJson> entries;
    // Without this, the export would be built from the upgrades already cached rather than from
    // newly loaded ones.
    _upgradeBuildingDataCache.clear(); // loaded afresh
    for (const UpgradeBuildingData *upgrade : GetUpgradeBuildingData()) {
        // Each loaded upgrade gives one entry. There is no check for repeated ids here, in
        // contrast to the buildings export.
        entries.push_back({upgrade->Id(), upgrade->ResourceLevels()});
    }
    std::string text = WriteBuildingsUpgradeJson(entries);
    if (shouldSave)
        ConfigExport::Save(PathJsonBuildingsUpgradeData, text);
    return text;
}

void GameConfig::ExportToJson() {
    // Exports the rows, not the current field values. A field changed in any other way does not
    // appear in the result until its row is changed as well.
    ConfigExport::GetExportData(ConfigTableData, PathJsonGameData, true);
}

void GameConfig::ImportDataComplete() {
    // Brings the fields in line with the imported rows. Rows skipped here, such as those with an
    // unknown key, remain in ConfigTableData and are still part of the export that follows.
    ApplyData();
    ExportToJson();
    engine::Log::Info(kOwner, "Import GameConfig data complete, save to json");
}

} // namespace game
