#pragma once
// A castle of an island: capturing it opens the island that names it.

#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/core/ecs/ObjectComponent.h"

#include "engine/scene/ObjectRef.h"

namespace game {

class OcCastle : public ObjectComponent {
public:
    // The capture zone on the castle's own object; none when it has none.
    game::CompleteLevelTriggerZone *CompleteLevelTriggerZone() const { return _completeLevelTriggerZone.Get(); }
    void SetCompleteLevelTriggerZone(game::CompleteLevelTriggerZone *zone);

protected:
    void Init() override;

private:
    engine::ObjectRef<game::CompleteLevelTriggerZone> _completeLevelTriggerZone;
};

} // namespace game
