/*
 * Reads the settings asset and serves as the lazy lookup point for table assets, definitions,
 * templates and icons. ReadJson gathers colours, languages and reference names in locals and
 * commits them once the whole text is accepted; the names then wait in Refs() for the loader to
 * bind. Asset lookups go through _resources, so SetResources has to run before the first of them:
 * the currency and building maps are built once, and an empty result is kept. Collecting the
 * character templates also binds prices, which in turn needs the currency map. Language and
 * caption queries read table rows instead.
 */
#include "game/config/tables/GameConfig.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/quorvel/RowList.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/config/tables/SettingsJson.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <type_traits>

namespace game {
namespace {

constexpr const char *kOwner = "GameConfig";

// The numbers repeat the values of EBuildType, so the two lists have to change together.
const quorvel::EnumType &BuildTypeEnum() {
    static const quorvel::EnumType type{"EBuildType", {{"Debug", 0}, {"Release", 1}}};
    return type;
}

const quorvel::EnumType &ShowHealthBarsEnum() {
    static const quorvel::EnumType type{"EShowHealthBars", {{"Always", 0}, {"Never", 1}, {"HealthNotFull", 2}}};
    return type;
}

// Reads the reference and list members of the asset file; a member of the
// wrong type adds "<file> /fields/<key>: <problem>" and fails the lot.
class ReferenceReader {
public:
    // Holds references to the object and the error list and a view of the file name, so all three
    // have to outlive the reader.
    ReferenceReader(const nlohmann::json &object, std::string_view file, std::vector<std::string> &errors)
        : _object(object), _file(file), _errors(errors) {}

    // A resource path; null or "" is none.
    void Path(const char *key, std::string &out) {
        // An absent or null member leaves `out` alone, so the caller's starting value decides what
        // "not given" means.
        const nlohmann::json *value = Member(key);
        if (value != nullptr)
            Path(*value, key, out);
    }

    // A list of texts: resource paths or, for the languages, names.
    void Paths(const char *key, std::vector<std::string> &out) {
        const nlohmann::json *value = Member(key);
        if (value == nullptr)
            return;
        if (!value->is_array())
            return Problem(key, "expected a list of strings", *value);
        // Elements go into a fresh list so that old entries cannot mix with new ones. A bad
        // element is reported and the loop goes on, which lets one read name every bad index, such
        // as "/fields/leaderSquadFormations/2".
        std::vector<std::string> read(value->size());
        for (size_t i = 0; i < read.size(); ++i)
            Path((*value)[i], std::string(key) + "/" + std::to_string(i), read[i]);
        out = std::move(read);
    }

    // Effect pools: [{"PoolItemGameObject": path, "Count": integer}, ...].
    void PoolItems(const char *key, std::vector<GameConfig::PoolItemRef> &out) {
        const nlohmann::json *value = Member(key);
        if (value == nullptr)
            return;
        if (!value->is_array())
            return Problem(key, "expected a list of pool items", *value);
        std::vector<GameConfig::PoolItemRef> read(value->size());
        for (size_t i = 0; i < read.size(); ++i) {
            const nlohmann::json &item = (*value)[i];
            const std::string at = std::string(key) + "/" + std::to_string(i);
            if (!item.is_object()) {
                Problem(at, "expected {\"PoolItemGameObject\": string, \"Count\": integer}", item);
                continue;
            }
            if (auto prefab = item.find("PoolItemGameObject"); prefab != item.end()) {
                Path(*prefab, at + "/PoolItemGameObject", read[i].prefab);
            }
            // A missing or null Count leaves the 0 that PoolItemRef starts with.
            if (auto count = item.find("Count"); count != item.end() && !count->is_null()) {
                // The type test comes first because get() throws on a value that is not a number.
                // Reading 64 bits lets 2147483648 be seen as too large instead of wrapping in
                // int32_t; 2.0 fails as well, since the parser stores it as a floating-point
                // number.
                if (count->is_number_integer() && count->get<int64_t>() >= 0 && count->get<int64_t>() <= INT32_MAX) {
                    read[i].count = static_cast<int32_t>(count->get<int64_t>());
                } else {
                    Problem(at + "/Count", "expected a count", *count);
                }
            }
        }
        out = std::move(read);
    }

