#include "game/core/ecs/ObjectComponents.h"

#include "game/core/ecs/GameEntity.h"

namespace game {

#define CASTLE_DEFINE_OWNER(Class, Base, Component)                                                                    \
    void Class::Init() {                                                                                               \
        Entity()->Add##Component(this);                                                                                \
    }
CASTLE_SIMPLE_OWNERS(CASTLE_DEFINE_OWNER)
#undef CASTLE_DEFINE_OWNER

void OcWeaponTarget::Init() {
    Entity()->AddWeaponTarget(this);
}
void InteractiveObjectExtendProcess::Init() {
    Entity()->AddInteractiveObjectExtendProcess(this);
}

} // namespace game
