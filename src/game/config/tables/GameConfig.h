#pragma once
// The one settings asset and the hub through which the game reaches its
// configuration: settings fields, the game settings rows, the other table
// assets, the currency, building and character definitions, the character
// templates and the icons, each loaded on first use and kept for the run.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"
#include "game/config/tables/PoolItem.h"

#include "engine/scene/Color.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sdk {
struct VexoltGameConfig;
} // namespace sdk

namespace engine {
class SceneObject;
class Sprite;
class Template;
} // namespace engine

namespace game {

class AdConfig;
class BallistaData;
class BuildingData;
class BuildingsTableData;
struct BuildingDataJson;
struct BuildingUpgradeDataJsonImport;
class CharacterData;
class CharactersData;
class ConfigIAP;
class ConfigOffers;
class ConvertersData;
class CurrencyData;
class HousesData;
class IConfigResources;
class IRemoteGameConfigSource;
class IslandsData;
class KeepsData;
class LevelsConfig;
class MapData;
class MarketsData;
class MissionsData;
class MusicTrackData;
class RwChestsData;
class RwUiOfferData;
class UpgradeBuildingData;
struct ConfigScheme;

enum class EBuildType : int32_t { Debug = 0, Release = 1 };
enum class EShowHealthBars : int32_t { Always = 0, Never = 1, HealthNotFull = 2 };

// Where a table text comes from. Rows of a remote text may set only the
// settings that are meant to be tuned remotely.
enum class ETableTextOrigin { Local, Remote };

// A row of the game settings table: a key/value pair, a language, or both.
struct GameConfigScheme {
    std::string Key;
    std::string Value;
    std::string Languages;
    std::string LanguageTitleLoc;
    std::string FontOverrideID;
    std::string FontOverrideFont;

    static const quorvel::FieldTable<GameConfigScheme> &Fields();
};

class GameConfig : public quorvel::DataContainerBase {
public:
    static constexpr const char *PathBuildingsData = "Game/ConfigsData/BuildingsData";
    static constexpr const char *PathJsonBuildingsData = "Json/BuildingsData";
    static constexpr const char *PathJsonBuildingsUpgradeData = "Json/BuildingsUpgradeData";
    static constexpr const char *PathMissionsData = "Game/ConfigsData/MissionsData";
    static constexpr const char *PathJsonMissionsData = "Json/MissionsData";
    static constexpr const char *PathMarketsData = "Game/ConfigsData/MarketsData";
    static constexpr const char *PathJsonMarketsData = "Json/MarketsData";
    static constexpr const char *PathRwChestData = "Game/ConfigsData/RwChestsData";
    static constexpr const char *PathJsonRwChestData = "Json/RwChestData";
    static constexpr const char *PathRwUiOfferData = "Game/ConfigsData/RwUiOfferData";
    static constexpr const char *PathJsonRwUiOfferData = "Json/RwUiOfferData";
    static constexpr const char *PathAdsData = "Game/ConfigsData/AdsData";
    static constexpr const char *PathJsonAdsData = "Json/AdsData";
    static constexpr const char *PathIapData = "Game/ConfigsData/IapData";
    static constexpr const char *PathJsonIapData = "Json/IapData";
    static constexpr const char *PathOffersData = "Game/ConfigsData/OffersData";
    static constexpr const char *PathJsonOffersData = "Json/OffersData";
    static constexpr const char *PathLevelsData = "Game/ConfigsData/LevelsData";
    static constexpr const char *PathJsonLevelsData = "Json/LevelsData";
    static constexpr const char *PathGameData = "Game/ConfigsData/GameData";
    static constexpr const char *PathJsonGameData = "Json/GameData";
    static constexpr const char *PathBallistaData = "Game/ConfigsData/BallistaData";
    static constexpr const char *PathJsonBallistaData = "Json/BallistaData";
    static constexpr const char *PathIslandsData = "Game/ConfigsData/IslandsData";
    static constexpr const char *PathJsonIslandsData = "Json/IslandsData";
    static constexpr const char *PathMapData = "Game/ConfigsData/MapData";
    static constexpr const char *PathJsonMapData = "Json/MapData";
    static constexpr const char *PathCharactersData = "Game/ConfigsData/CharactersData";
    static constexpr const char *PathJsonCharactersData = "Json/CharactersData";
    static constexpr const char *PathKeepsData = "Game/ConfigsData/KeepsData";
    static constexpr const char *PathJsonKeepsData = "Json/KeepsData";
    static constexpr const char *PathHousesData = "Game/ConfigsData/HousesData";
    static constexpr const char *PathJsonHousesData = "Json/HousesData";
    static constexpr const char *PathConvertersData = "Game/ConfigsData/ConvertersData";
    static constexpr const char *PathJsonConvertersData = "Json/ConvertersData";
    // UiSettings has no table; its asset sits beside the others and the
    // application scope loads it by this path.
    static constexpr const char *PathUiSettings = "Game/ConfigsData/UiSettings";

