#pragma once
// The base of every collectable: an object in the level that characters hit
// to gather a currency. It publishes its collects and repairs, knows its
// persistent guid and the optional components beside it, and takes hits
// through the damage-target interface shared with buildings.
//
// Every virtual member is defined here, so that code that only looks
// collectables up in a scene (late registration) needs no link to this module.

#include "game/battle/MapGuidLookup.h"
#include "game/buildings/components/InteractiveObjectVariable.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/core/scenes/SceneObjectInjected.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace game {

class CollectedResource : public SceneObjectInjected, public ITargetDamage {
public:
    // Every collect, and every return to full health.
    engine::Observable<CollectedResource *> OnCollectComplete() const { return _onCollectComplete.AsObservable(); }
    engine::Observable<CollectedResource *> OnRepair() const { return _onRepair.AsObservable(); }

    // What one full health's worth of damage yields: the variant's while its
    // look is shown, else the object's own. The setter sets the own one.
    const CurrencyAmountPtr &CollectedCurrency() const {
        return IsInteractiveObjectVariableActive() ? _interactiveObjectVariable->collectedCurrency : collectedCurrency;
    }
    void SetCollectedCurrency(CurrencyAmountPtr amount) { collectedCurrency = std::move(amount); }
    bool IsInteractiveObjectVariableActive() const {
        return _interactiveObjectVariable && _interactiveObjectVariable->IsActive();
    }

    // The weapon a character must wield against it.
    EWeaponType GetWeaponTarget() const { return _ocWeaponTarget ? _ocWeaponTarget->weaponType : EWeaponType::Default; }
    // The persistent guid; empty, with an error logged, without a MapGuid.
    const std::string &Guid() const { return _mapGuid.Guid(GameObject()); }

    float CurrentHealth() const { return _currentHealth; }
    // False from a collect until the next repair.
    bool CanCollect() const { return _canCollect; }
    // Publishes the object on OnRepair.
    void RepairResource() { _onRepair.OnNext(this); }

    // The optional components found beside it when its object was created.
    OcWeaponTarget *GetOcWeaponTarget() const { return _ocWeaponTarget.Get(); }
    InteractiveObjectExtendProcess *GetInteractiveObjectExtendProcess() const {
        return _interactiveObjectExtendProcess.Get();
    }
    InteractiveObjectVariable *GetInteractiveObjectVariable() const { return _interactiveObjectVariable.Get(); }

    // ITargetDamage
    engine::SceneObject &TargetGo() const override { return GameObject(); }
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override { return GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f); }
    float AttackDistanceOffset() const override { return 0.3f; }
    // Only characters hit collectables.
    void ApplyDamage(const DamageData &damageData) override {
        ApplyDamage(damageData.Damage, dynamic_cast<CharacterView *>(damageData.Damaging));
    }

    virtual void ApplyDamage(float damage, CharacterView *character) {
        (void)damage;
        (void)character;
    }
    virtual void CollectComplete() { _onCollectComplete.OnNext(this); }
    // The level's services are going away: forget them, so that the object's
    // own destruction, which may come later, calls none of them.
    virtual void ReleaseServices() {}

    CurrencyAmountPtr collectedCurrency;
    bool dropOnTheGround = false; // the yield falls on the ground instead of flying to the leader
    int32_t maxInDrop = 5;        // most piles of one ground drop

protected:
    void OnCreate() override {
        if (auto *side = GetComponent<ISceneSide<OcWeaponTarget>>())
            _ocWeaponTarget = side->SceneSideOf();
        if (auto *side = GetComponent<ISceneSide<InteractiveObjectExtendProcess>>())
            _interactiveObjectExtendProcess = side->SceneSideOf();
        _interactiveObjectVariable = GetComponent<InteractiveObjectVariable>();
    }

    float _currentHealth = 0.0f;
    bool _canCollect = false;

private:
    engine::Subject<CollectedResource *> _onCollectComplete;
    engine::Subject<CollectedResource *> _onRepair;
    engine::ObjectRef<OcWeaponTarget> _ocWeaponTarget;
    engine::ObjectRef<InteractiveObjectExtendProcess> _interactiveObjectExtendProcess;
    engine::ObjectRef<InteractiveObjectVariable> _interactiveObjectVariable;
    MapGuidLookup _mapGuid;
};

} // namespace game
