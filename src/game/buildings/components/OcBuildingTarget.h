#pragma once
// A building that units can attack and destroy. Each hit is published; the
// battle target system lowers the health and destroys the building at 0.

#include "game/buildings/components/BuildingView.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace game {

class OcBuildingTarget : public ObjectComponent, public ITargetDamage {
public:
    // ITargetDamage
    engine::SceneObject &TargetGo() const override;
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override; // one unit above the aimed object
    float AttackDistanceOffset() const override { return attackDistanceOffset; }
    void ApplyDamage(const DamageData &damageData) override;

    void SetTargetGo(engine::SceneObject *target);
    engine::Observable<DamageData> OnApplyDamage() const { return onApplyDamage.AsObservable(); }
    // The health bar, CurrentHealth / maxHealth; 0 (logged) when maxHealth is
    // 0 or less.
    float GetHealthSlider() const;
    float CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(float value) { _currentHealth = value; }

    bool IsNonDestructable() const { return isNonDestructable; }
    bool IsHeightPriorityTarget() const { return isHeightPriorityTarget; }
    const std::string &DamageAnimationTrigger() const { return damageAnimationTrigger; }
    float MaxHealth() const { return maxHealth; }
    const std::vector<CurrencyAmountPtr> &AddCurrencyOnDestroy() const { return addCurrencyOnDestroy; }
    bool ShouldUseStack() const { return shouldUseStack; }
    const std::vector<engine::ObjectRef<CharacterView>> &CharactersTower() const { return charactersTower; }
    const std::vector<engine::ObjectRef<OcBuildingTarget>> &BuildingsDestroyed() const { return buildingsDestroyed; }
    const engine::SceneObject *DestroyedPrefab() const { return destroyedPrefab.Get(); }
    const engine::SceneObject *NonDestroyedPrefab() const { return nonDestroyedPrefab.Get(); }
    const std::vector<engine::ObjectRef<BuildingView>> &LevelUpBuildings() const { return levelUpBuildings; }

    engine::Subject<DamageData> onApplyDamage;
    bool isNonDestructable = false;      // left out of the enemy targets and their count
    bool isHeightPriorityTarget = false; // preferred by the nearest-priority search
    float attackDistanceOffset = 2.0f;   // added to the reach of attackers and bullets
    std::string damageAnimationTrigger = "damage";
    float maxHealth = 50.0f;
    std::vector<CurrencyAmountPtr> addCurrencyOnDestroy;
    bool shouldUseStack = false; // the reward goes onto the leader's stack
    std::vector<engine::ObjectRef<CharacterView>> charactersTower;
    std::vector<engine::ObjectRef<OcBuildingTarget>> buildingsDestroyed; // destroyed with this one
    // Objects of the level, copied into place when the building falls.
    engine::ObjectRef<engine::SceneObject> destroyedPrefab;    // the collapse, played once
    engine::ObjectRef<engine::SceneObject> nonDestroyedPrefab; // what stays standing
    std::vector<engine::ObjectRef<BuildingView>> levelUpBuildings;

protected:
    void OnCreate() override;
    void Init() override;

private:
    engine::ObjectRef<engine::SceneObject> _targetGo;
    float _currentHealth = 0.0f;
    mutable bool _hasLoggedNoHealth = false; // the health bar asks every frame
};

} // namespace game