    static constexpr const char *FolderCurrency = "Game/Currency";
    static constexpr const char *FolderBuildings = "Game/Buildings";
    static constexpr const char *FolderCharacters = "Game/Characters";
    static constexpr const char *FolderCharacterPrefabs = "Prefabs/Characters";
    static constexpr const char *FolderIcons = "Icons";

    GameConfig();
    ~GameConfig() override;

    // Where every asset and text comes from; set by whoever loads the asset.
    void SetResources(IConfigResources *resources) { _resources = resources; }

    std::vector<GameConfigScheme> ConfigTableData;

    // --- Settings ---
    EBuildType BuildType() const { return buildType; }
    void SetBuildType(EBuildType value) { buildType = value; }
    void SetFirebasedb(std::string value) { firebasedb = std::move(value); }
    const std::string &Firebasedb() const { return firebasedb; }
    bool UseRemoteConfig() const { return useRemoteConfig; }
    bool BallistaPromoButtonEnable() const { return ballistaPromoButtonEnable; }
    bool CurrencyOffersEnabled() const { return currencyOffersEnabled; }
    bool UiOutlineEnabled() const { return uiOutlineEnabled; }
    int32_t DefaultCameraPreset() const { return defaultCameraPreset; }
    bool GameMapEnable() const { return gameMapEnable; }
    // Switches that remote configuration can change, read at each use: with
    // useRemoteConfig on, on exactly when the SDK's field is 1; otherwise the
    // local field decides.
    bool UiHintArrowEnable() const;
    bool MissionsEnabled() const;
    bool IsGameMapEnabled() const;
    bool IsBallistaPromoButtonEnabled() const;
    bool IsCurrencyOffersEnabled() const;
    // The one rule behind every switch above.
    bool IsRemoteSwitchOn(int32_t sdk::VexoltGameConfig::*remoteField, bool localValue) const;
    // The SDK's camera_preset with remote configuration on, else the local one.
    int32_t CameraPreset() const;
    // Only with remote configuration on, rateus_enabled 1 and a building set.
    bool IsRateUsEnabled() const;
    // The SDK's record as it is now; the SDK itself unless a source is set.
    const sdk::VexoltGameConfig &RemoteGameConfig() const;
    void SetRemoteConfigSource(const IRemoteGameConfigSource *source) { _remoteSource = source; }
    int32_t ButtonSmartShowSeconds() const { return buttonSmartShowSeconds; }
    const engine::Color &PlayerColor() const { return playerColor; }
    float RespawnMainPlayerDelay() const { return respawnMainPlayerDelay; }
    const engine::Template *FxRewardCurrencyFlyToResourcePanel() const { return fxRewardCurrencyFlyToResourcePanel; }
    const engine::Color &EnemyColor() const { return enemyColor; }
    EShowHealthBars ShowHealthBars() const { return showHealthBars; }
    float HideHealthBarTime() const { return hideHealthBarTime; }
    bool ShowOnlyIsMainPlayer() const { return showOnlyIsMainPlayer; }
    int32_t LoseLeaderHpLimitPercent() const { return loseLeaderHpLimitPercent; }
    float CoolDownShowRestoreHp() const { return coolDownShowRestoreHp; }
    float InvulnerabilityDamageTime() const { return invulnerabilityDamageTime; }
    float SpeedMoveToRespawn() const { return speedMoveToRespawn; }
    float SpeedMoveToUnlock() const { return speedMoveToUnlock; }
    float DelayBeforeMoveToUnlock() const { return delayBeforeMoveToUnlock; }
    float DelayMoveToUnlock() const { return delayMoveToUnlock; }
    float DelayMoveToBuild() const { return delayMoveToBuild; }
    float CameraIncrementFov() const { return cameraIncrementFov; }
    float CameraOutDuration() const { return cameraOutDuration; }
    float CameraInDuration() const { return cameraInDuration; }
    bool UsePlayerMainForIndicatorCollectResources() const { return usePlayerMainForIndicatorCollectResources; }
    float FollowFactorIndicatorPlayerMain() const { return followFactorIndicatorPlayerMain; }
    float ResourceIndicatorTimeSpawnLimit() const { return resourceIndicatorTimeSpawnLimit; }
    int32_t PlayerStackMaxHeight() const { return playerStackMaxHeight; }
    float StackElementWidth() const { return stackElementWidth; }
    float MaxDropDuration() const { return maxDropDuration; }
    const std::vector<const engine::Template *> &LeaderSquadFormations() const { return leaderSquadFormations; }
    const MusicTrackData *MainTheme() const { return mainTheme; }
    bool UseVexolt() const { return useVexolt; }
    const game::BuildingData *BuildingBuildIdRateUs() const { return buildingBuildIdRateUs; }
    const std::vector<const game::BuildingData *> &AnalyticsBuildingsForLevelComplete() const {
        return analyticsBuildingsForLevelComplete;
    }
    float VfxDefaultLifeTime() const { return vfxDefaultLifeTime; }
    const engine::Template *VfxPrefabCharacterUpgrade() const { return vfxPrefabCharacterUpgrade; }
    bool ShowCharactersGizmos() const { return showCharactersGizmos; }
    const engine::Color &ColorAttackDistance() const { return colorAttackDistance; }
    const engine::Color &ColorBattleAgroDistance() const { return colorBattleAgroDistance; }
    const engine::Color &ColorIdleAgroDistance() const { return colorIdleAgroDistance; }
    float BallistaPromoButtonDelay() const { return ballistaPromoButtonDelay; }
    float BallistaPromoButtonDuration() const { return ballistaPromoButtonDuration; }
    int32_t BallistaMaxLevel() const { return ballistaMaxLevel; }
    int32_t BallistaCooldown() const { return ballistaCooldown; }
    float BallistaAfterAttackDuration() const { return ballistaAfterAttackDuration; }
    int32_t PlayerMaxLevel() const { return playerMaxLevel; }
    float DefeatTravelDelayTime() const { return defeatTravelDelayTime; }
    float SpawnMultipleLootDelay() const { return spawnMultipleLootDelay; }
    const std::vector<const PoolItem *> &PoolItems() const { return _poolItems; }

