#pragma once
// A small level of built ballistas with their zone canvases under the
// per-frame canvas system and its doubles. Each canvas starts as authored:
// the free part and every icon on, the paid part off.

#include "game/battle/ballista/BallistaDoubles.h"
#include "game/battle/ballista/BallistaExecuteSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/core/ecs/GameContext.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace ballista_test {

class BallistaCanvasLevel {
public:
    BallistaCanvasLevel() = default;
    ~BallistaCanvasLevel() { system.Dispose(); }

    // A ballista at building level 1 with an entity; returns its canvas.
    game::CanvasMachine &AddBallista(const std::string &name) {
        engine::SceneObject &object = scenes.CreateObject(name);
        auto &ballista = object.AddComponent<game::OcBallista>();
        auto &building = object.AddComponent<game::BuildingView>();
        building.level = 1;
        buildings.push_back(&building);
        auto &canvas = scenes.CreateObject(name + " canvas").AddComponent<game::CanvasMachine>();
        ballista.canvasInfo = &canvas;
        game::UiCanvasMachineView &view = canvas.View;
        view.freeRoot = &Part(canvas, "freeRoot");
        view.rewardedRoot = &Part(canvas, "rewardedRoot");
        view.rootIconCurrencyVideo = &Part(canvas, "video");
        view.rootIconCurrencyTicket = &Part(canvas, "ticket");
        view.rootLoaderAd = &Part(canvas, "loader");
        view.textCooldown = &Part(canvas, "cooldown").AddComponent<engine::Text>();
        view.rewardedRoot->SetActive(false);
        game::GameEntity *entity = context.CreateEntity();
        entity->AddBuildingView(&building);
        entity->AddBallista(&ballista);
        return canvas;
    }

    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    engine::Resources resources{files, registry};
    engine::SceneManager scenes{resources};
    game::GameContext context;
    FakeBallistaSystem ballistas;
    TicketCurrency currency;
    FakeAds ads;
    NullCamera camera;
    game::BallistaExecuteSystem system{context, ballistas, camera, currency, ads};
    std::vector<game::BuildingView *> buildings; // in creation order

private:
    engine::SceneObject &Part(game::CanvasMachine &canvas, const std::string &name) {
        engine::SceneObject &part = scenes.CreateObject(name);
        part.GetTransform().SetParent(&canvas.GetTransform(), false);
        return part;
    }
};

} // namespace ballista_test
