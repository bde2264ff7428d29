#pragma once
// A barracks whose squad is given per building level (one row per level).
// A build or level-up fills the whole squad at once, then it trains at its
// normal interval.

#include "game/buildings/upgrades/ProductionAdvanceCharacterData.h"
#include "game/buildings/zones/CanvasProgressBar.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace game {

class OcProductionAdvancedCharacter : public ObjectComponent {
public:
    static void RegisterRowType(engine::TypeRegistry &registry);

    // The row of the building level, min(level, row count) - 1; none (logged)
    // at level 0 or without rows.
    const ProductionAdvanceCharacterData *GetCurrentProductionAdvancedCharacterData() const;
    // The row of any building level, by the same rule.
    const ProductionAdvanceCharacterData *GetProductionAdvancedCharacterDataForLevel(int32_t level) const;
    // The current row's values; none or 0 without a row.
    const engine::Template *Character() const;
    int32_t GetMaxUnits() const;
    SquadFormationBase *GetSquadFormation() const;
    int32_t StarsCount() const;
    // The formation of row `index` (none out of range), and the first row
    // holding `formation` (-1 when none): the army transfer's keys.
    SquadFormationBase *GetSquadFormationByIndex(int32_t index) const;
    int32_t GetSquadFormationIndex(const SquadFormationBase *formation) const;
    // The immediate fill: ProduceNow starts it, Produce counts each spawned
    // unit and ends it at the squad size.
    void ProduceNow();
    void Produce();
    // The field, or the first progress bar under the barracks, found once.
    game::CanvasProgressBar *CanvasProgressBar();

    const std::vector<ProductionAdvanceCharacterData> &ProductionAdvanceCharacterDataRows() const {
        return productionAdvanceCharacterData;
    }
    engine::SceneObject *LockFormationGameObject() const { return lockFormationGameObject.Get(); }
    float ProductionInterval() const { return productionInterval; }
    bool AutoProduction() const { return autoProduction; }
    engine::Transform *SpawnPoint() const { return spawnPoint.Get(); }
    const engine::Template *VfxSpawnCharacter() const { return vfxSpawnCharacter; }
    float StartProductionInterval() const { return startProductionInterval; }
    bool HasProduceNow() const { return hasProduceNow; }
    int32_t ProductionCount() const { return productionCount; }

    std::vector<ProductionAdvanceCharacterData> productionAdvanceCharacterData; // row level - 1
    engine::ObjectRef<engine::SceneObject> lockFormationGameObject;
    engine::ObjectRef<game::CanvasProgressBar> canvasProgressBar;
    float productionInterval = 3.0f; // 0 while a full squad is produced at once
    bool autoProduction = true;
    engine::ObjectRef<engine::Transform> spawnPoint;
    const engine::Template *vfxSpawnCharacter = nullptr;
    float startProductionInterval = 0.0f; // the interval an immediate fill restores
    bool hasProduceNow = false;
    int32_t productionCount = 0;

protected:
    void Init() override;

private:
    // The barracks systems ask every frame: a missing row is logged once per level.
    mutable int32_t _loggedNoRowLevel = -1;
};

} // namespace game