    // Settings of simple kinds by field name (asset JSON and key/value rows).
    static const quorvel::FieldTable<GameConfig> &Settings();

    // What the asset file names by reference: resource paths, or asset names
    // for definitions. The resource loader binds them through the setters
    // below; `file` is the file they were read from, for its log lines.
    struct PoolItemRef {
        std::string prefab;
        int32_t count = 0;
    };
    struct References {
        std::string file;
        std::string fxRewardCurrencyFlyToResourcePanel;
        std::vector<std::string> leaderSquadFormations;
        std::string mainTheme;
        std::string buildingBuildIdRateUs;
        std::vector<std::string> analyticsBuildingsForLevelComplete;
        std::string vfxPrefabCharacterUpgrade;
        std::vector<PoolItemRef> poolItems;
    };
    // The asset file: simple settings, colours as "#rrggbbaa", the document
    // id, the language list and the references (kept in Refs() until the
    // loader binds them). All or nothing.
    bool ReadJson(std::string_view text, std::string_view file, std::vector<std::string> &errors);
    const References &Refs() const { return _refs; }

    // Binding, done by the resource loader once the referenced assets exist.
    void SetFxRewardCurrencyFlyToResourcePanel(const engine::Template *prefab) {
        fxRewardCurrencyFlyToResourcePanel = prefab;
    }
    void SetLeaderSquadFormations(std::vector<const engine::Template *> formations) {
        leaderSquadFormations = std::move(formations);
    }
    void SetMainTheme(const MusicTrackData *track) { mainTheme = track; }
    void SetBuildingBuildIdRateUs(const game::BuildingData *building) { buildingBuildIdRateUs = building; }
    void SetAnalyticsBuildingsForLevelComplete(std::vector<const game::BuildingData *> buildings) {
        analyticsBuildingsForLevelComplete = std::move(buildings);
    }
    void SetVfxPrefabCharacterUpgrade(const engine::Template *prefab) { vfxPrefabCharacterUpgrade = prefab; }
    // The effect pools; the entries are not owned.
    void SetPoolItems(std::vector<const PoolItem *> items) { _poolItems = std::move(items); }
    // The effect pools of the asset file, kept by the asset itself.
    void SetOwnedPoolItems(std::vector<PoolItem> items);

