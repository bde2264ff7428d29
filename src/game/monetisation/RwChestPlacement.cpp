/*
 * Runs a two-phase cycle on delayed tween calls: Deactivate hides the chest and waits out the
 * cooldown, CooldownEnd calls Activate, and DisappearEnd calls Deactivate again, moving to the
 * next chest. The building's first level-up or a saved record starts the cycle, and Construct has
 * to run before either, since it sets the pointers they use. Each phase kills both tweens before
 * starting its own, so one countdown runs at a time. Each phase also restarts _lastTime, from
 * which FillData works out the elapsed time it saves.
 */
#include "game/monetisation/RwChestPlacement.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZoneSubscription.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RwChestsData.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/services/ITimeProvider.h"
#include "game/monetisation/RwChestPlacementItemData.h"
#include "game/screens/IUiChestRewardPresenter.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

namespace game {

void RwChestPlacement::RegisterTypes(engine::TypeRegistry &registry) {
    RwChestPlacementItemData::RegisterType(registry);
    using P = RwChestPlacement;
    // The registered name "template" differs from the member itemTemplate because template is a
    // reserved word in C++.
    registry.Type<P>("RwChestPlacement")
        .Field("chests", &P::chests)
        .Field("template", &P::itemTemplate)
        .Field("requiredBuildingToActivate", &P::requiredBuildingToActivate)
        .Field("activateTriggerZone", &P::activateTriggerZone)
        .Field("placementData", &P::placementData);
    engine::Injectors::Shared().Register<P>();
}

void RwChestPlacement::Construct(GameConfig &gameConfig, IUiChestRewardPresenter &uiChestRewardPresenter,
                                 ITimeProvider &timeProvider, IDataLoadController &dataLoadController,
                                 engine::Scope &container) {
    _gameConfig = &gameConfig;
    _uiChestRewardPresenter = &uiChestRewardPresenter;
    _timeProvider = &timeProvider;
    _dataLoadController = &dataLoadController;
    _container = &container;
    // With offers off the object is switched off and nothing is subscribed, so no level-up can
    // start the cycle; ApplyData makes the same check for saved records.
    if (!_gameConfig->IsCurrencyOffersEnabled()) {
        GameObject().SetActive(false);
        return;
    }
    // Everything is hidden before the set-up check, so a spot that fails it shows neither chests
    // nor zone.
    for (int32_t i = 0; i <= LastIndex(); ++i)
        ShowChest(i, false);
    ShowZone(false);
    if (!HasSetUp())
        return;
    TriggerZone &zone = *activateTriggerZone;
    // Opening the popup pauses the disappear countdown, so the chest can't vanish while its reward
    // is on offer; CloseUi sets it going again.
    SubscribeZone(zone.OnActivate(), zone, *this, [](RwChestPlacement &self, engine::Collider *) {
        self._uiChestRewardPresenter->Open(&self);
        self._disappearAfterTween.Pause();
    });
    SubscribeZone(zone.OnDeactivate(), zone, *this,
                  [](RwChestPlacement &self, engine::Collider *) { self._uiChestRewardPresenter->Close(); });
    // The building's level-up stream belongs to another object, so the handler holds a weak
    // reference and does nothing if the spot is gone.
    engine::ObjectRef<RwChestPlacement> weak(*this);
    requiredBuildingToActivate->OnLevelUp()
        .Subscribe([weak](int32_t) {
            if (RwChestPlacement *self = weak.Get())
                self->RequiredBuildingLevelUp();
        })
        .AddTo(Lifetime());
}

// A spot missing a part of its set-up stays dormant rather than half working.
bool RwChestPlacement::HasSetUp() const {
    const std::string &name = GameObject().Name();
    // Empty references don't count: a list of three entries that all resolve to nothing is
    // reported as having no chests.
    const bool hasChests = std::any_of(placementData.begin(), placementData.end(),
                                       [](const auto &chest) { return chest.Get() != nullptr; });
    // The first missing part wins, so a spot lacking both its building and its zone names just the
    // building in the log.
    const char *missing = !hasChests                            ? "no chests"
                          : requiredBuildingToActivate.IsNone() ? "no requiredBuildingToActivate"
                          : activateTriggerZone.IsNone()        ? "no activateTriggerZone"
                                                                : nullptr;
    if (missing == nullptr)
        return true;
    engine::Log::Error(kOwner, std::string("error ") + name + ": " + missing + ", the spot stays dormant");
    return false;
}

TriggerZone *RwChestPlacement::ActivateTriggerZone() const {
    return activateTriggerZone.Get();
}

RwChestPlacementItemData *RwChestPlacement::GetRwPlacementItemData() const {
    // Also covers an empty list: LastIndex is then -1, so the starting index 0 is already out of
    // range. Callers must expect null here, and from an entry whose object is gone.
    if (_currentIndex < 0 || _currentIndex > LastIndex())
        return nullptr;
    return placementData[static_cast<size_t>(_currentIndex)].Get();
}

// A chest already taken (or never shown) gives nothing: a second press pays once.
void RwChestPlacement::Collect() {
    RwChestPlacementItemData *chest = GetRwPlacementItemData();
    if (chest == nullptr || !chest->GameObject().ActiveSelf())
        return;
    // The reward is paid while the chest is still showing, then chest and zone are hidden. The
    // index doesn't move here: DisappearEnd advances it when the countdown runs out, so collecting
    // early doesn't bring the next chest sooner.
    chest->CreateLoot(chest->CollectedCurrency(), {});
    ShowChest(_currentIndex, false);
    ShowZone(false);
}

// Later level-ups are ignored through _hasActivate. A record handed over earlier resumes the saved
// phase; without one the spot begins with a full cooldown, and the index isn't advanced, so the
// first chest comes first.
void RwChestPlacement::RequiredBuildingLevelUp() {
    if (_hasActivate)
        return;
    _hasActivate = true;
    if (_data)
        ApplyData(*_data);
    else
        Deactivate(static_cast<float>(_gameConfig->GetAdConfigData()->RwChestCooldownTime()), false);
}

void RwChestPlacement::Deactivate(float duration, bool needIncrementIndex) {
    IsActive = false;
    _lastTime = _timeProvider->GetUtcTime();
    // Hidden before the index moves, as ShowChest works on _currentIndex and would otherwise hide
    // the next chest and leave this one showing.
    ShowChest(_currentIndex, false);
    ShowZone(false);
    // The index stops at the last chest instead of wrapping: three chests are shown as 0, 1, 2, 2,
    // 2 and so on.
    if (needIncrementIndex && _currentIndex < LastIndex())
        ++_currentIndex;
    _disappearAfterTween.Kill();
    _cooldownTween.Kill();
    _cooldownTween = After(duration, &RwChestPlacement::CooldownEnd);
}

void RwChestPlacement::Activate(int32_t index, float duration) {
    IsActive = true;
    _lastTime = _timeProvider->GetUtcTime();
    // Walks the whole list rather than just turning one on, so whatever was showing before, the
    // chest at index is the one left visible.
    for (int32_t i = 0; i <= LastIndex(); ++i)
        ShowChest(i, i == index);
    ShowZone(true);
    // Both countdowns are killed because a saved record can bring the spot here straight from
    // ApplyData, with either of them still pending.
    _cooldownTween.Kill();
    _disappearAfterTween.Kill();
    _disappearAfterTween = After(duration, &RwChestPlacement::DisappearEnd);
}

void RwChestPlacement::CooldownEnd() {
    Activate(_currentIndex, static_cast<float>(_gameConfig->GetAdConfigData()->RwChestDisappearTime()));
}

void RwChestPlacement::DisappearEnd() {
    Deactivate(static_cast<float>(_gameConfig->GetAdConfigData()->RwChestCooldownTime()), true);
}

// Real time, whatever the time scale; the call dies with the spot's object.
engine::Tween RwChestPlacement::After(float seconds, void (RwChestPlacement::*action)()) {
    engine::ObjectRef<RwChestPlacement> weak(*this);
    // A negative wait counts as zero. ApplyData can produce one when more time has passed than the
    // phase lasts: a 60 second cooldown with 100 seconds passed gives -40, so the next phase
    // follows without a wait.
    engine::Tween call = engine::TweenRunner::Main().DelayedCall(std::max(seconds, 0.0f), [weak, action] {
        if (RwChestPlacement *self = weak.Get())
            (self->*action)();
    });
    call.SetIgnoreTimeScale();
    return engine::TieTo(call, GameObject());
}

void RwChestPlacement::ShowChest(int32_t index, bool show) {
    // Indices outside the list are ignored, which lets Deactivate pass _currentIndex without first
    // checking that the spot has chests.
    if (index < 0 || index > LastIndex())
        return;
    if (RwChestPlacementItemData *chest = placementData[static_cast<size_t>(index)].Get())
        chest->GameObject().SetActive(show);
}

void RwChestPlacement::ShowZone(bool show) {
    if (TriggerZone *zone = activateTriggerZone.Get())
        zone->GameObject().SetActive(show);
}

RwChestVo RwChestPlacement::FillData() const {
    RwChestVo record;
    record.CurrentIndex = _currentIndex;
    record.IsActive = IsActive;
    // The time provider is null until Construct has run; a record made before that keeps its
    // default passed time.
    if (_timeProvider != nullptr) {
        // Measured from the last Activate or Deactivate, so it is the time spent in the current
        // phase, to be taken off that phase's length in ApplyData.
        const int64_t ticks = _timeProvider->GetUtcTime().Ticks() - _lastTime.Ticks();
        record.TimePassedSeconds = static_cast<float>(ticks / DateTime::kTicksPerSecond);
    }
    return record;
}

void RwChestPlacement::ApplyData(const RwChestVo &data) {
    // A record that arrives before Construct, or with offers off, is dropped without being kept.
    if (_gameConfig == nullptr || !_gameConfig->IsCurrencyOffersEnabled())
        return;
    // Stored before the building is checked, so that if its level is still 0
    // RequiredBuildingLevelUp can find the record and apply it then.
    _data = data;
    const BuildingView *building = requiredBuildingToActivate.Get();
    // The empty list must be turned away here: the clamp below would get an upper bound of -1
    // under a lower bound of 0, which std::clamp does not allow. With three chests a saved index
    // of 7 becomes 2.
    if (building == nullptr || building->level <= 0 || placementData.empty())
        return;
    // A damaged record may name a chest the spot no longer has.
    _currentIndex = std::clamp(data.CurrentIndex, 0, LastIndex());
    const AdConfig &ads = *_gameConfig->GetAdConfigData();
    // NaN or infinity is read as no time passed, because converting such a value to an integer
    // below would be undefined.
    const float passed = std::isfinite(data.TimePassedSeconds) ? data.TimePassedSeconds : 0.0f;
    // The rest of the saved phase is cut to whole seconds: a 60 second phase with 12.5 passed
    // resumes with 47. The cooldown branch passes false, since the saved index already names the
    // chest to show next.
    if (data.IsActive)
        Activate(_currentIndex, static_cast<float>(static_cast<int32_t>(ads.RwChestDisappearTime() - passed)));
    else
        Deactivate(static_cast<float>(static_cast<int32_t>(ads.RwChestCooldownTime() - passed)), false);
}

// ---- authoring ----

void RwChestPlacement::ReApplyPlacementData(const RwChestsData &table) {
    RwChestPlacementItemData *original = itemTemplate.Get();
    engine::SceneManager *scenes = HasGameObject() ? GameObject().Manager() : nullptr;
    // All three are needed before anything changes, so the existing list is cleared only when it
    // can be rebuilt.
    if (original == nullptr || scenes == nullptr || _gameConfig == nullptr)
        return;
    placementData.clear();
    for (const RwChestScheme &row : table.RwChestsTableData) {
        CurrencyAmountPtr reward = _gameConfig->DeserializeCurrencyAmount(row.Currency, row.Amount);
        // A row whose reward can't be built, or is zero or negative, is logged and left out, so
        // positions in placementData can differ from row numbers in the table.
        if (reward == nullptr || reward->Amount() <= 0) {
            engine::Log::Error("", "RwChestPlacement error DeserializeCurrencyAmount for RWChestID = " + row.RWChestID);
            continue;
        }
        engine::SceneObject *copy = scenes->Instantiate(original->GameObject(), &GetTransform());
        auto *chest = copy != nullptr ? copy->GetComponent<RwChestPlacementItemData>() : nullptr;
        if (chest == nullptr)
            continue;
        chest->caption = row.Caption;
        chest->icon = _gameConfig->GetIcon(row.Icon);
        // Set before the injection below, because the chest's Construct binds the reward it finds
        // at that moment.
        chest->SetCollectedCurrency(std::move(reward));
        SetSchemeData(*chest, row.Model);
        placementData.emplace_back(chest);
        if (_container != nullptr)
            engine::Injectors::Shared().Inject(*_container, *chest);
    }
    if (_dataLoadController != nullptr) {
        auto &collectables = _dataLoadController->SceneLoadedData().CollectedResources;
        // The template is itself a collected resource and may be listed with the scene's. Its
        // entry is removed by identity before the object is destroyed, and the template goes last
        // because every row is copied from it.
        std::erase_if(collectables, [original](const auto &entry) { return entry.Get() == original; });
    }
    scenes->Destroy(original->GameObject());
}

// The copy's look becomes the chest model of that name.
void RwChestPlacement::SetSchemeData(RwChestPlacementItemData &chest, const std::string &model) {
    engine::Transform &root = chest.GetTransform();
    // The first child is taken to be the chest's look. If it already bears the model's name it
    // stays; otherwise it is switched off rather than destroyed, and the matching model is copied
    // in under the same root.
    if (root.ChildCount() > 0 && root.GetChild(0).GameObject().Name() == model)
        return;
    if (root.ChildCount() > 0)
        root.GetChild(0).GameObject().SetActive(false);
    for (const engine::ObjectRef<engine::SceneObject> &candidate : chests) {
        if (const engine::SceneObject *look = candidate.Get(); look != nullptr && look->Name() == model) {
            chest.GameObject().Manager()->Instantiate(*look, &root);
            return;
        }
    }
}

} // namespace game
