/*
 * Defines the removal flag and, from the component table, the Add and Replace methods of each kind
 * that carries data. Those methods share one path: a record is created for the index, its fields
 * are filled from the arguments, and only then does it go to AddPooled or ReplacePooled, so the
 * entity is handed a complete record. If that last step throws, the record goes to the pool of its
 * index and the exception travels on. The flag kind skips this path and goes through isDestroyed.
 */
#include "game/core/ecs/GameEntity.h"

#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/OcWeaponSelector.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcProductionCurrency.h"
#include "game/economy/production/OcResourceConverter.h"

namespace game {

// Used when the pool has no record to offer. Several entities can hold this one object at the same
// time, which works only while DestroyedComponent has no fields.
DestroyedComponent GameEntity::destroyedComponent;

// Sets or clears the flag by adding or removing the Destroyed component. Asking for the state the
// entity is already in does nothing, so flagging it twice does not add the component twice.
void GameEntity::isDestroyed(bool value) {
    if (value == isDestroyed())
        return;
    if (!value) {
        RemoveComponent(GameComponentsLookup::Destroyed);
        return;
    }
    auto &pool = GetComponentPool(GameComponentsLookup::Destroyed);
    engine::IComponent *record = &destroyedComponent;
    // A pooled record is preferred, taken from the back; otherwise the shared one serves, so
    // flagging never creates a record.
    if (!pool.empty()) {
        record = pool.back();
        pool.pop_back();
    }
    AddComponent(GameComponentsLookup::Destroyed, record);
}

// Expects a record that is already filled in. The generated methods keep no other pointer to it,
// so on failure it is put in the pool of the same index instead of being lost.
void GameEntity::AddPooled(int index, engine::IComponent *record) {
    try {
        AddComponent(index, record);
    } catch (...) {
        GetComponentPool(index).push_back(record);
        // A bare throw passes on the same exception, so the caller sees the error that
        // AddComponent raised.
        throw;
    }
}

// Handles failure as AddPooled does, and only for the new record; the old one is
// ReplaceComponent's concern.
void GameEntity::ReplacePooled(int index, engine::IComponent *record) {
    try {
        ReplaceComponent(index, record);
    } catch (...) {
        GetComponentPool(index).push_back(record);
        throw;
    }
}

// Declares the local `record` that the macros below fill in. It brings its own semicolon, which is
// why its uses have none.
#define CASTLE_MAKE(Name, Record) auto *record = CreateComponent<Record>(GameComponentsLookup::Name);

// Row 10 gives AddCastle(OcCastle *newData) and ReplaceCastle(OcCastle *newData); each stores
// newData in the Data field of a CastleComponent at index 10.
#define CASTLE_DEFINE_F1(i, Name, prop, Record, T1, N1)                                                                \
    void GameEntity::Add##Name(ComponentParamT<T1> new##N1) {                                                          \
        CASTLE_MAKE(Name, Record)                                                                                      \
        record->N1 = new##N1;                                                                                          \
        AddPooled(GameComponentsLookup::Name, record);                                                                 \
    }                                                                                                                  \
    void GameEntity::Replace##Name(ComponentParamT<T1> new##N1) {                                                      \
        CASTLE_MAKE(Name, Record)                                                                                      \
        record->N1 = new##N1;                                                                                          \
        ReplacePooled(GameComponentsLookup::Name, record);                                                             \
    }
// Replace fills another record and carries nothing over from the current one, so callers must pass
// both values even to change one. For row 1 that means newData and newAttackTimer.
#define CASTLE_DEFINE_F2(i, Name, prop, Record, T1, N1, T2, N2)                                                        \
    void GameEntity::Add##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2) {                             \
        CASTLE_MAKE(Name, Record)                                                                                      \
        record->N1 = new##N1;                                                                                          \
        record->N2 = new##N2;                                                                                          \
        AddPooled(GameComponentsLookup::Name, record);                                                                 \
    }                                                                                                                  \
    void GameEntity::Replace##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2) {                         \
        CASTLE_MAKE(Name, Record)                                                                                      \
        record->N1 = new##N1;                                                                                          \
        record->N2 = new##N2;                                                                                          \
        ReplacePooled(GameComponentsLookup::Name, record);                                                             \
    }
// Rows 17 and 18 use this shape. Their third and fourth parameters, newCanProduce and
// newIsInProduceProcess, are both bool, so the compiler will not notice if a caller swaps them.
#define CASTLE_DEFINE_F5(i, Name, prop, Record, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5)                                \
    void GameEntity::Add##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2, ComponentParamT<T3> new##N3,  \
                               ComponentParamT<T4> new##N4, ComponentParamT<T5> new##N5) {                             \
        CASTLE_MAKE(Name, Record)                                                                                      \
        record->N1 = new##N1;                                                                                          \
        record->N2 = new##N2;                                                                                          \
        record->N3 = new##N3;                                                                                          \
        record->N4 = new##N4;                                                                                          \
        record->N5 = new##N5;                                                                                          \
        AddPooled(GameComponentsLookup::Name, record);                                                                 \
    }                                                                                                                  \
    void GameEntity::Replace##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2,                           \
                                   ComponentParamT<T3> new##N3, ComponentParamT<T4> new##N4,                           \
                                   ComponentParamT<T5> new##N5) {                                                      \
        CASTLE_MAKE(Name, Record)                                                                                      \
        record->N1 = new##N1;                                                                                          \
        record->N2 = new##N2;                                                                                          \
        record->N3 = new##N3;                                                                                          \
        record->N4 = new##N4;                                                                                          \
        record->N5 = new##N5;                                                                                          \
        ReplacePooled(GameComponentsLookup::Name, record);                                                             \
    }
// Expands to nothing: the one flag row, Destroyed, is served by the handwritten isDestroyed above.
#define CASTLE_DEFINE_FLAG(i, Name, prop, Record)

// A new data row gets its method bodies here without further edits, while a second flag row would
// need its own setter.
CASTLE_GAME_COMPONENTS(CASTLE_DEFINE_F1, CASTLE_DEFINE_F2, CASTLE_DEFINE_F5, CASTLE_DEFINE_FLAG)

} // namespace game