    // Problems do not stop the reader, so the caller asks once, after the last member, and must
    // not use the results when this is false.
    bool Ok() const { return _ok; }

private:
    const nlohmann::json *Member(const char *key) const {
        auto value = _object.find(key);
        return value == _object.end() || value->is_null() ? nullptr : &*value;
    }

    void Path(const nlohmann::json &value, const std::string &at, std::string &out) {
        // A null list element becomes an empty string and keeps its place, so later indexes do not
        // shift.
        if (value.is_null())
            return out.clear();
        if (!value.is_string())
            return Problem(at, "expected string", value);
        out = value.get<std::string>();
    }

    void Problem(const std::string &at, const char *expected, const nlohmann::json &value) {
        _errors.push_back(std::string(_file) + " /fields/" + at + ": " + expected + ", got " + value.dump());
        _ok = false;
    }

    const nlohmann::json &_object;
    std::string_view _file;
    std::vector<std::string> &_errors;
    bool _ok = true;
};

// Tables that resolve definitions through the hub they were loaded by.
template <class T>
concept BindsConfig = requires(T table, GameConfig &config) {
    // Tested at compile time in LoadTable: a table type opts in just by having a BindConfig that
    // accepts the hub.
    table.BindConfig(config);
};

} // namespace

const quorvel::FieldTable<GameConfigScheme> &GameConfigScheme::Fields() {
    using S = GameConfigScheme;
    static const auto table = quorvel::FieldTable<S>("GameConfigScheme")
                                  .Text("Key", &S::Key)
                                  .Text("Value", &S::Value)
                                  .Text("Languages", &S::Languages)
                                  .Text("LanguageTitleLoc", &S::LanguageTitleLoc)
                                  .Text("FontOverrideID", &S::FontOverrideID)
                                  .Text("FontOverrideFont", &S::FontOverrideFont);
    return table;
}

GameConfig::GameConfig() = default;
GameConfig::~GameConfig() = default;

const quorvel::FieldTable<GameConfig> &GameConfig::Settings() {
    using G = GameConfig;
    // The strings are the names that asset fields and key/value rows use, so renaming one cuts off
    // existing data. Colours, references and the language list have no entry here, which is why
    // ReadJson handles them itself.
    static const auto table =
        quorvel::FieldTable<G>("GameConfig")
            .Enum("buildType", &G::buildType, BuildTypeEnum())
            .Text("firebasedb", &G::firebasedb)
            .Bool("useRemoteConfig", &G::useRemoteConfig)
            .Bool("ballistaPromoButtonEnable", &G::ballistaPromoButtonEnable)
            .Bool("currencyOffersEnabled", &G::currencyOffersEnabled)
            .Bool("uiOutlineEnabled", &G::uiOutlineEnabled)
            .Int("defaultCameraPreset", &G::defaultCameraPreset)
            .Bool("gameMapEnable", &G::gameMapEnable)
            .Bool("uiHintArrowEnable", &G::uiHintArrowEnable)
            .Bool("missionsEnabled", &G::missionsEnabled)
            .Int("buttonSmartShowSeconds", &G::buttonSmartShowSeconds)
            .Float("respawnMainPlayerDelay", &G::respawnMainPlayerDelay)
            .Enum("showHealthBars", &G::showHealthBars, ShowHealthBarsEnum())
            .Float("hideHealthBarTime", &G::hideHealthBarTime)
            .Bool("showOnlyIsMainPlayer", &G::showOnlyIsMainPlayer)
            .Int("loseLeaderHpLimitPercent", &G::loseLeaderHpLimitPercent)
            .Float("coolDownShowRestoreHp", &G::coolDownShowRestoreHp)
            .Float("invulnerabilityDamageTime", &G::invulnerabilityDamageTime)
            .Float("speedMoveToRespawn", &G::speedMoveToRespawn)
            .Float("speedMoveToUnlock", &G::speedMoveToUnlock)
            .Float("delayBeforeMoveToUnlock", &G::delayBeforeMoveToUnlock)
            .Float("delayMoveToUnlock", &G::delayMoveToUnlock)
            .Float("delayMoveToBuild", &G::delayMoveToBuild)
            .Float("cameraIncrementFov", &G::cameraIncrementFov)
            .Float("cameraOutDuration", &G::cameraOutDuration)
            .Float("cameraInDuration", &G::cameraInDuration)
            .Bool("usePlayerMainForIndicatorCollectResources", &G::usePlayerMainForIndicatorCollectResources)
            .Float("followFactorIndicatorPlayerMain", &G::followFactorIndicatorPlayerMain)
            .Float("resourceIndicatorTimeSpawnLimit", &G::resourceIndicatorTimeSpawnLimit)
            .Int("playerStackMaxHeight", &G::playerStackMaxHeight)
            .Float("stackElementWidth", &G::stackElementWidth)
            .Float("maxDropDuration", &G::maxDropDuration)
            .Bool("useVexolt", &G::useVexolt)
            .Float("vfxDefaultLifeTime", &G::vfxDefaultLifeTime)
            .Bool("showCharactersGizmos", &G::showCharactersGizmos)
            .Float("ballistaPromoButtonDelay", &G::ballistaPromoButtonDelay)
            .Float("ballistaPromoButtonDuration", &G::ballistaPromoButtonDuration)
            .Int("ballistaMaxLevel", &G::ballistaMaxLevel)
            .Int("ballistaCooldown", &G::ballistaCooldown)
            .Float("ballistaAfterAttackDuration", &G::ballistaAfterAttackDuration)
            .Int("playerMaxLevel", &G::playerMaxLevel)
            .Float("defeatTravelDelayTime", &G::defeatTravelDelayTime)
            .Float("spawnMultipleLootDelay", &G::spawnMultipleLootDelay);
    return table;
}

bool GameConfig::ReadJson(std::string_view text, std::string_view file, std::vector<std::string> &errors) {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    // AssetFields receives it either way, and a nullptr from there ends the read.
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const nlohmann::json *object = AssetFields(root, "GameConfig", file, errors);
    if (object == nullptr)
        return false;
    std::pair<const char *, engine::Color GameConfig::*> colours[] = {
        {"playerColor", &GameConfig::playerColor},
        {"enemyColor", &GameConfig::enemyColor},
        {"colorAttackDistance", &GameConfig::colorAttackDistance},
        {"colorBattleAgroDistance", &GameConfig::colorBattleAgroDistance},
        {"colorIdleAgroDistance", &GameConfig::colorIdleAgroDistance},
    };
    // Parsed colours wait here instead of going straight into the members, since a later key can
    // still fail the read.
    std::vector<std::pair<engine::Color GameConfig::*, engine::Color>> read;
    bool ok = true;
    for (auto [key, member] : colours) {
        auto value = object->find(key);
        if (value == object->end())
            continue;
        // A colour key that is present must hold a readable string. Null is an error here, whereas
        // the reference reader treats null as absent.
        std::optional<engine::Color> colour;
        if (value->is_string())
            colour = engine::Color::FromHex(value->get<std::string>());
        if (!colour) {
            errors.push_back(std::string(file) + " /fields/" + key + ": expected \"#rrggbbaa\", got " + value->dump());
            ok = false;
            continue;
        }
        read.emplace_back(member, *colour);
    }
    // Colour errors end the read before the references are looked at, so problems among those show
    // up only once the colours are right.
    if (!ok)
        return false;
    References refs;
    refs.file = std::string(file);
    // Starting from the current list means a file without this key keeps the languages. `refs`
    // starts blank instead, so a reference the file omits is dropped.
    std::vector<std::string> languages = _availableLanguages;
    ReferenceReader reader(*object, file, errors);
    reader.Paths("_availableLanguages", languages);
    reader.Path("fxRewardCurrencyFlyToResourcePanel", refs.fxRewardCurrencyFlyToResourcePanel);
    reader.Paths("leaderSquadFormations", refs.leaderSquadFormations);
    reader.Path("mainTheme", refs.mainTheme);
    reader.Path("buildingBuildIdRateUs", refs.buildingBuildIdRateUs);
    reader.Paths("analyticsBuildingsForLevelComplete", refs.analyticsBuildingsForLevelComplete);
    reader.Path("vfxPrefabCharacterUpgrade", refs.vfxPrefabCharacterUpgrade);
    reader.PoolItems("_poolItems", refs.poolItems);
    if (!reader.Ok())
        return false;
    std::string documentId = DocumentId();
    // This step is handed the live object, so it comes after the other checks; once it succeeds,
    // only assignments remain. The id starts as the current one for the same reason as the
    // languages.
    if (!ReadSettingsJson(text, file, Settings(), this, errors, &documentId))
        return false;
    for (auto [member, colour] : read)
        this->*member = colour;
    _availableLanguages = std::move(languages);
    // Only the names change here. Pointers bound after an earlier read stay in use until the
    // loader calls the setters again.
    _refs = std::move(refs);
    SetDocumentId(documentId);
    return true;
}

void GameConfig::SetOwnedPoolItems(std::vector<PoolItem> items) {
    // The items must sit in their final vector before their addresses are taken; growing or
    // replacing _ownedPoolItems without refilling _poolItems would leave dangling pointers.
    // Entries given earlier through SetPoolItems leave the list too.
    _ownedPoolItems = std::move(items);
    _poolItems.clear();
    for (const PoolItem &item : _ownedPoolItems)
        _poolItems.push_back(&item);
}

std::vector<const quorvel::RowListField *> GameConfig::RowLists() const {
    // One descriptor serves all instances, because it is built from a pointer to the member and
    // not from one object's rows.
    static const quorvel::RowList<GameConfig, GameConfigScheme> rows(
        "ConfigTableData", "0", &GameConfig::ConfigTableData, GameConfigScheme::Fields());
    return {&rows};
}

// The rows come from the start-up load (ApplyLocalTables), not from here.
template <class T> T *GameConfig::LoadTable(T *&slot, const char *path) {
    if (_resources == nullptr)
        return slot;
    // A filled slot is not enough: the resources must still report the asset as alive, otherwise
    // it is loaded again and the slot overwritten.
    if (slot != nullptr && _resources->IsAlive(slot))
        return slot;
    // The cast gives nullptr both for a missing asset and for one of another type. The slot then
    // stays empty, so the next call tries again, and callers have to check the result.
    slot = dynamic_cast<T *>(_resources->Load(path));
    // The compile-time branch lets table types without BindConfig use this template. Binding
    // follows the load directly, so a reloaded table is bound again before a caller sees it.
    if constexpr (BindsConfig<T>) {
        if (slot != nullptr)
            slot->BindConfig(*this);
    }
    return slot;
}

MissionsData *GameConfig::GetMissionsData() {
    return LoadTable(_missionsData, PathMissionsData);
}
RwChestsData *GameConfig::GetRwChestData() {
    return LoadTable(_rwChestsData, PathRwChestData);
}
RwUiOfferData *GameConfig::GetRwUiOfferData() {
    return LoadTable(_rwUiOfferData, PathRwUiOfferData);
}
AdConfig *GameConfig::GetAdConfigData() {
    return LoadTable(_adConfig, PathAdsData);
}
ConfigIAP *GameConfig::GetConfigIAPData() {
    return LoadTable(_configIAP, PathIapData);
}
ConfigOffers *GameConfig::GetConfigOffersData() {
    return LoadTable(_configOffers, PathOffersData);
}
MarketsData *GameConfig::GetMarketsData() {
    return LoadTable(_marketsData, PathMarketsData);
}
BallistaData *GameConfig::GetBallistaData() {
    return LoadTable(_ballistaData, PathBallistaData);
}
LevelsConfig *GameConfig::GetLevelsConfigData() {
    return LoadTable(_levelsConfig, PathLevelsData);
}
BuildingsTableData *GameConfig::GetBuildingsTableData() {
    return LoadTable(_buildingsTableData, PathBuildingsData);
}
IslandsData *GameConfig::GetIslandsTableData() {
    return LoadTable(_islandsTableData, PathIslandsData);
}
MapData *GameConfig::GetMapTableData() {
    return LoadTable(_mapTableData, PathMapData);
}
CharactersData *GameConfig::GetCharactersTableData() {
    return LoadTable(_charactersData, PathCharactersData);
}
KeepsData *GameConfig::GetKeepsTableData() {
    return LoadTable(_keepsData, PathKeepsData);
}
HousesData *GameConfig::GetHousesTableData() {
    return LoadTable(_housesData, PathHousesData);
}
ConvertersData *GameConfig::GetConvertersTableData() {
    return LoadTable(_convertersData, PathConvertersData);
}

const std::map<std::string, const game::CurrencyData *> &GameConfig::CurrencyData() {
    if (!_currencyData) {
        // The map exists before the resources are checked, so a first call without resources fixes
        // an empty map for the rest of the run.
        _currencyData = std::make_unique<std::map<std::string, const game::CurrencyData *>>();
        if (_resources == nullptr)
            return *_currencyData;
        for (engine::Asset *asset : _resources->LoadAll(FolderCurrency)) {
            auto *currency = dynamic_cast<const game::CurrencyData *>(asset);
            if (currency == nullptr)
                continue;
            // If two definitions share an id, the second is logged and also kept out of the
            // load-order list, so both containers hold the same definitions.
            if (!_currencyData->emplace(currency->Id(), currency).second) {
                engine::Log::Error(kOwner, "duplicate currency id " + currency->Id() + " at " + currency->Path() +
                                               "; the first definition stays");
                continue;
            }
            _currencyDataInLoadOrder.push_back(currency);
        }
    }
    return *_currencyData;
}

const std::vector<const game::CurrencyData *> &GameConfig::CurrencyDataInLoadOrder() {
    // Called for its side effect: the ordered list is filled while the map is built.
    CurrencyData();
    return _currencyDataInLoadOrder;
}

const std::map<std::string, const game::BuildingData *> &GameConfig::BuildingData() {
    if (!_buildingData) {
        // Ids that repeat are dropped silently and the first building stays, while the list from
        // GetBuildingData() keeps both. The map is not rebuilt when that list is filled later.
        _buildingData = std::make_unique<std::map<std::string, const game::BuildingData *>>();
        for (const game::BuildingData *building : GetBuildingData())
            _buildingData->emplace(building->Id(), building);
    }
    return *_buildingData;
}

const std::vector<game::BuildingData *> &GameConfig::GetBuildingData() {
    // Emptiness serves as the "not loaded" mark, so a folder without buildings is scanned on each
    // call. GetUpgradeBuildingData scans the same folder and picks out its own type.
    if (_buildingDataCache.empty() && _resources != nullptr) {
        for (engine::Asset *asset : _resources->LoadAll(FolderBuildings)) {
            if (auto *building = dynamic_cast<game::BuildingData *>(asset))
                _buildingDataCache.push_back(building);
        }
    }
    return _buildingDataCache;
}

const std::vector<UpgradeBuildingData *> &GameConfig::GetUpgradeBuildingData() {
    if (_upgradeBuildingDataCache.empty() && _resources != nullptr) {
        for (engine::Asset *asset : _resources->LoadAll(FolderBuildings)) {
            if (auto *upgrade = dynamic_cast<UpgradeBuildingData *>(asset))
                _upgradeBuildingDataCache.push_back(upgrade);
        }
    }
    return _upgradeBuildingDataCache;
}

const game::CurrencyData *GameConfig::GetCurrencyData(const std::string &id) {
    const auto &currencies = CurrencyData();
    auto found = currencies.find(id);
    return found != currencies.end() ? found->second : nullptr;
}

const game::BuildingData *GameConfig::GetBuildingData(const std::string &id) {
    const auto &buildings = BuildingData();
    auto found = buildings.find(id);
    return found != buildings.end() ? found->second : nullptr;
}

CharacterData *GameConfig::GetCharacterDataById(const std::string &id) {
    // The first definition of an id wins without a log entry. The pointers are mutable because
    // BindPrice replaces the price inside the definition.
    if (_charactersDataCache.empty() && _resources != nullptr) {
        for (engine::Asset *asset : _resources->LoadAll(FolderCharacters)) {
            if (auto *character = dynamic_cast<CharacterData *>(asset)) {
                _charactersDataCache.emplace(character->Id(), character);
            }
        }
    }
    auto found = _charactersDataCache.find(id);
    return found != _charactersDataCache.end() ? found->second : nullptr;
}

const engine::Sprite *GameConfig::GetIcon(const std::string &id) {
    if (_icons.empty() && _resources != nullptr) {
        for (const NamedSprite &sprite : _resources->LoadSprites(FolderIcons))
            _icons.emplace(sprite.name, sprite.sprite);
    }
    auto found = _icons.find(id);
    // A miss is logged on every call, so this is not a quiet way to test whether an icon exists.
    if (found == _icons.end()) {
        engine::Log::Error(kOwner, "GetIcon error : not found icon " + id);
        return nullptr;
    }
    return found->second;
}

void GameConfig::InitCharactersPrefabs() {
    // A new, empty map is set before anything can return, because GetCharactersPrefabById
    // dereferences it right after this call.
    _characterPrefabsByIdCache = std::make_unique<std::unordered_map<std::string, const engine::Template *>>();
    if (_resources == nullptr)
        return;
    for (const CharacterTemplateInfo &info : _resources->LoadCharacterTemplates(FolderCharacterPrefabs)) {
        if (info.characterData == nullptr)
            continue;
        // This runs before the duplicate check, so a flagged template counts even when its id is
        // already taken. With several flagged, the last one loaded stays.
        if (info.isMainPlayer)
            _mainPlayerCharacterPrefab = info.prefab;
        const std::string &id = info.characterData->Id();
        // The price is bound on the definition registered under this id, the one
        // GetCharacterDataById hands out. An unknown id gives nullptr, which BindPrice accepts.
        BindPrice(GetCharacterDataById(id));
        if (!_characterPrefabsByIdCache->emplace(id, info.prefab).second) {
            engine::Log::Error(
                kOwner,
                engine::Log::Format("InitCharactersPrefabs error prefab {0} has double id from CharacterData {1}",
                                    info.name, id));
        }
    }
}

// Prices that are already valid are skipped, so running the template collection again does not
// replace them.
void GameConfig::BindPrice(CharacterData *character) {
    // A definition names its price's currency by id; the currencies are the hub's.
    if (character == nullptr || !character->price || character->price->IsValid())
        return;
    // The bound amount is a new object put in place of the old one; anyone still holding the
    // earlier pointer keeps the unbound price. When the currency is unknown, the definition keeps
    // its unbound price.
    if (CurrencyAmountPtr bound = DeserializeCurrencyAmount(*character->price))
        character->price = std::move(bound);
    else
        engine::Log::Error(kOwner,
                           "no currency \"" + character->price->Id() + "\" for the price of " + character->Id());
}

const engine::Template *GameConfig::GetCharactersPrefabById(const std::string &id) {
    // A missing map means first use or a call after Dispose, so a lookup then quietly collects the
    // templates again. An empty map is retried as well.
    if (!_characterPrefabsByIdCache || _characterPrefabsByIdCache->empty())
        InitCharactersPrefabs();
    auto found = _characterPrefabsByIdCache->find(id);
    return found != _characterPrefabsByIdCache->end() ? found->second : nullptr;
}

engine::SceneObject *GameConfig::GetLeaderSquadFormation() {
    // Emptiness is tested before front(), which is undefined on an empty vector. A null first
    // entry gives nullptr even if later formations are set.
    if (leaderSquadFormations.empty() || _resources == nullptr || leaderSquadFormations.front() == nullptr)
        return nullptr;
    return _resources->Instantiate(leaderSquadFormations.front());
}

void GameConfig::InitCommonData() {
    // Besides warming the cache, this sets the main player template. GetCharacterPrefabMainPlayer
    // loads nothing itself and returns nullptr until the templates have been collected.
    InitCharactersPrefabs();
}

void GameConfig::Dispose() {
    if (_characterPrefabsByIdCache)
        _characterPrefabsByIdCache->clear();
    // Only the template map is released; the main player template and the other caches stay as
    // they are.
    _characterPrefabsByIdCache.reset();
}

CurrencyAmountPtr GameConfig::DeserializeCurrencyAmount(const CurrencyAmount &amount) {
    // The currency is looked up again by id, so the result points at the hub's own definition. The
    // amount is carried over unchecked: 0 or a negative number passes here, unlike in the overload
    // that takes an id.
    const game::CurrencyData *currency = GetCurrencyData(amount.Id());
    if (currency == nullptr)
        return nullptr;
    return std::make_shared<CurrencyAmount>(currency, amount.Amount());
}

CurrencyAmountPtr GameConfig::DeserializeCurrencyAmount(const std::string &id, int32_t amount) {
    // An amount of 0 or less counts as "no amount": 5 of a known currency gives an object, 0 of it
    // gives nullptr. No error is logged, so an unknown id looks the same to the caller.
    if (amount <= 0 || id.empty())
        return nullptr;
    const game::CurrencyData *currency = GetCurrencyData(id);
    if (currency == nullptr)
        return nullptr;
    return std::make_shared<CurrencyAmount>(currency, amount);
}

void GameConfig::DeserializeAndAddCurrencyAmount(const std::string &id, int32_t amount,
                                                 std::vector<CurrencyAmountPtr> &list) {
    if (auto result = DeserializeCurrencyAmount(id, amount))
        list.push_back(std::move(result));
}

const std::vector<CurrencyAmountPtr> &
GameConfig::DeserializeCurrencyAmounts(const std::vector<CurrencyAmountPtr> &amounts) {
    // The list is cleared before the input is read, so the argument must not be the list this
    // method returned earlier. Null entries and unknown currencies are skipped, so positions in
    // the result need not match the input.
    _currencyAmountsCache.clear();
    for (const CurrencyAmountPtr &amount : amounts) {
        if (amount == nullptr)
            continue;
        if (auto result = DeserializeCurrencyAmount(*amount))
            _currencyAmountsCache.push_back(std::move(result));
    }
    return _currencyAmountsCache;
}

const std::vector<std::string> &GameConfig::GetAvailableLanguages() {
    // This is the same list that ReadJson fills from the asset. From the first call on the table
    // rows decide its content, even when none of them names a language. Repeated languages are
    // kept.
    _availableLanguages.clear();
    for (const auto &row : ConfigTableData) {
        if (!row.Languages.empty())
            _availableLanguages.push_back(row.Languages);
    }
    return _availableLanguages;
}

std::string GameConfig::GetLanguageTitle(const std::string &language) const {
    for (const auto &row : ConfigTableData) {
        if (row.Languages == language)
            return row.LanguageTitleLoc;
    }
    return {};
}

bool GameConfig::HasOverrideFontAsset(const std::string &language, std::string &fontAssetName) const {
    for (const auto &row : ConfigTableData) {
        // FontOverrideID is a column of its own, so the match may sit in a different row from the
        // language itself. The first match wins, and true can come with an empty font name.
        if (row.FontOverrideID == language) {
            fontAssetName = row.FontOverrideFont;
            return true;
        }
    }
    // Clearing the output on a miss keeps a name from an earlier call from being taken for this
    // language's font.
    fontAssetName.clear();
    return false;
}

std::string GameConfig::GetMissionCaptionTemplate(const std::string &missionType) {
    // The captions are copied from the missions table once. While that table is missing or has no
    // entries, the cache stays empty and the next call tries again. For a repeated mission type
    // the first caption stays.
    if (_missionCaptionTemplate.empty()) {
        if (MissionsData *missions = GetMissionsData()) {
            for (const auto &info : missions->MissionTypeInfos) {
                _missionCaptionTemplate.emplace(info.AllowedMissionTypes, info.CaptionTemplate);
            }
        }
    }
    auto found = _missionCaptionTemplate.find(missionType);
    if (found == _missionCaptionTemplate.end()) {
        engine::Log::Error(kOwner, "GetMissionCaptionTemplate error not found for missionType = " + missionType);
        return {};
    }
    return found->second;
}

} // namespace game
