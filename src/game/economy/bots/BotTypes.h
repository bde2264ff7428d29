#pragma once
// Content registration of the worker-bot spawners, the per-level bot
// setters and the harvester.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterBotTypes(engine::TypeRegistry &registry);

} // namespace game
