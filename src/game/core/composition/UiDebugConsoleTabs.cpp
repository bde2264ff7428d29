/*
 * Walks the views below the console, recognises six panel classes by their dynamic type and starts
 * each one it can serve. For each panel the services are looked up first, then checked for null,
 * then handed to Construct, and Initialize comes last. A panel with a missing required service is
 * logged and skipped without stopping the others. No record of started panels is kept, so every
 * call to StartTabs constructs and initializes them anew.
 */
#include "game/core/composition/UiDebugConsoleTabs.h"

#include "game/battle/ballista/IBallistaService.h"
#include "game/buildings/IBuildingsController.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/IDao.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/guidance/IMissionsController.h"
#include "game/monetisation/IAdController.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/screens/console/FrameRateMonitor.h"
#include "game/screens/console/UiBannerDebugPresenter.h"
#include "game/screens/console/UiDebugAdIndicationViewPresenter.h"
#include "game/screens/console/UiDebugAdView.h"
#include "game/screens/console/UiDebugConsoleView.h"
#include "game/screens/console/UiDebugMissionView.h"
#include "game/screens/console/UiDebugPurchaseView.h"
#include "game/screens/console/UiDebugResourcesView.h"
#include "game/screens/console/UiDebugSavesView.h"
#include "game/screens/console/UiDebugSettingsView.h"
#include "game/ui_framework/IModalWindowController.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/net/IRestClient.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <string>
#include <vector>

namespace game {
namespace {

constexpr std::string_view kOwner = "UiDebugConsoleTabs";

// Every service a panel needs; a missing one leaves the panel unstarted, logged.
template <class... T> bool Have(const std::string &panel, T *...services) {
    // The fold is true only if every pointer is set. With an ad controller but a null camera it
    // yields false, and the log names UiDebugAdView but not which service was absent.
    if ((... && (services != nullptr)))
        return true;
    engine::Log::Error(kOwner, panel + " is missing a service and stays unstarted");
    return false;
}

} // namespace

void UiDebugConsoleTabs::StartTabs(UiDebugConsoleView &console) {
    engine::Scope &s = _scope;
    // The true argument takes in inactive objects too, so panels of tabs that are hidden at this
    // moment are also started.
    for (UiView *panel : console.GameObject().GetComponentsInChildren<UiView>(true)) {
        // The first matching cast wins, so a class derived from one of these panels is started as
        // its base. A view that matches none of the six is passed over without a log; a new panel
        // class therefore needs its own branch here.
        if (auto *ads = dynamic_cast<UiDebugAdView *>(panel)) {
            auto *adController = s.TryResolve<IAdController>();
            auto *camera = s.TryResolve<ITargetCameraController>();
            // This check must stay ahead of Construct, which dereferences the pointers. The
            // continue leaves only this panel unstarted, and the loop goes on to the next view.
            if (!Have("UiDebugAdView", adController, camera))
                continue;
            ads->Construct(*adController, *camera);
            // Initialize follows Construct in every branch, so a panel has its services before it
            // starts.
            ads->Initialize();
        } else if (auto *missions = dynamic_cast<UiDebugMissionView *>(panel)) {
            auto *data = s.TryResolve<IGameDataController>();
            auto *chain = s.TryResolve<IMissionsController>();
            if (!Have("UiDebugMissionView", data, chain))
                continue;
            missions->Construct(*data, *chain);
            missions->Initialize();
        } else if (auto *purchases = dynamic_cast<UiDebugPurchaseView *>(panel)) {
            auto *bus = s.TryResolve<engine::SignalBus>();
            auto *store = s.TryResolve<IPurchaseController>();
            auto *data = s.TryResolve<IGameDataController>();
            auto *scheduler = s.TryResolve<engine::Scheduler>();
            if (!Have("UiDebugPurchaseView", bus, store, data, scheduler))
                continue;
            purchases->Construct(*bus, *store, *data, *scheduler);
            purchases->Initialize();
        } else if (auto *resources = dynamic_cast<UiDebugResourcesView *>(panel)) {
            auto *currencies = s.TryResolve<ICurrencyController>();
            auto *scenes = s.TryResolve<ISceneController>();
            auto *buildings = s.TryResolve<IBuildingsController>();
            auto *characters = s.TryResolve<ICharactersController>();
            auto *data = s.TryResolve<IGameDataController>();
            auto *ballista = s.TryResolve<IBallistaService>();
            // All six are required together: a scope without, say, the ballista service leaves the
            // whole resources panel unstarted, even if the currencies are there.
            if (!Have("UiDebugResourcesView", currencies, scenes, buildings, characters, data, ballista))
                continue;
            resources->Construct(*currencies, *scenes, *buildings, *characters, *data, *ballista);
            resources->Initialize();
        } else if (auto *saves = dynamic_cast<UiDebugSavesView *>(panel)) {
            auto *config = s.TryResolve<GameConfig>();
            auto *modal = s.TryResolve<IModalWindowController>();
            auto *data = s.TryResolve<IGameDataController>();
            auto *load = s.TryResolve<IGameDataLoadController>();
            // The save store is looked up by its exact template type, so it is found only if the
            // scope has a binding for the GameDataVo store.
            auto *store = s.TryResolve<ILocalStorageDao<GameDataVo>>();
            auto *scenes = s.TryResolve<ISceneController>();
            auto *rest = s.TryResolve<engine::IRestClient>();
            auto *preferences = s.TryResolve<engine::IPreferences>();
            if (!Have("UiDebugSavesView", config, modal, data, load, store, scenes, rest, preferences))
                continue;
            // Eight arguments come from the scope; the ninth is the console being started, passed
            // on by reference because it is the caller's object.
            saves->Construct(*config, *modal, *data, *load, *store, *scenes, console, *rest, *preferences);
            saves->Initialize();
        } else if (auto *settings = dynamic_cast<UiDebugSettingsView *>(panel)) {
            auto *scenes = s.TryResolve<ISceneController>();
            auto *time = s.TryResolve<engine::Time>();
            auto *sceneManager = s.TryResolve<engine::SceneManager>();
            // Only these three are required. The frame rate monitor and the two ad presenters are
            // left out of the check because the panel can be started without them.
            if (!Have("UiDebugSettingsView", scenes, time, sceneManager))
                continue;
            // The optional services go in as pointers that may be null, the required ones as
            // references. Adding an optional one to the check above would keep the panel from
            // starting wherever it is not bound.
            settings->Construct(s.TryResolve<FrameRateMonitor>(), *scenes,
                                s.TryResolve<UiDebugAdIndicationViewPresenter>(),
                                s.TryResolve<UiBannerDebugPresenter>(), *time, *sceneManager);
            settings->Initialize();
        }
    }
}

} // namespace game
