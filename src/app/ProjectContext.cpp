/*
 * Loads the settings assets into the shared PlatformServices and fills dependency scopes from
 * installers found on scene objects. LoadSettingsAssets comes first: it leaves the game, ad and UI
 * settings in the services, and InstallProjectContext then hands them to the installer on the
 * application's root object. That function only installs, so its caller still has to build the
 * scope. BuildUiDevelopScope differs in that it builds the child scope itself and returns it
 * ready, or null. The services' resources, configResources and scenes are dereferenced unchecked
 * and must be set beforehand.
 */
#include "app/ProjectContext.h"

#include "app/AppScope.h"
#include "app/ContentConfigResources.h"

#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/SettingsJson.h"
#include "game/config/tables/UiSettings.h"
#include "game/core/composition/ProjectContextInstaller.h"
#include "game/core/composition/ProjectModalUiInstaller.h"
#include "game/core/composition/UIDevelopSceneInstaller.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

#include <string>
#include <vector>

namespace app {
namespace {

constexpr const char *kOwner = "ProjectContext";
constexpr const char *kTemplatePath = "Prefabs/ProjectContext";

// The text of a content file, or nothing (logged).
const std::string *ContentText(engine::Resources &resources, const std::string &path) {
    // The returned pointer refers to the string inside the text asset, so the caller must not free
    // it or keep it beyond that asset's life.
    engine::TextAsset *text = resources.LoadText(path);
    if (text == nullptr) {
        engine::Log::Error(kOwner, "missing settings file " + path + "; its defaults serve");
        return nullptr;
    }
    return &text->Text();
}

void LogErrors(const std::vector<std::string> &errors) {
    for (const std::string &error : errors)
        engine::Log::Error(kOwner, error);
}

} // namespace

// Each settings object is created and provided even when its file is missing, so later code gets
// an object holding its defaults rather than null.
void LoadSettingsAssets(PlatformServices &services) {
    engine::Resources &resources = *services.resources;
    // Shared by all four reads: a problem in one file does not stop the next from being read, and
    // the messages are logged together near the end.
    std::vector<std::string> errors;

    services.gameConfig = std::make_unique<game::GameConfig>();
    services.gameConfig->SetIdentity(game::GameConfig::PathGameData, "GameData");
    if (const std::string *text = ContentText(resources, game::GameConfig::PathGameData)) {
        services.gameConfig->ReadJson(*text, std::string(game::GameConfig::PathGameData) + ".json", errors);
    }
    // The table rows go into the same GameConfig, before it is provided, because its references
    // are bound at that moment.
    if (const std::string *rows = ContentText(resources, game::GameConfig::PathJsonGameData)) {
        game::ReadTableRowsJson(*rows, std::string(game::GameConfig::PathJsonGameData) + ".json", *services.gameConfig,
                                errors);
    }
    services.gameConfig->SetResources(services.configResources.get());
    services.configResources->Provide(game::GameConfig::PathGameData, services.gameConfig.get());
    game::GameConfigHelper::Install(services.gameConfig.get());

    services.adConfig = std::make_unique<game::AdConfig>();
    services.adConfig->SetIdentity(game::GameConfig::PathAdsData, "AdsData");
    if (const std::string *text = ContentText(resources, game::GameConfig::PathAdsData)) {
        game::GameConfig &config = *services.gameConfig;
        // Ad settings name currencies by id, and the callback has the GameConfig turn each id and
        // amount into a currency amount. That is why the GameConfig is read, given its resources
        // and provided before this point.
        services.adConfig->ReadJson(
            *text, std::string(game::GameConfig::PathAdsData) + ".json",
            [&config](const std::string &id, int32_t amount) { return config.DeserializeCurrencyAmount(id, amount); },
            errors);
    }

    services.configResources->Provide(game::GameConfig::PathAdsData, services.adConfig.get());

    services.uiSettings = std::make_unique<game::UiSettings>();
    services.uiSettings->SetIdentity(game::GameConfig::PathUiSettings, "UiSettings");
    if (const std::string *text = ContentText(resources, game::GameConfig::PathUiSettings)) {
        game::ReadSettingsJson(*text, std::string(game::GameConfig::PathUiSettings) + ".json",
                               game::UiSettings::Settings(), services.uiSettings.get(), errors);
    }
    services.configResources->Provide(game::GameConfig::PathUiSettings, services.uiSettings.get());
    LogErrors(errors);
    // Loading the settings asset includes its tables' shipped rows; this
    // comes before start-up sets the build type.
    services.gameConfig->ApplyLocalTables();
}

bool InstallProjectContext(engine::Scope &scope, PlatformServices &services) {
    engine::SceneManager &scenes = *services.scenes;
    const auto *prefab = services.resources->Load<engine::Template>(kTemplatePath);
    if (prefab == nullptr) {
        engine::Log::Error(kOwner, std::string("the application scope's template ") + kTemplatePath + " is missing");
        return false;
    }
    // The application's objects live for the whole run, across every level load.
    engine::Scene &scene = scenes.CreateScene("ProjectContext");
    scenes.KeepAcrossLoads(scene);
    // Instantiate below is given no scene, so the kept scene is made active first.
    scenes.SetActiveScene(scene);
    engine::SceneObject *root = scenes.Instantiate(*prefab);
    auto *installer = root != nullptr ? root->GetComponent<game::ProjectContextInstaller>() : nullptr;
    if (installer == nullptr) {
        engine::Log::Error(kOwner, std::string(kTemplatePath) + " holds no ProjectContextInstaller");
        return false;
    }
    // The installer receives the settings and the debug flag before the scope takes it, so they
    // are in place whenever its bindings are made. It gets plain pointers; the services keep
    // ownership and must outlive their use.
    installer->SetSettingsAssets(services.uiSettings.get(), services.gameConfig.get(), services.adConfig.get());
    installer->SetDebugRun(services.isDebugVersion);
    scope.Install(*installer);
    // The modal UI installer is optional: without one, the function still succeeds and logs
    // nothing.
    if (auto *modal = root->GetComponent<game::ProjectModalUiInstaller>())
        scope.Install(*modal);
    return true;
}

// Needs the UI development scene loaded, since the installer is looked up among its objects; the
// session therefore calls this when the load completes. The caller owns the result and disposes it
// before the application scope. Null means no installer or a failed build.
std::unique_ptr<engine::Scope> BuildUiDevelopScope(engine::Scope &appScope, PlatformServices &services) {
    auto *installer = services.scenes->FindObjectOfType<game::UIDevelopSceneInstaller>(true);
    if (installer == nullptr) {
        engine::Log::Error(kOwner, "the UI development scene holds no UIDevelopSceneInstaller");
        return nullptr;
    }
    std::unique_ptr<engine::Scope> scope = appScope.CreateChild("UIDevelopScene");
    scope->Install(*installer);
    if (!scope->Build()) {
        // A scope that failed to build is disposed here, as the caller only sees null and could
        // not do it.
        scope->Dispose();
        return nullptr;
    }
    return scope;
}

} // namespace app
