// Loads every shipped asset, scene and behaviour graph through the same
// registrations the game uses, and fails on any content problem.

#include "app/AppScope.h"
#include "app/ContentConfigResources.h"
#include "app/ProjectContext.h"

#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/WeaponData.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/CharactersData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/LevelsConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/SoundFxData.h"
#include "game/economy/bots/CcResourceHarvest.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TextAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace {

// The length check comes first because the sizes are unsigned: with a suffix longer than the text
// the subtraction would wrap round to a huge position.
bool EndsWith(const std::string &text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string &text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Content files read through the resource loader. The SDK's files belong to
// the SDK; the settings, tables and definitions under Game/ are read by the
// settings hub's own loader and checked by its content tests.
bool IsResourceFile(const std::string &file) {
    if (StartsWith(file, "sdk/") || StartsWith(file, "Game/"))
        return false;
    return EndsWith(file, ".json") || EndsWith(file, ".png") || EndsWith(file, ".wav") || EndsWith(file, ".ogg") ||
           EndsWith(file, ".ttf") || EndsWith(file, ".otf");
}

// Cuts at the last dot, so "Prefabs/Fx/Dust.json" becomes "Prefabs/Fx/Dust", the form in which
// assets are named to the loader. Without a dot rfind gives npos and the text comes back whole.
std::string ResourcePathOf(const std::string &file) {
    return file.substr(0, file.rfind('.'));
}

} // namespace

// The folder of a file picks its loader, and each failed load is a failure of its own. The report
// checked at the end also catches files that did load but had a problem inside, such as a field of
// the wrong type.
TEST(ShippedContent, EveryFileLoadsWithoutAProblem) {
    app::PlatformServices services;
    // The runtime has to exist first: it is created on `services`, and the settings load and the
    // lines below work through what `services` then holds.
    app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
    app::LoadSettingsAssets(services);
    engine::Resources &resources = *services.resources;

    int loaded = 0;
    for (const std::string &file : resources.Files().List("", true)) {
        if (!IsResourceFile(file))
            continue;
        if (StartsWith(file, "scenes/")) {
            // build.json lies among the scenes but is not loaded as one; it still counts towards
            // `loaded`.
            if (file != "scenes/build.json") {
                EXPECT_NE(resources.LoadSceneFile(file), nullptr) << file;
            }
        } else if (StartsWith(file, "Json/")) {
            EXPECT_NE(resources.LoadText(ResourcePathOf(file)), nullptr) << file;
        } else {
            EXPECT_NE(resources.LoadAsset(ResourcePathOf(file)), nullptr) << file;
        }
        ++loaded;
    }
    // The graphs are loaded before the report is checked, so that problems inside them fail this
    // test too.
    if (auto *graphs = engine::GraphLibrary::For(resources))
        graphs->LoadAll("Behaviours");

    // A wrong or empty content folder would leave the report empty and pass unnoticed; this lower
    // bound rules that out.
    EXPECT_GT(loaded, 20) << "the content folder looks empty";
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();
}

namespace {

// The shipped settings assets as start-up loads them.
struct ShippedSettings {
    // Members are constructed before the constructor's body runs, so `services` is ready here
    // although it is declared further down.
    ShippedSettings() {
        app::CreateSceneRuntime(services, CASTLE_CONTENT_DIR);
        app::LoadSettingsAssets(services);
    }
    app::PlatformServices services;
};

} // namespace

