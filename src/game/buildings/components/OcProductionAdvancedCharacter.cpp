/*
 * Serves the per-level squad rows of a barracks and runs its immediate fill. The getters for unit,
 * size, formation and stars share one row lookup by building level, so they agree with each other
 * and fall back to null or 0 together. Init saves the configured interval, adds the component to
 * the entity and ties ProduceNow to the view's build event. ProduceNow drops the interval to 0,
 * and calls to Produce count units until the squad size is reached and the interval returns.
 */
#include "game/buildings/components/OcProductionAdvancedCharacter.h"

#include "game/buildings/components/BarracksLookups.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace game {
namespace {
constexpr const char *kOwner = "OcProductionAdvancedCharacter";
}

void OcProductionAdvancedCharacter::RegisterRowType(engine::TypeRegistry &registry) {
    using R = ProductionAdvanceCharacterData;
    registry.Type<R>("ProductionAdvanceCharacterData")
        .Field("MaxUnits", &R::MaxUnits)
        .Field("Character", &R::Character)
        .Field("SquadFormation", &R::SquadFormation)
        .Field("SquadRadius", &R::SquadRadius)
        .Field("StarsCount", &R::StarsCount);
}

const ProductionAdvanceCharacterData *OcProductionAdvancedCharacter::GetCurrentProductionAdvancedCharacterData() const {
    return GetProductionAdvancedCharacterDataForLevel(BuildingLevelOf(Entity()));
}

const ProductionAdvanceCharacterData *
OcProductionAdvancedCharacter::GetProductionAdvancedCharacterDataForLevel(int32_t level) const {
    const auto count = static_cast<int32_t>(productionAdvanceCharacterData.size());
    if (level <= 0 || count == 0) {
        // Only the last failing level is remembered. With no rows, calls for levels 1, 1, 2 log
        // twice.
        if (_loggedNoRowLevel != level)
            engine::Log::ErrorF(kOwner, "error no data row for level {0} of {1}", level, ObjectName());
        _loggedNoRowLevel = level;
        return nullptr;
    }
    // Levels count from 1 and rows from 0. With 3 rows, level 2 gives row 1 and level 5 gives
    // min(5, 3) - 1 = row 2. The pointer leads into the vector, so it must not be kept across a
    // change of the rows.
    return &productionAdvanceCharacterData[std::min(level, count) - 1];
}

const engine::Template *OcProductionAdvancedCharacter::Character() const {
    const ProductionAdvanceCharacterData *row = GetCurrentProductionAdvancedCharacterData();
    return row != nullptr ? row->Character : nullptr;
}

int32_t OcProductionAdvancedCharacter::GetMaxUnits() const {
    const ProductionAdvanceCharacterData *row = GetCurrentProductionAdvancedCharacterData();
    return row != nullptr ? row->MaxUnits : 0;
}

SquadFormationBase *OcProductionAdvancedCharacter::GetSquadFormation() const {
    const ProductionAdvanceCharacterData *row = GetCurrentProductionAdvancedCharacterData();
    return row != nullptr ? row->SquadFormation.Get() : nullptr;
}

int32_t OcProductionAdvancedCharacter::StarsCount() const {
    const ProductionAdvanceCharacterData *row = GetCurrentProductionAdvancedCharacterData();
    return row != nullptr ? row->StarsCount : 0;
}

SquadFormationBase *OcProductionAdvancedCharacter::GetSquadFormationByIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(productionAdvanceCharacterData.size()))
        return nullptr;
    return productionAdvanceCharacterData[index].SquadFormation.Get();
}

int32_t OcProductionAdvancedCharacter::GetSquadFormationIndex(const SquadFormationBase *formation) const {
    for (size_t i = 0; i < productionAdvanceCharacterData.size(); ++i) {
        // A formation shared by several rows resolves to the first of them, and a null formation
        // matches the first row without one.
        if (productionAdvanceCharacterData[i].SquadFormation.Get() == formation)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void OcProductionAdvancedCharacter::ProduceNow() {
    productionInterval = 0.0f;
    // The timer lives on the entity, apart from the interval, so it is reset separately. The
    // productionCount is left alone: a call in the middle of a fill continues that fill's count.
    if (GameEntity *entity = Entity(); entity != nullptr && entity->hasProductionAdvancedCharacter())
        entity->productionAdvancedCharacter().ProductionTimer = 0.0f;
    hasProduceNow = true;
}

void OcProductionAdvancedCharacter::Produce() {
    if (!hasProduceNow)
        return;
    ++productionCount;
    // The size is read again for each unit. At size 3 the third call ends the fill; if a level-up
    // makes it 5 before that, the fill runs on to 5. Without a row the size is 0 and the first
    // call ends it.
    if (productionCount < GetMaxUnits())
        return;
    hasProduceNow = false;
    productionCount = 0;
    productionInterval = startProductionInterval;
}

game::CanvasProgressBar *OcProductionAdvancedCharacter::CanvasProgressBar() {
    return FindProgressBar(*this, canvasProgressBar);
}

void OcProductionAdvancedCharacter::Init() {
    // Saved before the build event can call ProduceNow, which overwrites productionInterval with
    // 0; Produce restores it from this copy.
    startProductionInterval = productionInterval;
    GameEntity &entity = *Entity();
    entity.AddProductionAdvancedCharacter(this, 0, false, false, 0.0f);
    BuildingView *view = entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
    if (view != nullptr)
        view->OnBuild().Subscribe([this] { ProduceNow(); }).AddTo(Disposable);
}

} // namespace game
