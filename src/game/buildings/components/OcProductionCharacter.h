#pragma once
// A barracks that trains one unit kind into its formation zone: the squad
// size grows with the building level, the unit kind with unit upgrades.

#include "game/buildings/components/OcProduce.h"
#include "game/buildings/zones/CanvasProgressBar.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace game {

class OcProductionCharacter : public ObjectComponent {
public:
    // The unit template: the first at building level 0, else the one of the
    // unit-upgrade step, the last past the end; none (logged) when the list
    // is empty.
    const engine::Template *Character() const;
    // The squad size at the building level (0 at level 0), and after the
    // next level-up; the last entry past the end, 0 (logged) when empty.
    int32_t GetMaxUnits() const;
    int32_t GetMaxUnitsNext() const;
    // Unit upgrades; the unit upgrade saves them itself.
    void UpgradeUnits() { ++upgradeUnitsLevel; }
    void SetUpgradeUnitsLevel(int32_t value) { upgradeUnitsLevel = value; }
    // The field, or the first progress bar under the barracks, found once.
    game::CanvasProgressBar *CanvasProgressBar();

    int32_t UpgradeUnitsLevel() const { return upgradeUnitsLevel; }
    OcProduce *ProduceZone() const { return produceZone.Get(); }
    const std::vector<int32_t> &MaxUnits() const { return maxUnits; }
    float ProductionInterval() const { return productionInterval; }
    bool AutoProduction() const { return autoProduction; }
    const std::vector<const engine::Template *> &Characters() const { return characters; }
    engine::Transform *SpawnPoint() const { return spawnPoint.Get(); }
    const engine::Template *VfxSpawnCharacter() const { return vfxSpawnCharacter; }

    int32_t upgradeUnitsLevel = 0;            // index into characters
    engine::ObjectRef<OcProduce> produceZone; // found under the parent when not set
    engine::ObjectRef<game::CanvasProgressBar> canvasProgressBar;
    std::vector<int32_t> maxUnits; // squad size per building level
    float productionInterval = 3.0f;
    bool autoProduction = false;
    std::vector<const engine::Template *> characters; // unit template per unit-upgrade step
    engine::ObjectRef<engine::Transform> spawnPoint;
    const engine::Template *vfxSpawnCharacter = nullptr;

protected:
    void Init() override;

private:
    int32_t MaxUnitsAt(int32_t index) const;

    // The barracks systems ask every frame: each content fault is logged once.
    mutable bool _hasLoggedNoCharacters = false;
    mutable bool _hasLoggedNoMaxUnits = false;
};

} // namespace game