// Loading the settings asset gives every table its shipped rows and derived
// data, as stored table assets would hold them, and binds every reference.
TEST(ShippedContent, SettingsLoadFillsEveryTableWithoutAnError) {
    // The capture has to start before the settings are loaded, or the lines logged by that load
    // would be missed.
    engine::LogCapture log;
    ShippedSettings shipped;
    app::PlatformServices &services = shipped.services;
    game::GameConfig &config = *services.gameConfig;

    // The ASSERT checks stop the test before a null table is dereferenced; the EXPECT checks let
    // the remaining tables be examined after a failure.
    ASSERT_NE(config.GetIslandsTableData(), nullptr);
    EXPECT_FALSE(config.GetIslandsTableData()->SceneOrder.empty());
    ASSERT_NE(config.GetLevelsConfigData(), nullptr);
    EXPECT_GT(config.GetLevelsConfigData()->XpLevels.size(), 1u);
    ASSERT_NE(config.GetKeepsTableData(), nullptr);
    EXPECT_FALSE(config.GetKeepsTableData()->KeepsTableData.empty());
    ASSERT_NE(config.GetBuildingsTableData(), nullptr);
    EXPECT_FALSE(config.GetBuildingData().empty());
    // Compares addresses, not contents: a second ads object with equal values would fail.
    EXPECT_EQ(config.GetAdConfigData(), services.adConfig.get()) << "the bound ads settings are the hub's";
    // Only lines of level Error fail the test; lines of other levels are let through.
    for (const engine::LogLine &line : log.Lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

// The settings asset, currencies and buildings name other assets by resource
// path; the start-up load binds them (without an error, as the test above shows).
TEST(ShippedContent, SettingsReferencesBindToTheShippedAssets) {
    ShippedSettings shipped;
    game::GameConfig &config = *shipped.services.gameConfig;

    ASSERT_NE(config.MainTheme(), nullptr);
    EXPECT_EQ(config.MainTheme()->Path(), "SoundsData/Music/MainTheme");
    EXPECT_NE(config.MainTheme()->clip, nullptr);
    EXPECT_EQ(config.GetAvailableLanguages(), (std::vector<std::string>{"English", "Japanese"}));
    ASSERT_NE(config.BuildingBuildIdRateUs(), nullptr);
    // Looks the building up again by its own id and expects the same address, which a separately
    // loaded copy would not have.
    EXPECT_EQ(config.BuildingBuildIdRateUs(), config.GetBuildingData(config.BuildingBuildIdRateUs()->Id()))
        << "the hub's own definition";
    // A reference that cannot be bound is dropped from the bound list, so equal sizes mean that
    // each stored name found its building.
    EXPECT_EQ(config.AnalyticsBuildingsForLevelComplete().size(),
              config.Refs().analyticsBuildingsForLevelComplete.size());
    for (const game::BuildingData *building : config.AnalyticsBuildingsForLevelComplete()) {
        EXPECT_EQ(building, config.GetBuildingData(building->Id()));
    }
    // An empty list would let the loop below pass without checking anything; the same holds for
    // the currencies further down.
    ASSERT_FALSE(config.GetBuildingData().empty());
    for (const game::BuildingData *building : config.GetBuildingData()) {
        EXPECT_NE(building->SoundNewBuilding(), nullptr) << building->Id();
    }
    ASSERT_FALSE(config.CurrencyDataInLoadOrder().empty());
    for (const game::CurrencyData *currency : config.CurrencyDataInLoadOrder()) {
        EXPECT_NE(currency->GetLootData(), nullptr) << currency->Id();
        EXPECT_NE(currency->Model3d(), nullptr) << currency->Id();
        EXPECT_NE(currency->SoundGetCurrency(), nullptr) << currency->Id();
    }
}

namespace {

// Name and type must both match, so a float called "attack" does not count as the trigger of that
// name.
bool HasParameter(const engine::AnimatorController &controller, const std::string &name,
                  engine::AnimatorParameterType type) {
    const auto &all = controller.Parameters();
    return std::any_of(all.begin(), all.end(), [&](const auto &p) { return p.name == name && p.type == type; });
}

// The first clip whose name holds `part` in any letter case, as the view looks clips up.
const engine::AnimationClip *ClipHolding(const engine::AnimatorController &controller, std::string part) {
    // Taking the character as unsigned char matters: std::tolower is undefined for a negative
    // value, which a plain char outside ASCII can be.
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    part = lower(part);
    for (const engine::AnimationClip &clip : controller.Clips()) {
        // Any position in the name counts, so "death" finds a clip called "Unit_Death". If several
        // clips match, the controller's clip order decides, and an empty `part` matches the first
        // clip.
        if (lower(clip.name).find(part) != std::string::npos)
            return &clip;
    }
    return nullptr;
}

bool HasEvent(const engine::AnimationClip &clip, const std::string &name) {
    return std::any_of(clip.events.begin(), clip.events.end(), [&](const auto &e) { return e.functionName == name; });
}

} // namespace

// Every unit template: one per definition, with what the view, the registry,
// the attack cycle and the graphs ask of it by name.
TEST(ShippedContent, EveryUnitTemplateHoldsWhatItsUnitNames) {
    engine::LogCapture log;
    ShippedSettings shipped;
    app::PlatformServices &services = shipped.services;
    game::GameConfig &config = *services.gameConfig;
    ASSERT_NE(config.GetCharactersTableData(), nullptr);
    config.GetCharactersTableData()->ApplyData();
    engine::GraphLibrary &graphs = *engine::GraphLibrary::For(*services.resources);

    // Collects the definition ids met so far. A failed insert reveals two templates for one
    // definition, and the comparison after the loop reveals missing or additional ones.
    std::set<std::string> templated;
    for (const game::CharacterTemplateInfo &info :
         services.configResources->LoadCharacterTemplates(game::GameConfig::FolderCharacterPrefabs)) {
        const engine::SceneObject &root = info.prefab->Root();
        // Adds the template's name to each failure in this iteration, since most of the checks do
        // not print it themselves.
        SCOPED_TRACE(info.name);
        const auto *view = root.GetComponent<game::CharacterView>();
        // A failed ASSERT leaves the whole test, not just this template, so the templates after it
        // go unchecked until it is mended.
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->characterData, nullptr);
        EXPECT_TRUE(templated.insert(view->characterData->Id()).second) << "one template per definition";
        // Comparing two booleans checks both directions: the Leader must be flagged as main
        // player, and no other unit may be.
        EXPECT_EQ(info.isMainPlayer, view->characterData->Id() == "Leader");
        EXPECT_EQ(config.GetCharactersPrefabById(view->characterData->Id()), info.prefab);
        EXPECT_GT(view->characterData->HealAmount(), 0.0f);
        EXPECT_GT(view->characterData->AttackSpeed(), 0.0f);
        EXPECT_EQ(view->Damage, "Damage");
        EXPECT_EQ(view->FriendAttacked, "FriendAttacked");
        EXPECT_EQ(view->DamagingEvent, "DamagingEvent");
        EXPECT_NE(view->stackRoot.Get(), nullptr);
        EXPECT_NE(view->bulletSpawnPoint.Get(), nullptr);
        // A moving unit must have a NavAgent and a stationary one must not, so changing
        // isStationary in a template means changing its components too.
        EXPECT_EQ(root.GetComponent<engine::NavAgent>() != nullptr, !view->isStationary);

        const auto *owner = root.GetComponent<engine::GraphOwner>();
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(owner->GraphAsset(), nullptr);
        // The owner only supplies the path; the library returns the graph itself, whose kind and
        // broken state are checked next.
        const engine::BehaviourGraph *graph = graphs.Load(owner->GraphAsset()->Path());
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(graph->IsBroken()) << "every task it names exists";
        // A worker bot's graph is a tree; fighting units run state machines.
        const bool isHarvester = root.GetComponent<game::CcResourceHarvest>() != nullptr;
        // Any one of these four components marks a worker bot. The harvester has its own flag
        // because it is the one worker that must also hold a weapon selector.
        const bool isWorkerBot = isHarvester || root.GetComponent<game::CcTrader>() != nullptr ||
                                 root.GetComponent<game::CcSeller>() != nullptr ||
                                 root.GetComponent<game::CcResourceTransporter>() != nullptr;
        if (!isWorkerBot) {
            EXPECT_EQ(graph->Kind(), engine::GraphKind::StateMachine);
        }

        // The animator may sit on a child instead of the root. The trigger, clip and anchor checks
        // that follow all go through the one found here.
        const auto *animator = root.GetComponentInChildren<engine::Animator>(true);
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Controller(), nullptr);
        const engine::AnimatorController &controller = *animator->Controller();
        for (const char *trigger : {"attack", "victory", "death", "unitHighlightOn", "unitHighlightOff"})
            EXPECT_TRUE(HasParameter(controller, trigger, engine::AnimatorParameterType::Trigger)) << trigger;
        for (const char *name : {"CurrentNormalizedSpeed", "AttackSpeedMultiplier"})
            EXPECT_TRUE(HasParameter(controller, name, engine::AnimatorParameterType::Float)) << name;
        // The clip is found by part of its name, so a new clip whose name also holds that text may
        // be picked instead if it comes earlier in the controller.
        const engine::AnimationClip *strike = ClipHolding(controller, game::CharacterView::AttackDefaultAnimationName);
        ASSERT_NE(strike, nullptr);
        EXPECT_TRUE(HasEvent(*strike, "AttackEvent"));
        EXPECT_NE(ClipHolding(controller, "death"), nullptr);
        EXPECT_NE(ClipHolding(controller, "victory"), nullptr);
        // The anchors are looked up from the animator's object, not from the template's root, so
        // one placed outside that object is not found.
        for (const char *anchor : {"VfxPointDeath", "ShieldSpawnRoot"})
            EXPECT_NE(animator->GameObject().FindChild(anchor), nullptr) << anchor;

        // The leader's and the harvester's weapons strike through triggers and
        // clips of their own animator.
        const auto *selector = root.GetComponent<game::CcWeaponSelector>();
        EXPECT_EQ(selector != nullptr, info.isMainPlayer || isHarvester)
            << "pre-placed fighters hold no weapon selector";
        // Units without a selector are finished here; the check above has already confirmed that
        // they are meant to have none.
        if (selector == nullptr)
            continue;
        // Only the leader must hold all the weapons. The harvester's rows go through the same
        // checks below, but their number is left open.
        if (info.isMainPlayer) {
            EXPECT_EQ(selector->weaponSelectorData.size(), 6u) << "every shipped weapon";
        }
        for (const game::WeaponSelectorData &row : selector->weaponSelectorData) {
            ASSERT_NE(row.weaponData, nullptr);
            EXPECT_NE(row.root.Get(), nullptr);
            // An empty trigger means the weapon names no animation of its own, so there is no
            // parameter or clip to look for. Its data and root have been checked by then.
            if (row.weaponData->AnimationTrigger.empty())
                continue;
            EXPECT_TRUE(
                HasParameter(controller, row.weaponData->AnimationTrigger, engine::AnimatorParameterType::Trigger))
                << row.weaponData->AnimationTrigger;
            // The trigger and the clip are separate names in the weapon's data and both must fit
            // this unit's controller: the trigger as a whole, the clip as part of a name in any
            // letter case.
            const engine::AnimationClip *clip = ClipHolding(controller, row.weaponData->AnimationClipName);
            ASSERT_NE(clip, nullptr) << row.weaponData->AnimationClipName;
            EXPECT_TRUE(HasEvent(*clip, "AttackEvent")) << clip->name;
        }
    }
    // Sets are compared whole, so a unit that is added, removed or renamed fails here until this
    // list is changed with it.
    EXPECT_EQ(templated,
              (std::set<std::string>{"Leader", "Swordsman", "Archer", "Knight", "EnemySwordsman", "EnemyArcher",
                                     "EnemyBoss", "TowerGuard", "Harvester", "Customer", "Seller", "Transporter"}));
    EXPECT_NE(config.GetCharacterPrefabMainPlayer(), nullptr);
    // Checked last so that it covers the template and graph loads of the loop as well as the
    // start-up load.
    for (const engine::LogLine &line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

namespace {

// A small content folder of its own, removed afterwards.
class ContentFolder {
public:
    // The random suffix keeps test runs at the same time out of each other's folder. Nothing is
    // created on disk until the first Add.
    ContentFolder()
        : _root(std::filesystem::temp_directory_path() / ("castle-refs-" + std::to_string(std::random_device{}()))) {}
    ~ContentFolder() {
        // With an error code remove_all reports a failure through it instead of throwing
        // filesystem_error out of a destructor; the result is ignored.
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    void Add(const std::string &file, const std::string &text) {
        // An ofstream does not create folders, so the parents must exist before the file is
        // opened.
        std::filesystem::create_directories((_root / file).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight afterwards.
        std::ofstream(_root / file, std::ios::binary) << text;
    }
    std::string Root() const { return _root.string(); }

private:
    std::filesystem::path _root;
};

} // namespace

// Builds a folder in which some references resolve and others do not, binds a config to it, and
// then checks both halves: the log line for each broken reference and the value left in its field.
TEST(ContentConfigResources, UnresolvedReferencesAreLoggedWithFileAndFieldAndLeftEmpty) {
    ContentFolder content;
    content.Add("SoundsData/Music/Theme.json", R"({"type": "MusicTrackData", "fields": {}})");
    content.Add("SoundsData/SoundFx/Coin.json", R"({"type": "SoundFxData", "fields": {}})");
    content.Add("Prefabs/Fx/Dust.json", R"({"root": {"name": "Dust"}})");
    // Each list pairs a reference that resolves with one that does not: Gold exists and Marble
    // does not, Castle exists and Tower does not. That shows what a broken entry does to its
    // neighbour.
    content.Add("Game/Buildings/Castle.json", R"({"type": "BuildingData", "fields": {"soundNewBuilding": "Sounds/Nope",
        "maxLevel": 3, "pricesBuild": [{"Id": "Gold", "Amount": 5}, {"Id": "Marble", "Amount": 1}],
        "requiredBuildings": [{"BuildingId": "Castle", "Level": 1}, {"BuildingId": "Tower", "Level": 2}]}})");
    content.Add("Game/Currency/Gold.json", R"({"type": "CurrencyData", "fields": {
        "soundGetCurrency": "SoundsData/SoundFx/Coin", "lootData": "Game/Loot/Missing", "convertToCurrency": "Gems"}})");
    // Started before the runtime is created, so nothing logged while loading or binding is lost.
    engine::LogCapture log;
    app::PlatformServices services;
    app::CreateSceneRuntime(services, content.Root());
    app::ContentConfigResources &resources = *services.configResources;

    game::GameConfig config;
    std::vector<std::string> errors;
    // Reading only needs well-formed fields, so it succeeds despite the broken references; those
    // come to light when the config is bound.
    ASSERT_TRUE(config.ReadJson(R"({"type": "GameConfig", "fields": {
        "mainTheme": "SoundsData/Music/Missing", "buildingBuildIdRateUs": "Castle",
        "analyticsBuildingsForLevelComplete": ["Castle", "Game/Buildings/Tower"],
        "vfxPrefabCharacterUpgrade": "SoundsData/Music/Theme", "fxRewardCurrencyFlyToResourcePanel": "Prefabs/Fx/Dust",
        "_poolItems": [{"PoolItemGameObject": "Prefabs/Fx/Dust", "Count": 3}, {"PoolItemGameObject": "Prefabs/Fx/None"}]}})",
                                "Game/ConfigsData/GameData.json", errors));
    config.SetResources(&resources);
    // The references are bound by the time this returns: the first message is looked for below
    // before any getter of the config has been called.
    resources.Provide(game::GameConfig::PathGameData, &config);

    // The start shared by the config's messages. The field part is a path into the JSON whose list
    // positions count from zero, so "/1" is the second entry.
    const std::string file = "[ContentConfigResources] Game/ConfigsData/GameData.json /fields/";
    EXPECT_TRUE(log.Contains(file + "mainTheme: no asset at \"SoundsData/Music/Missing\"; left empty"));
    EXPECT_EQ(config.MainTheme(), nullptr);
    // This asset exists but is a MusicTrackData, which is not what the field takes. It gets a
    // message of its own, and the field stays null just as for a missing asset.
    EXPECT_TRUE(
        log.Contains(file + "vfxPrefabCharacterUpgrade: the asset at \"SoundsData/Music/Theme\" has another type"));
    EXPECT_EQ(config.VfxPrefabCharacterUpgrade(), nullptr);
    EXPECT_TRUE(log.Contains(file + "analyticsBuildingsForLevelComplete/1: no asset at \"Game/Buildings/Tower\""));
    EXPECT_TRUE(log.Contains(file + "_poolItems/1/PoolItemGameObject: no asset at \"Prefabs/Fx/None\""));

    // What does resolve is bound, by path or by asset name.
    ASSERT_NE(config.BuildingBuildIdRateUs(), nullptr);
    EXPECT_EQ(config.BuildingBuildIdRateUs(), config.GetBuildingData("Castle"));
    // Two names went in, "Castle" and the path of the missing Tower. The broken one is removed,
    // leaving a list of one and no null entry.
    EXPECT_EQ(config.AnalyticsBuildingsForLevelComplete(),
              (std::vector<const game::BuildingData *>{config.GetBuildingData("Castle")}));
    ASSERT_NE(config.FxRewardCurrencyFlyToResourcePanel(), nullptr);
    // The second pool item is dropped together with its missing prefab, so only Dust with its
    // count of 3 remains.
    ASSERT_EQ(config.PoolItems().size(), 1u);
    // Both fields name "Prefabs/Fx/Dust" and must share one loaded object.
    EXPECT_EQ(config.PoolItems()[0]->PoolItemGameObject, config.FxRewardCurrencyFlyToResourcePanel());
    EXPECT_EQ(config.PoolItems()[0]->Count, 3);

    // Definitions bind theirs the same way, and still load.
    EXPECT_TRUE(log.Contains("Game/Buildings/Castle.json /fields/soundNewBuilding: no asset at \"Sounds/Nope\""));
    const game::BuildingData *castle = config.GetBuildingData("Castle");
    EXPECT_EQ(castle->SoundNewBuilding(), nullptr);
    EXPECT_EQ(castle->MaxLevel(), 3);
    // The price in Marble is dropped because its currency is missing. Of the two prices written
    // above only 5 Gold remains, so code that walks this list meets no null currency.
    ASSERT_EQ(castle->PricesBuild().size(), 1u);
    EXPECT_EQ(castle->PricesBuild()[0]->Id(), "Gold");
    EXPECT_EQ(castle->PricesBuild()[0]->Amount(), 5);
    // The file says just "Marble"; the message gives the full path that was tried, with the
    // currency folder in front.
    EXPECT_TRUE(
        log.Contains("Game/Buildings/Castle.json /fields/pricesBuild/1/Id: no asset at \"Game/Currency/Marble\""));
    ASSERT_EQ(castle->RequiredBuildings().size(), 2u) << "a requirement without its building keeps its place";
    // Castle names itself as a requirement, and that must lead back to this same object, not to a
    // second copy.
    EXPECT_EQ(castle->RequiredBuildings()[0].Building, castle);
    // Unlike a price, a requirement stays in the list without its building and keeps its level of
    // 2, so code that walks the requirements must expect a null Building.
    EXPECT_EQ(castle->RequiredBuildings()[1].Building, nullptr);
    EXPECT_EQ(castle->RequiredBuildings()[1].Level, 2);
    EXPECT_TRUE(log.Contains("Game/Buildings/Castle.json /fields/requiredBuildings/1/BuildingId: no asset at"));
    const game::CurrencyData *gold = config.GetCurrencyData("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(gold->SoundGetCurrency(), nullptr);
    EXPECT_EQ(gold->GetLootData(), nullptr);
    EXPECT_EQ(gold->ConvertToCurrency(), nullptr);
    EXPECT_TRUE(log.Contains("Game/Currency/Gold.json /fields/lootData: no asset at \"Game/Loot/Missing\""));
    EXPECT_TRUE(log.Contains("Game/Currency/Gold.json /fields/convertToCurrency: no asset at \"Game/Currency/Gems\""));
}