    std::vector<const quorvel::RowListField *> RowLists() const override;

    // --- Table assets: loaded by path on first use, again while missing ---
    MissionsData *GetMissionsData();
    RwChestsData *GetRwChestData();
    RwUiOfferData *GetRwUiOfferData();
    AdConfig *GetAdConfigData();
    ConfigIAP *GetConfigIAPData();
    ConfigOffers *GetConfigOffersData();
    MarketsData *GetMarketsData();
    BallistaData *GetBallistaData();
    LevelsConfig *GetLevelsConfigData();
    BuildingsTableData *GetBuildingsTableData();
    IslandsData *GetIslandsTableData();
    MapData *GetMapTableData();
    CharactersData *GetCharactersTableData();
    KeepsData *GetKeepsTableData();
    HousesData *GetHousesTableData();
    ConvertersData *GetConvertersTableData();

    // --- Definitions, templates and icons ---
    // Built once on first use and kept, even when empty.
    const std::map<std::string, const game::CurrencyData *> &CurrencyData();
    const std::map<std::string, const game::BuildingData *> &BuildingData();
    // The currency definitions of CurrencyData() in the order they loaded.
    const std::vector<const game::CurrencyData *> &CurrencyDataInLoadOrder();
    // Reloaded while empty.
    const std::vector<game::BuildingData *> &GetBuildingData();
    const std::vector<UpgradeBuildingData *> &GetUpgradeBuildingData();
    const game::CurrencyData *GetCurrencyData(const std::string &id);
    const game::BuildingData *GetBuildingData(const std::string &id);
    CharacterData *GetCharacterDataById(const std::string &id);
    const engine::Sprite *GetIcon(const std::string &id);
    const engine::Template *GetCharactersPrefabById(const std::string &id);
    const engine::Template *GetCharacterPrefabMainPlayer() const { return _mainPlayerCharacterPrefab; }
    // A new instance of the first formation template, or nullptr.
    engine::SceneObject *GetLeaderSquadFormation();
    void InitCommonData();
    void Dispose();

    // --- Currency amounts ---
    CurrencyAmountPtr DeserializeCurrencyAmount(const CurrencyAmount &amount);
    CurrencyAmountPtr DeserializeCurrencyAmount(const std::string &id, int32_t amount);
    void DeserializeAndAddCurrencyAmount(const std::string &id, int32_t amount, std::vector<CurrencyAmountPtr> &list);
    // Reused list: valid until the next call; callers copy it out.
    const std::vector<CurrencyAmountPtr> &DeserializeCurrencyAmounts(const std::vector<CurrencyAmountPtr> &amounts);

    // --- Languages ---
    // Reused list, refilled on every call.
    const std::vector<std::string> &GetAvailableLanguages();
    std::string GetLanguageTitle(const std::string &language) const;
    bool HasOverrideFontAsset(const std::string &language, std::string &fontAssetName) const;

    // --- Missions ---
    std::string GetMissionCaptionTemplate(const std::string &missionType);
    // Drops the caption cache so it rebuilds from a replaced missions table.
    void ResetMissionCaptions() { _missionCaptionTemplate.clear(); }

