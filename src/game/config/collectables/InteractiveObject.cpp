/*
 * Turns hits on a level object into currency and takes the object through damage, collection and
 * either regrowth or removal. Construct stores the services, starts the object at full health and
 * announces it on the bus. ApplyDamage then drives the rest: it pays a share of the yield, lowers
 * the shown level or calls CollectComplete, and restarts the repair timer. The last character to
 * hit is remembered, because it decides where loot goes and whether the next repair may switch to
 * the variant look. A cleared signal bus pointer marks an object whose level services are gone.
 */
#include "game/config/collectables/InteractiveObject.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/ICharactersController.h"
#include "game/config/currencies/CurrencyAmountField.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/anim/Animator.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/nav/NavModifiers.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {
namespace {

constexpr float kLootSpread = 0.3f;

// A missing character or one without an entity is no harvester, so its loot takes the ordinary
// route in CreateLoot.
bool IsHarvester(const CharacterView *character) {
    const GameEntity *entity = character != nullptr ? character->Entity() : nullptr;
    return entity != nullptr && entity->hasCharacterResourceHarvest();
}

} // namespace

void InteractiveObject::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<CollectedResource>("CollectedResource")
        .Field("collectedCurrency", &CollectedResource::collectedCurrency)
        .Field("dropOnTheGround", &CollectedResource::dropOnTheGround)
        .Field("maxInDrop", &CollectedResource::maxInDrop);
    // The yield and ground-drop fields come in through the base type and are not listed again.
    registry.Type<InteractiveObject>("InteractiveObject")
        .Base<CollectedResource>()
        .Field("destroyCurrency", &InteractiveObject::destroyCurrency)
        .Field("lootSpawnOffset", &InteractiveObject::lootSpawnOffset)
        .Field("health", &InteractiveObject::health)
        .Field("shouldRepair", &InteractiveObject::shouldRepair)
        .Field("repairTime", &InteractiveObject::repairTime)
        .Field("destroyDelayTime", &InteractiveObject::destroyDelayTime)
        .Field("levelView", &InteractiveObject::levelView)
        .Field("vfxCollect", &InteractiveObject::vfxCollect)
        .Field("vfxCollectComplete", &InteractiveObject::vfxCollectComplete)
        .Field("vfxDestroy", &InteractiveObject::vfxDestroy)
        .Field("soundDamage", &InteractiveObject::soundDamage)
        .Field("indicatorSpawnPoint", &InteractiveObject::indicatorSpawnPoint)
        .Field("indicatorRandomOffsetRadius", &InteractiveObject::indicatorRandomOffsetRadius);
    engine::Injectors::Shared().Register<InteractiveObject>();
}

// The timer's callback holds a raw pointer to this object and must not outlive it.
InteractiveObject::~InteractiveObject() {
    _repairTimer.Cancel();
}

// The services are stored first because the steps below use them: BindById needs the currency
// controller, and Repair may rebuild the navigation mesh.
void InteractiveObject::Construct(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                                  ICharactersController &charactersController, PoolController &poolController,
                                  INavMeshController &navMeshController, IBuildingsProvider &buildingsProvider,
                                  engine::Scope &container) {
    _signalBus = &signalBus;
    _currencyController = &currencyController;
    BindById(collectedCurrency);
    BindById(destroyCurrency);
    _charactersController = &charactersController;
    _poolController = &poolController;
    _navMeshController = &navMeshController;
    _buildingsProvider = &buildingsProvider;
    _scheduler = &container.GetScheduler();
    // If this runs again, a regrowth still pending from before must not fire on the fresh state.
    _repairTimer.Cancel();
    // Must be set before Repair, which puts the top level on whichever look this points to.
    _lastLevelView = levelView;
    for (engine::Animator *animator : GameObject().GetComponentsInChildren<engine::Animator>(true)) {
        engine::SceneObject &holder = animator->GameObject();
        AnimationHelper *helper = holder.GetComponent<AnimationHelper>();
        // An animator that already has a helper keeps it; a new one is added only where none
        // exists.
        if (helper == nullptr)
            helper = &holder.AddComponent<AnimationHelper>();
        helper->Initialize(animator, _poolController, _signalBus, false);
    }
    // Comes before the announcement, so listeners find the object at full health and collectable.
    Repair(true);
    _signalBus->Fire(SignalCollectedResourceCreate{this});
}

// Exchanges an amount that knows its currency only by id for a new one bound to the currency's
// data, with the same quantity. Null, already valid and id-less amounts are left alone. An unknown
// id is logged and the amount stays invalid, so it pays nothing.
void InteractiveObject::BindById(CurrencyAmountPtr &amount) const {
    if (amount == nullptr || amount->IsValid() || amount->Id().empty())
        return;
    const CurrencyData *currency = _currencyController->GetCurrencyDataById(amount->Id());
    if (currency == nullptr) {
        engine::Log::ErrorF("InteractiveObject", "\"{0}\": no currency \"{1}\"", GameObject().Name(), amount->Id());
        return;
    }
    amount = std::make_shared<CurrencyAmount>(currency, amount->Amount());
}