// A unit template with a broken field and a graph naming a task nobody
// registered: both are reported at their spot, the graph never starts, and
// the scene keeps running.
TEST(ContentConfigResources, ABrokenUnitTemplateIsReportedAtItsSpotAndItsGraphNeverStarts) {
    ContentFolder content;
    // The graph is valid JSON with a proper start state; the unknown task is its one intended
    // problem.
    content.Add("Behaviours/Broken.json", R"({"graph": "StateMachine", "blackboard": [], "start": "Idle",
        "states": [{"name": "Idle", "actions": [{"task": "NoSuchTask"}]}]})");
    // The order of the components matters: CharacterView is the second, which is why the paths
    // checked below contain "/components/1".
    content.Add("Prefabs/Characters/Broken.json", R"({"root": {"name": "Broken", "components": [
        {"type": "GraphOwner", "fields": {"graph": "Behaviours/Broken"}},
        {"type": "CharacterView", "fields": {"isStationary": "sometimes"}}]}})");
    engine::LogCapture log;
    app::PlatformServices services;
    app::CreateSceneRuntime(services, content.Root());

    const std::vector<game::CharacterTemplateInfo> found =
        services.configResources->LoadCharacterTemplates(game::GameConfig::FolderCharacterPrefabs);
    // Must hold before found[0] is used here and further down.
    ASSERT_EQ(found.size(), 1u) << "a template with a broken field still loads";
    EXPECT_EQ(found[0].characterData, nullptr);
    // A reference to the live report, so the second ForFile call below also sees problems added
    // after this line.
    const engine::ContentReport &report = services.resources->Report();
    const auto templateProblems = report.ForFile("Prefabs/Characters/Broken.json");
    // Looks for a problem at exactly this path and ignores its position in the list, so other
    // problems in the same file do not disturb the check.
    const auto isAt = [&](const char *pointer) {
        return std::any_of(templateProblems.begin(), templateProblems.end(),
                           [&](const engine::ContentProblem &problem) { return problem.pointer == pointer; });
    };
    EXPECT_TRUE(isAt("/root/components/1/fields/isStationary")) << report.ToString();
    // Separate from the bad isStationary field: the template names no character definition, and
    // that is reported on the component as a whole.
    EXPECT_TRUE(isAt("/root/components/1")) << "the missing definition, on the view: " << report.ToString();

    engine::SceneObject *unit = services.scenes->Instantiate(*found[0].prefab);
    ASSERT_NE(unit, nullptr);
    auto *owner = unit->GetComponent<engine::GraphOwner>();
    ASSERT_NE(owner, nullptr);
    // Start must refuse by returning false, and IsRunning must agree, so that the owner is not
    // left half started.
    EXPECT_FALSE(owner->Start());
    EXPECT_FALSE(owner->IsRunning());
    // Read after the unit was created and Start was called, so that problems reported by either
    // step are included.
    const auto graphProblems = report.ForFile("Behaviours/Broken.json");
    ASSERT_FALSE(graphProblems.empty()) << report.ToString();
    // The message has to name the unknown task, so that the content's author can find it.
    EXPECT_NE(graphProblems[0].message.find("NoSuchTask"), std::string::npos) << graphProblems[0].message;
    EXPECT_FALSE(graphProblems[0].pointer.empty());
    // Several updates, because a graph that failed to start must not cause trouble in a later
    // frame either.
    for (int frame = 0; frame < 3; ++frame)
        services.scenes->Update(1.0f / 60.0f);
    EXPECT_TRUE(unit->ActiveInHierarchy()) << "the scene plays on";
}