    // --- Key/value settings rows ---
    // Sets the target's field named by each row's Key from its Value. Unknown
    // keys, fields of other kinds and values naming no enumeration value log
    // a warning and leave the field; rows of a remote text that name a
    // setting not tunable remotely are rejected the same way.
    template <class T>
    static void ConfigSchemeApplyData(T &target, const std::vector<ConfigScheme> &rows,
                                      ETableTextOrigin origin = ETableTextOrigin::Local);
    // The pairs of rows whose Key and Value are both set, in row order.
    static std::vector<ConfigScheme> GetConfigScheme(const std::vector<GameConfigScheme> &rows);
    // Removes rows without a key, in place.
    static void ConfigSchemeClearEmptyData(std::vector<ConfigScheme> &rows);
    // The key/value pairs of ConfigTableData applied to this asset.
    void ApplyData(ETableTextOrigin origin = ETableTextOrigin::Local);
    // False for the settings that only the shipped asset may set.
    static bool IsRemoteTunable(const std::string &key);

    // --- Table texts and the remote-config overlay ---
    // The text asset at that path; "" with an error when there is none.
    std::string LoadTxt(const std::string &path);
    // The eighteen apply operations, each taking the JSON text of its table.
    // The whole text is parsed before anything changes: false, with the
    // problem logged by file and JSON path, leaves the table as it was.
    bool ApplyBuildingsData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyBuildingsUpgradeData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyMissionsData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyMarketsData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyRwChestData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyAdConfigData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyConfigIAPData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyConfigOffers(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyGameConfigData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyUiOfferData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyBallistaData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyLevelsConfig(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyIslandsData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyMapData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyCharactersData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyKeepsData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyHousesData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    bool ApplyConvertersData(std::string_view json, ETableTextOrigin origin = ETableTextOrigin::Local);
    // One definition and its JSON entry; amounts of unknown currencies dropped.
    void ApplyBuildingData(game::BuildingData &building, const BuildingDataJson &entry);
    void ApplyBuildingUpgradeData(UpgradeBuildingData &upgrade, const BuildingUpgradeDataJsonImport &entry);

    // One table of the overlay, in overlay order.
    struct OverlayTable {
        const char *remoteKey;
        std::string sdk::VexoltGameConfig::*remoteText;
        const char *localPath;
        const char *operation;
        bool (GameConfig::*apply)(std::string_view, ETableTextOrigin);
    };
    static const std::vector<OverlayTable> &OverlayTables();
    // The remote text when it is not empty; when it is empty or fails, the
    // local text. A failing local text leaves the table as it was.
    bool ApplyOverlayTable(const OverlayTable &table, const std::string &remoteText);
    // The start-up load: every table from its local text, in overlay order.
    void ApplyLocalTables();
    // Every table from the record's texts, in overlay order.
    void ApplyRemoteTables(const sdk::VexoltGameConfig &remote);

    // --- Authoring exports ---
    std::string GetExportBuildingsData(bool shouldSave);
    std::string GetExportBuildingsUpgradeData(bool shouldSave);
    void ExportToJson();
    void ImportDataComplete() override;

private:
    template <class T> T *LoadTable(T *&slot, const char *path);
    void InitCharactersPrefabs();
    void BindPrice(CharacterData *character);

    EBuildType buildType = EBuildType::Debug;
    std::vector<std::string> _availableLanguages;
    std::string firebasedb;
    bool useRemoteConfig = false;
    bool ballistaPromoButtonEnable = true;
    bool currencyOffersEnabled = true;
    bool uiOutlineEnabled = true;
    int32_t defaultCameraPreset = 2;
    bool gameMapEnable = true;
    bool uiHintArrowEnable = true;
    bool missionsEnabled = true;
    int32_t buttonSmartShowSeconds = 5;
    engine::Color playerColor{0.0f, 0.0f, 0.0f, 0.0f};
    float respawnMainPlayerDelay = 1.0f;
    const engine::Template *fxRewardCurrencyFlyToResourcePanel = nullptr;
    engine::Color enemyColor{0.0f, 0.0f, 0.0f, 0.0f};
    EShowHealthBars showHealthBars = EShowHealthBars::Always;
    float hideHealthBarTime = 2.0f;
    bool showOnlyIsMainPlayer = false;
    int32_t loseLeaderHpLimitPercent = 15;
    float coolDownShowRestoreHp = 2.0f;
    float invulnerabilityDamageTime = 2.0f;
    float speedMoveToRespawn = 20.0f;
    float speedMoveToUnlock = 25.0f;
    float delayBeforeMoveToUnlock = 1.0f;
    float delayMoveToUnlock = 1.0f;
    float delayMoveToBuild = 2.0f;
    float cameraIncrementFov = 50.0f;
    float cameraOutDuration = 1.0f;
    float cameraInDuration = 1.0f;
    bool usePlayerMainForIndicatorCollectResources = false;
    float followFactorIndicatorPlayerMain = 0.5f;
    float resourceIndicatorTimeSpawnLimit = 0.3f;
    int32_t playerStackMaxHeight = 10;
    float stackElementWidth = 0.5f;
    float maxDropDuration = 1.0f;
    std::vector<const engine::Template *> leaderSquadFormations;
    const MusicTrackData *mainTheme = nullptr;
    bool useVexolt = false;
    const game::BuildingData *buildingBuildIdRateUs = nullptr;
    std::vector<const game::BuildingData *> analyticsBuildingsForLevelComplete;
    float vfxDefaultLifeTime = 3.0f;
    const engine::Template *vfxPrefabCharacterUpgrade = nullptr;
    bool showCharactersGizmos = false;
    engine::Color colorAttackDistance{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color colorBattleAgroDistance{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color colorIdleAgroDistance{0.0f, 0.0f, 0.0f, 0.0f};
    float ballistaPromoButtonDelay = 10.0f;
    float ballistaPromoButtonDuration = 5.0f;
    int32_t ballistaMaxLevel = 0;
    int32_t ballistaCooldown = 0;
    float ballistaAfterAttackDuration = 1.5f;
    int32_t playerMaxLevel = 0;
    float defeatTravelDelayTime = 5.0f;
    float spawnMultipleLootDelay = 0.15f;
    std::vector<const PoolItem *> _poolItems;
    std::vector<PoolItem> _ownedPoolItems;
    References _refs;

    IConfigResources *_resources = nullptr;
    // Caches, never stored.
    std::unique_ptr<std::map<std::string, const game::CurrencyData *>> _currencyData;
    std::vector<const game::CurrencyData *> _currencyDataInLoadOrder;
    std::unique_ptr<std::map<std::string, const game::BuildingData *>> _buildingData;
    std::vector<UpgradeBuildingData *> _upgradeBuildingDataCache;
    std::vector<game::BuildingData *> _buildingDataCache;
    std::vector<CurrencyAmountPtr> _currencyAmountsCache;
    MissionsData *_missionsData = nullptr;
    RwChestsData *_rwChestsData = nullptr;
    RwUiOfferData *_rwUiOfferData = nullptr;
    AdConfig *_adConfig = nullptr;
    ConfigIAP *_configIAP = nullptr;
    ConfigOffers *_configOffers = nullptr;
    MarketsData *_marketsData = nullptr;
    BallistaData *_ballistaData = nullptr;
    LevelsConfig *_levelsConfig = nullptr;
    BuildingsTableData *_buildingsTableData = nullptr;
    IslandsData *_islandsTableData = nullptr;
    MapData *_mapTableData = nullptr;
    CharactersData *_charactersData = nullptr;
    KeepsData *_keepsData = nullptr;
    HousesData *_housesData = nullptr;
    ConvertersData *_convertersData = nullptr;
    std::unordered_map<std::string, std::string> _missionCaptionTemplate;
    std::unordered_map<std::string, const engine::Sprite *> _icons;
    std::unique_ptr<std::unordered_map<std::string, const engine::Template *>> _characterPrefabsByIdCache;
    const engine::Template *_mainPlayerCharacterPrefab = nullptr;
    std::unordered_map<std::string, CharacterData *> _charactersDataCache;
    const IRemoteGameConfigSource *_remoteSource = nullptr;
};

} // namespace game