// Stops a pending regrowth, which would reach for the services. With the bus pointer cleared,
// OnDestroy no longer announces the removal.
void InteractiveObject::ReleaseServices() {
    _repairTimer.Cancel();
    _signalBus = nullptr;
}

void InteractiveObject::OnCreate() {
    // The base looks up the neighbouring components, so it has to run before the process is asked
    // for.
    CollectedResource::OnCreate();
    if (InteractiveObjectExtendProcess *process = GetInteractiveObjectExtendProcess())
        process->EndProcess();
}

// Lets the registry drop its entry for this object.
void InteractiveObject::OnDestroy() {
    _repairTimer.Cancel();
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalCollectedResourceDestroy{this});
}

int InteractiveObject::RandomPercent() const {
    return engine::Random::Range(0, 100);
}

// ---- repair ----

void InteractiveObject::Repair(bool init) {
    SetNavMeshObstacle(true);
    _canCollect = true;
    _currentHealth = health;
    // Has to come before the look is read below, because the roll may change it, and before the
    // owner is reset, because the roll depends on who hit last.
    if (!init)
        RollVariant();
    LevelView *shown = _lastLevelView.Get();
    // Both looks have as many levels as the main one.
    const LevelView *counted = levelView ? levelView.Get() : shown;
    // The top level stands for full health: with 5 levels, level 4 is shown.
    if (shown != nullptr && counted != nullptr)
        shown->SetLevel(counted->LevelsCount() - 1);
    if (!init && shown != nullptr)
        shown->SetAnimationTrigger(kTriggerRespawn);
    _characterOwner.Reset();
    // Published last, so that subscribers see restored health and the final look.
    RepairResource();
}

// Only a last hit by the main player leads to a roll. In the other cases, and while the required
// building is unbuilt, the look stays as it was.
void InteractiveObject::RollVariant() {
    InteractiveObjectVariable *variant = GetInteractiveObjectVariable();
    const CharacterView *owner = _characterOwner.Get();
    if (variant == nullptr || owner == nullptr || !owner->IsMainPlayer())
        return;
    if (variant->requiredBuilding != nullptr && IsRequiredBuildingUnbuilt())
        return;
    // A failed roll is applied too: it brings the main look back if the variant was showing.
    ShowLook(RandomPercent() <= variant->chance);
}

// Unbuilt means that the building has a view and its level is 0. Without an entity or a view the
// answer is false, and the roll goes ahead.
bool InteractiveObject::IsRequiredBuildingUnbuilt() const {
    GameEntity *entity =
        _buildingsProvider->GetBuildingEntityByBuildingDataId(GetInteractiveObjectVariable()->requiredBuilding->Id());
    if (entity == nullptr || !entity->hasBuildingView())
        return false;
    const BuildingView *building = entity->buildingView().BuildingView.Get();
    return building != nullptr && building->level == 0;
}

// Swaps the two looks and redirects later level changes and animation triggers to the visible one.
// The variant component must exist, which RollVariant has checked.
void InteractiveObject::ShowLook(bool isVariant) {
    InteractiveObjectVariable *variant = GetInteractiveObjectVariable();
    if (levelView)
        levelView->GameObject().SetActive(!isVariant);
    if (isVariant) {
        variant->Activate();
        _lastLevelView = variant->levelView;
    } else {
        variant->Deactivate();
        _lastLevelView = levelView;
    }
}

// ---- hits ----

void InteractiveObject::ApplyDamage(float damage, CharacterView *character) {
    // Recorded before any payout, since CreateLoot reads it. It is null when the damage did not
    // come from a character.
    _characterOwner = character;
    // Hits after a collect still subtract, so health can sink below zero; Repair sets it back to
    // full.
    _currentHealth -= damage;
    // A collected object (regrowing, or waiting to be removed) pays nothing
    // and is not collected again.
    if (_canCollect) {
        const CurrencyAmountPtr &yield = CollectedCurrency();
        // Paid before the health check, so the hit that finishes the object earns its share as
        // well.
        if (yield && yield->IsValid())
            AddCurrency(damage);
        if (_currentHealth <= 0.0f) {
            CollectComplete();
        } else {
            CheckLevels();
            VfxSpawn(vfxCollect);
        }
    }
    // Every hit restarts the wait, even on a collected object. With a repair time of 10, hits at 0
    // and 4 seconds lead to a repair at 14. An object that was only damaged is restored in the
    // same way.
    if (shouldRepair && _scheduler != nullptr) {
        _repairTimer.Cancel();
        _repairTimer = _scheduler->Delay(repairTime, engine::TimeKind::Scaled, [this] { Repair(false); });
    }
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalPlaySoundFx{soundDamage});
}

