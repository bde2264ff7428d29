#pragma once
// The persistent identity of a level object across runs: every saved record
// that belongs to one scene object is keyed by this text. It is authored
// into the scene; the running game only gives units it spawns a new one.

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class TypeRegistry;
}

namespace game {

class MapGuid : public engine::Component {
public:
    // Reads "_guid" from scene files.
    static void RegisterType(engine::TypeRegistry &registry);

    const std::string &Guid() const { return _guid; }
    // Authoring, and the new guid of a unit spawned at run time.
    void SetGuid(std::string guid) { _guid = std::move(guid); }

private:
    std::string _guid;
};

} // namespace game
