#pragma once
// A collectable of the world: a resource with health that characters hit.
// Each hit pays the matching share of its currency as loot; at zero health
// it is collected, then either grows back after `repairTime` seconds without
// a hit or is destroyed for good and stays gone in the saved game.

#include "game/config/collectables/CollectedResource.h"

#include "engine/kernel/Scheduler.h"
#include "engine/scene/ObjectRef.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class NavModifierVolume;
class Scope;
class SignalBus;
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class IBuildingsProvider;
class ICharactersController;
class ICurrencyController;
class INavMeshController;
class LevelView;
class PoolController;
class SoundFxData;

class InteractiveObject : public CollectedResource {
public:
    static constexpr const char *kInterstitialPlace = "ad_interstitial_event_object_destroyed";
    static constexpr const char *kTriggerHit = "objectHit";
    static constexpr const char *kTriggerRespawn = "objectRespawn";
    static constexpr float kVfxLifetime = 5.0f;

    // Registers the injection (and the content fields that have readers).
    static void RegisterType(engine::TypeRegistry &registry);

    ~InteractiveObject() override;

    // Injection at level start, or when an island opens. `container` is the
    // injecting scope, whose scheduler runs the regrowth timer.
    void Construct(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                   ICharactersController &charactersController, PoolController &poolController,
                   INavMeshController &navMeshController, IBuildingsProvider &buildingsProvider,
                   engine::Scope &container);

    using CollectedResource::ApplyDamage;
    void ApplyDamage(float damage, CharacterView *character) override;
    void CollectComplete() override;
    void ReleaseServices() override;

    // The look shown now: the main one or the variant's.
    LevelView *LastLevelView() const { return _lastLevelView.Get(); }

    CurrencyAmountPtr destroyCurrency;           // reward when destroyed for good; may be none
    glm::vec3 lootSpawnOffset{0.0f, 1.0f, 0.0f}; // where loot comes out, relative to the object
    float health = 100.0f;
    bool shouldRepair = true; // grows back instead of being destroyed
    float repairTime = 10.0f; // seconds after the last hit
    float destroyDelayTime = 0.2f;
    engine::ObjectRef<LevelView> levelView; // the main look
    const engine::Template *vfxCollect = nullptr;
    const engine::Template *vfxCollectComplete = nullptr;
    const engine::Template *vfxDestroy = nullptr;
    const SoundFxData *soundDamage = nullptr;
    engine::ObjectRef<engine::Transform> indicatorSpawnPoint;
    float indicatorRandomOffsetRadius = 0.0f;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // r in 0..99 for the variant roll.
    virtual int RandomPercent() const;

private:
    // A yield named by currency id in content gets its currency.
    void BindById(CurrencyAmountPtr &amount) const;
    void Repair(bool init);
    void RollVariant();
    bool IsRequiredBuildingUnbuilt() const;
    void ShowLook(bool isVariant);
    void AddCurrency(float damage);
    void CreateLoot(const CurrencyAmountPtr &amount, std::function<void(int32_t)> iteration,
                    std::function<void()> complete);
    glm::vec3 LootPoint() const;
    void CheckLevels();
    void Destroy();
    glm::vec3 GetLocalIndicatorSpawnPoint() const;
    void VfxSpawn(const engine::Template *effect);
    void SetNavMeshObstacle(bool isOn);
    void ShowResourceIndicator(const CurrencyAmountPtr &amount, const glm::vec3 &point);

    engine::SignalBus *_signalBus = nullptr;
    ICurrencyController *_currencyController = nullptr;
    ICharactersController *_charactersController = nullptr;
    PoolController *_poolController = nullptr;
    INavMeshController *_navMeshController = nullptr;
    IBuildingsProvider *_buildingsProvider = nullptr;
    engine::Scheduler *_scheduler = nullptr;
    engine::CallHandle _repairTimer;
    float _accumulatedCurrency = 0.0f; // earned by hits, not yet paid
    float _accumulatedRemainder = 0.0f;
    engine::ObjectRef<CharacterView> _characterOwner; // the last hitter; cleared on repair
    engine::ObjectRef<LevelView> _lastLevelView;
    engine::ObjectRef<engine::NavModifierVolume> _navMeshModifierVolume;
    bool _isNavMeshModifierVolumeFound = false; // looked up once
};

} // namespace game
