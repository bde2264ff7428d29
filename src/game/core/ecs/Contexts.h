#pragma once
// The entity worlds of the process: the one context "Game".

#include "game/core/ecs/Feature.h"
#include "game/core/ecs/GameContext.h"

#include <memory>
#include <vector>

namespace game {

class Contexts {
public:
    // The process-wide instance, made on first read.
    static Contexts &sharedInstance();

    Contexts();

    GameContext &game() { return *_game; }
    // Every context (only `game`), in a list made anew on each read.
    std::vector<engine::IContext *> allContexts() const { return {_game.get()}; }
    // Resets each context: all its entities destroyed, creation index back to
    // its start. Every context is reset even if one raises; the first error goes on.
    void Reset();

private:
    std::unique_ptr<GameContext> _game;
};

} // namespace game