// Pays for a hit in whole units and saves the fraction for later hits. With health 8, a yield of 6
// and damage 2, each hit adds 0.25 * 6 = 1.5: the first pays 1 and keeps 0.5, the second reaches
// 2.0 and pays 2. Repair does not reset the fraction, so it carries over into the next growth.
void InteractiveObject::AddCurrency(float damage) {
    float share = damage / health;
    // One hit never earns more than the full yield, however large its damage.
    if (damage > health)
        share = std::clamp(share, 0.0f, 1.0f);
    // A copy of the pointer, which keeps the amount alive while it is being paid out.
    const CurrencyAmountPtr yield = CollectedCurrency();
    _accumulatedCurrency += share * static_cast<float>(yield->Amount());
    _accumulatedRemainder = _accumulatedCurrency - std::trunc(_accumulatedCurrency);
    if (_accumulatedCurrency < 1.0f)
        return;
    const auto units = static_cast<int32_t>(_accumulatedCurrency);
    const CurrencyData *currency = yield->Currency();
    auto payout = std::make_shared<CurrencyAmount>(currency, units);
    // The whole units are taken off before the loot is created, so they cannot be paid again.
    _accumulatedCurrency = _accumulatedRemainder;
    const glm::vec3 spawnPoint = GetLocalIndicatorSpawnPoint();
    // The first callback shows an indicator for the count it is given; the second credits the
    // payout as a whole. Both are used only when the loot flies to the main player.
    CreateLoot(
        payout,
        [this, currency, spawnPoint](int32_t count) {
            ShowResourceIndicator(std::make_shared<CurrencyAmount>(currency, count), spawnPoint);
        },
        [this, payout] { _currencyController->AddCurrency(payout, true, false, false); });
}

// Picks one of three destinations. A harvester's stack comes first, even if the object is set to
// drop on the ground. The two callbacks are passed on only in the main player's branch, so in the
// others they never run and nothing is credited here.
void InteractiveObject::CreateLoot(const CurrencyAmountPtr &amount, std::function<void(int32_t)> iteration,
                                   std::function<void()> complete) {
    const glm::vec3 point = LootPoint();
    CharacterView *owner = _characterOwner.Get();
    if (IsHarvester(owner)) {
        _currencyController->DropInCharacterStack(amount, point, *owner);
    } else if (!dropOnTheGround) {
        _currencyController->PlayerMainAddCurrency(amount, point, _charactersController->PlayerMainTransform(),
                                                   std::move(complete), std::move(iteration));
    } else {
        const bool shouldStack = amount->Currency() != nullptr && amount->Currency()->ShouldPlayerStack();
        LootAnimation *item = _currencyController->DropOnTheGround(amount, point, shouldStack);
        // Only stackable loot is assigned to the character that hit, and only if an item was
        // created and the character still exists.
        if (item != nullptr && shouldStack && owner != nullptr)
            item->SetOwnerCharacterView(owner);
    }
}

// Adds up to 0.3 on x and z to the configured offset, so successive drops do not land on one spot.
// Each call gives a new point.
glm::vec3 InteractiveObject::LootPoint() const {
    const float x = engine::Random::Range(0.0f, kLootSpread);
    const float z = engine::Random::Range(0.0f, kLootSpread);
    return GetTransform().Position() + lootSpawnOffset + glm::vec3(x, 0.0f, z);
}

void InteractiveObject::CheckLevels() {
    LevelView *shown = _lastLevelView.Get();
    if (shown == nullptr)
        return;
    const int32_t count = shown->LevelsCount();
    // Spreads the remaining health over the levels from 1 to the top. With 5 levels and health 4
    // of 8, 0.5 * 3 + 1 = 2.5 gives level 2; full health gives 4, and almost none gives 1. Level 0
    // is left for the collected state.
    const float scaled = _currentHealth / health * static_cast<float>(count - 2) + 1.0f;
    const auto level = static_cast<int32_t>(std::floor(scaled));
    // The level is set only when it changes, but the hit animation below plays each time.
    if (level != shown->Level())
        shown->SetLevel(level);
    shown->SetAnimationTrigger(kTriggerHit);
}

// ---- collect and destruction ----

