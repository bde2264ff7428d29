#pragma once
// An entity of the context "Game", with the accessor family of every
// component C: `c()` (the record; raises when missing), `hasC()`,
// `AddC(fields...)`, `ReplaceC(fields...)` (adds when missing) and
// `RemoveC()`. The flag Destroyed reads and writes as `isDestroyed`.

#include "engine/ecs/Entity.h"
#include "game/core/ecs/GameComponents.h"
#include "game/core/ecs/GameComponentsLookup.h"

namespace game {

class GameEntity : public engine::Entity {
public:
    // The one record every flagged entity may share when the pool is empty.
    static DestroyedComponent destroyedComponent;

    // Whether the entity is flagged for removal after the frame.
    bool isDestroyed() const { return HasComponent(GameComponentsLookup::Destroyed); }
    // Setting the current value does nothing; true takes a resting record of
    // the flag's pool, or the shared one; false removes it.
    void isDestroyed(bool value);

#define CASTLE_ENTITY_COMMON(Name, prop, Record)                                                                       \
    Record &prop() const {                                                                                             \
        return static_cast<Record &>(GetComponent(GameComponentsLookup::Name));                                        \
    }                                                                                                                  \
    bool has##Name() const {                                                                                           \
        return HasComponent(GameComponentsLookup::Name);                                                               \
    }                                                                                                                  \
    void Remove##Name() {                                                                                              \
        RemoveComponent(GameComponentsLookup::Name);                                                                   \
    }
#define CASTLE_ENTITY_F1(i, Name, prop, Record, T1, N1)                                                                \
    CASTLE_ENTITY_COMMON(Name, prop, Record)                                                                           \
    void Add##Name(ComponentParamT<T1> new##N1);                                                                       \
    void Replace##Name(ComponentParamT<T1> new##N1);
#define CASTLE_ENTITY_F2(i, Name, prop, Record, T1, N1, T2, N2)                                                        \
    CASTLE_ENTITY_COMMON(Name, prop, Record)                                                                           \
    void Add##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2);                                          \
    void Replace##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2);
#define CASTLE_ENTITY_F5(i, Name, prop, Record, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5)                                \
    CASTLE_ENTITY_COMMON(Name, prop, Record)                                                                           \
    void Add##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2, ComponentParamT<T3> new##N3,              \
                   ComponentParamT<T4> new##N4, ComponentParamT<T5> new##N5);                                          \
    void Replace##Name(ComponentParamT<T1> new##N1, ComponentParamT<T2> new##N2, ComponentParamT<T3> new##N3,          \
                       ComponentParamT<T4> new##N4, ComponentParamT<T5> new##N5);
#define CASTLE_ENTITY_FLAG(i, Name, prop, Record)

    CASTLE_GAME_COMPONENTS(CASTLE_ENTITY_F1, CASTLE_ENTITY_F2, CASTLE_ENTITY_F5, CASTLE_ENTITY_FLAG)

#undef CASTLE_ENTITY_COMMON
#undef CASTLE_ENTITY_F1
#undef CASTLE_ENTITY_F2
#undef CASTLE_ENTITY_F5
#undef CASTLE_ENTITY_FLAG

private:
    // A record that could not be added goes back to its pool before the error goes on.
    void AddPooled(int index, engine::IComponent *record);
    void ReplacePooled(int index, engine::IComponent *record);
};

} // namespace game