void InteractiveObject::CollectComplete() {
    // The object stops blocking the way as soon as it is collected; Repair turns the obstacle on
    // again.
    SetNavMeshObstacle(false);
    if (_canCollect) {
        // Cleared before anything else happens to the object, so a further call neither replays
        // the effects nor destroys it twice.
        _canCollect = false;
        // A regrowing object stays in place at level 0 until the timer set in ApplyDamage repairs
        // it. The others are removed for good.
        if (shouldRepair) {
            if (LevelView *shown = _lastLevelView.Get()) {
                shown->SetLevel(0);
                shown->SetAnimationTrigger(kTriggerHit);
            }
            VfxSpawn(vfxCollectComplete);
        } else {
            Destroy();
        }
    }
    // The base publishes the collect after the state has changed, so subscribers already see
    // CanCollect as false.
    CollectedResource::CollectComplete();
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalShowInterstitial{kInterstitialPlace});
}

void InteractiveObject::Destroy() {
    if (destroyCurrency && destroyCurrency->IsValid()) {
        const glm::vec3 spawnPoint = GetLocalIndicatorSpawnPoint();
        // The ground setting is tested first here, so even a harvester's final reward falls on the
        // ground. In CreateLoot the harvester has priority.
        if (dropOnTheGround) {
            const bool shouldStack = destroyCurrency->Currency()->ShouldPlayerStack();
            _currencyController->DropLootInGround(destroyCurrency, LootPoint(), shouldStack, maxInDrop);
        } else {
            const CurrencyAmountPtr reward = destroyCurrency;
            // The per-item callback is empty: the indicator appears once, with the full reward,
            // when the loot has arrived.
            CreateLoot(reward, {}, [this, reward, spawnPoint] {
                _currencyController->AddCurrency(reward, true, false, false);
                ShowResourceIndicator(reward, spawnPoint);
            });
        }
    }
    const std::string guid = Guid();
    // Must precede the save request below, so that the guid is in the level record when it is
    // written. An object with an empty guid is ignored at load and so appears again.
    _signalBus->Fire(SignalCollectedResourceDestroyGuid{guid});
    VfxSpawn(vfxDestroy);
    // The object remains for the delay. Hits in that time pay nothing, because it is no longer
    // collectable.
    engine::Destroy(GameObject(), destroyDelayTime);
    _signalBus->Fire(SignalSaveGame{});
}

// ---- helpers ----

glm::vec3 InteractiveObject::GetLocalIndicatorSpawnPoint() const {
    const engine::Transform *point = indicatorSpawnPoint.Get();
    if (point == nullptr)
        return GetTransform().Position();
    // Uniform inside the unit circle.
    float x = 0.0f;
    float y = 0.0f;
    // Draws points in the square and rejects those outside the circle, which keeps the spread even
    // instead of crowding the centre. About 79 percent are accepted, so the loop is short. With
    // radius 2, the draw (0.5, -0.5) passes and gives an offset of 1 on x and -1 on z.
    do {
        x = engine::Random::Range(-1.0f, 1.0f);
        y = engine::Random::Range(-1.0f, 1.0f);
    } while (x * x + y * y > 1.0f);
    const float radius = indicatorRandomOffsetRadius;
    return point->Position() + glm::vec3(x * radius, 0.0f, y * radius);
}

void InteractiveObject::VfxSpawn(const engine::Template *effect) {
    if (effect == nullptr || _poolController == nullptr)
        return;
    // Spawned under the pool's root and not under this object, so the effect can go on playing
    // after the object is gone.
    engine::SceneObject *copy = _poolController->Spawn(effect, _poolController->PoolRoot(), kVfxLifetime);
    if (copy == nullptr)
        return;
    copy->GetTransform().SetPosition(GetTransform().Position());
    copy->GetTransform().SetRotation(GetTransform().Rotation());
}

void InteractiveObject::SetNavMeshObstacle(bool isOn) {
    // The search runs once, and the flag also remembers a search that found nothing, so objects
    // without a volume do not repeat it.
    if (!_isNavMeshModifierVolumeFound) {
        _isNavMeshModifierVolumeFound = true;
        _navMeshModifierVolume = GameObject().GetComponentInChildren<engine::NavModifierVolume>(true);
    }
    engine::NavModifierVolume *volume = _navMeshModifierVolume.Get();
    // Rebuilding only on a real change matters because Repair also runs for objects that were
    // merely damaged, whose obstacle is still on.
    if (volume == nullptr || volume->Enabled() == isOn)
        return;
    // Switched before the rebuild, so that the new mesh takes the changed volume into account.
    volume->SetEnabled(isOn);
    if (_navMeshController != nullptr)
        _navMeshController->BuildNavMesh({}, true);
}

void InteractiveObject::ShowResourceIndicator(const CurrencyAmountPtr &amount, const glm::vec3 &point) {
    SignalShowResourceIndicator signal;
    signal.CurrencyAmount = amount;
    signal.WorldPosition = point;
    _signalBus->Fire(signal);
}

} // namespace game
