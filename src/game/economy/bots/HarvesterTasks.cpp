/*
 * Supplies the actions a harvester's behaviour graph is built from: choose a resource, walk and
 * turn to it, then carry the loot to the stock zone and unload it. BotSetMiningTarget writes its
 * choice to its ResourceObject parameter, and the moving, turning and marker actions read theirs;
 * the zone and the allowed currencies come from CcResourceHarvest. Some actions finish through
 * EndAction, while the others hold no such call and act again on each update. RegisterBotTasks
 * publishes them under the names that graphs refer to.
 */
#include "game/economy/bots/HarvesterTasks.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/bots/TransporterTasks.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/trade/TraderTasks.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/behaviour/TaskRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using task_support::Held;

// Drops the height, so a bot and a zone at different levels are compared by flat distance.
glm::vec3 Ground(glm::vec3 point) {
    point.y = 0.0f;
    return point;
}

// Calls Show only on a real change, so actions may use it on every update; a missing marker is
// ignored.
void ShowMarker(UiView *marker, bool isShow) {
    if (marker != nullptr && marker->IsShow() != isShow)
        marker->Show(isShow);
}

// A zone's flight stays set until its last item lands, after its timeline
// has ended: that is when the pile may take the next drop.
bool IsPlaying(const std::optional<engine::Sequence> &sequence) {
    return sequence.has_value();
}

// Gives 0 without an entity or a building view, which the drop treats as a building not yet built.
int32_t BuildingLevelOf(const OcCollectionZone &zone) {
    const GameEntity *entity = zone.Entity();
    const BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Level() : 0;
}

bool IsAllowed(const CollectedResource &resource, const std::vector<std::string> *allowed) {
    if (allowed == nullptr || allowed->empty())
        return true;
    const CurrencyAmountPtr &currency = resource.CollectedCurrency();
    // Once a list applies, a resource without a currency is refused, as there is no id to match.
    return currency != nullptr && std::find(allowed->begin(), allowed->end(), currency->Id()) != allowed->end();
}

} // namespace

void BotSetMiningTarget::OnUpdate(float) {
    CcResourceHarvest &harvest = Agent();
    const engine::SceneManager *scenes = harvest.GameObject().Manager();
    const int frame = scenes != nullptr ? scenes->FrameCount() : 0;
    // Limits how often the search runs; in between, ResourceObject keeps its last value. With an
    // interval of 10 and a search on frame 100, frames 101 to 109 return here and frame 110
    // searches again.
    if (frame < _lastFrame + FrameCountUpdateInterval)
        return;
    _lastFrame = frame;
    const std::vector<std::string> *allowed = harvest.AllowedResources();
    CollectedResource *nearest = CharactersHelper::GetNearestTarget<CollectedResource>(
        harvest.GetTransform().Position(), harvest.GetCollectedResources(),
        [allowed](const CollectedResource &resource) {
            return resource.CanCollect() && !resource.IsInteractiveObjectVariableActive() &&
                   IsAllowed(resource, allowed);
        },
        false);
    // Written even when the result is null, so a resource that no longer qualifies does not stay
    // the target.
    ResourceObject.Set(nearest);
}

void BotHarvestCheckShowUiStockErrorView::OnUpdate(float) {
    CcResourceHarvest &harvest = Agent();
    UiStockErrorView *marker = harvest.UiStockErrorView();
    if (Held(ResourceObject) == nullptr) {
        // The icon is set only when the marker goes from hidden to shown, and comes from the first
        // resource in the building's cache. If that has no currency, the marker appears with the
        // sprite it had.
        if (marker != nullptr && !marker->IsShow()) {
            marker->Show(true);
            const std::vector<CollectedResource *> &cache = harvest.GetCollectedResources();
            engine::Image *icon = marker->icon.Get();
            if (icon != nullptr && !cache.empty() && cache.front() != nullptr) {
                const CurrencyAmountPtr &currency = cache.front()->CollectedCurrency();
                if (currency != nullptr && currency->Currency() != nullptr)
                    icon->sprite = currency->Currency()->Icon();
            }
        }
    } else {
        ShowMarker(marker, false);
    }
    // Succeeds in both cases: the action only updates the marker and does not tell the graph
    // whether a target exists.
    EndAction(true);
}

void BotHarvestMoveToStockZone::OnStart() {
    // Set once per start, so a Distance changed while the action runs affects the arrival test
    // below but not the stopping distance.
    if (auto *view = Agent().GetComponent<CharacterView>())
        view->SetStoppingDistance(Distance.Get());
}

CharacterView *BotHarvestMoveToStockZone::View(CcResourceHarvest &harvest) {
    CharacterView *view = _view.Get();
    // The cached view is used only while it lives and sits on the present agent's object;
    // otherwise it is fetched again, so the action never steers another bot's view.
    if (view == nullptr || view->IsDestroyed() || &view->engine::Component::GameObject() != &harvest.GameObject()) {
        view = harvest.GetComponent<CharacterView>();
        _view = view;
    }
    return view;
}

void BotHarvestMoveToStockZone::OnUpdate(float) {
    CcResourceHarvest &harvest = Agent();
    OcCollectionZone *zone = harvest.CollectionZone();
    StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    CharacterView *view = View(harvest);
    if (stock == nullptr || view == nullptr) {
        EndAction(false);
        return;
    }
    const glm::vec3 target = stock->GetTransform().Position();
    // DistanceLimit is slack on top of the stopping distance, since a bot that halts near Distance
    // might otherwise never count as arrived. With a Distance of 2 and a slack of 0.5, a bot at
    // 2.4 has arrived. Until then the destination is sent again on each update, which follows a
    // zone that moves.
    if (glm::distance(Ground(harvest.GetTransform().Position()), Ground(target)) > Distance.Get() + DistanceLimit)
        view->SetDestination(target);
    else
        EndAction(true);
}

void BotDropLootInStockZone::OnUpdate(float) {
    CharacterView &view = Agent();
    CcResourceHarvest *harvest = view.GetComponent<CcResourceHarvest>();
    OcCollectionZone *zone = harvest != nullptr ? harvest->CollectionZone() : nullptr;
    if (zone == nullptr)
        return;
    GameEntity *zoneEntity = zone->Entity();
    // This branch bypasses the stock, its capacity and the storage marker. It returns even when
    // the converter reference is empty, so loot meant for a converter does not fall through to the
    // stock.
    if (harvest->ShouldDropInConverter() && zoneEntity != nullptr && zoneEntity->hasResourceConverter()) {
        if (OcResourceConverter *converter = zoneEntity->resourceConverter().Data.Get())
            harvest->DropProcessInResourceConverter(*converter);
        return;
    }
    const int32_t level = BuildingLevelOf(*zone);
    TriggerZone *trigger = zone->CollectTriggerZone();
    StockZone *stock = zone->StockZone();
    // Nothing is dropped while the zone's pile is still in flight to the player, as the number of
    // stocked pieces read below would be changing.
    if (level <= 0 || trigger == nullptr || stock == nullptr || IsPlaying(trigger->DropInPlayerSequence) ||
        view.IsEmptyStack())
        return;
    const StockFormation *formation = stock->stockFormation.Get();
    const int32_t stocked = formation != nullptr ? static_cast<int32_t>(formation->lootAnimations.size()) : 0;
    // The tighter limit wins: a formation with room for 20 and a level maximum of 12 give 12.
    const int32_t maximum = std::min(stock->GetMaxFormationCapacity(), zone->MaxResourceAmount(level));
    const int32_t count = CharactersHelper::GetDropCount(static_cast<int32_t>(view.Stack().size()), maximum, stocked);
    // Over the maximum the count is negative: as full as a count of 0.
    if (count <= 0) {
        ShowMarker(harvest->UiStorageErrorView(), true);
        return;
    }
    ShowMarker(harvest->UiStorageErrorView(), false);
    // Tested after the marker is hidden, because there is room: a running tween only delays the
    // drop to a later update and is no sign of a full storage.
    if (!IsPlaying(trigger->CurrencyTween))
        view.DropLootInStockZone(count, *trigger, *stock);
}

void BotRotationToTarget::OnUpdate(float dt) {
    const CollectedResource *resource = Held(ResourceObject);
    if (resource == nullptr)
        return;
    engine::Transform &transform = Agent().GetTransform();
    const glm::vec3 point = resource->GetTransform().Position();
    // Turns only within collecting range, height included; farther away this action leaves the
    // rotation alone.
    if (glm::distance(transform.Position(), point) <= CollectDistance.Get())
        task_support::TurnTowards(transform, point, dt, SpeedRotate.Get());
}

void BotRotationToVariableTarget::OnUpdate(float dt) {
    const engine::SceneObject *target = Held(BotVariableTarget);
    if (target == nullptr)
        return;
    engine::Transform &transform = Agent().GetTransform();
    const glm::vec3 direction = Ground(target->GetTransform().Position()) - Ground(transform.Position());
    const glm::vec3 forward = transform.Forward();
    // Zero when the target is straight above, below or at the bot. There is no direction to turn
    // to then, and the division below would fail.
    const float lengths = glm::length(direction) * glm::length(forward);
    if (lengths <= 0.0f)
        return;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. For a
    // direction of (1, 0, 1) and a forward of (0, 0, 1) the cosine is about 0.707, so the angle is
    // 45 degrees.
    const float cosine = std::clamp(glm::dot(direction, forward) / lengths, -1.0f, 1.0f);
    // A small remaining angle is accepted, which keeps the bot from correcting its rotation
    // endlessly.
    if (glm::degrees(std::acos(cosine)) <= _angleDifference)
        return;
    task_support::TurnTowards(transform, target->GetTransform().Position(), dt, SpeedRotate.Get());
}

void BotMoveToResource::OnUpdate(float) {
    // Without a target no new destination is given, so the one set before stays in force.
    if (const CollectedResource *resource = Held(ResourceObject))
        Agent().SetDestination(resource->GetTransform().Position());
}

// The strings are the keys by which graphs find actions and parameters, so renaming one here
// breaks the content that uses it.
void RegisterBotTasks(engine::TaskRegistry &tasks) {
    tasks.Action<BotSetMiningTarget>("BotSetMiningTarget").Param("ResourceObject", &BotSetMiningTarget::ResourceObject);
    tasks.Action<BotHarvestCheckShowUiStockErrorView>("BotHarvestCheckShowUiStockErrorView")
        .Param("ResourceObject", &BotHarvestCheckShowUiStockErrorView::ResourceObject);
    tasks.Action<BotHarvestMoveToStockZone>("BotHarvestMoveToStockZone")
        .Param("Distance", &BotHarvestMoveToStockZone::Distance);
    tasks.Action<BotDropLootInStockZone>("BotDropLootInStockZone");
    tasks.Action<BotRotationToTarget>("BotRotationToTarget")
        .Param("SpeedRotate", &BotRotationToTarget::SpeedRotate)
        .Param("ResourceObject", &BotRotationToTarget::ResourceObject)
        .Param("CollectDistance", &BotRotationToTarget::CollectDistance);
    tasks.Action<BotRotationToVariableTarget>("BotRotationToVariableTarget")
        .Param("SpeedRotate", &BotRotationToVariableTarget::SpeedRotate)
        .Param("BotVariableTarget", &BotRotationToVariableTarget::BotVariableTarget);
    tasks.Action<BotMoveToResource>("BotMoveToResource").Param("ResourceObject", &BotMoveToResource::ResourceObject);
    // The trade and transporter actions are added from here too, so one call to RegisterBotTasks
    // covers all three groups.
    RegisterTradeBotTasks(tasks);
    RegisterTransporterTasks(tasks);
    // Stack checks the graphs branch on: a false answer fails the call.
    tasks.Operation<CharacterView>("CanStack", [](CharacterView &view) { return view.CanStack(); });
    // Succeeds for a bot that carries nothing and fails while it still has loot.
    tasks.Operation<CharacterView>("IsEmptyStack", [](CharacterView &view) { return view.IsEmptyStack(); });
}

} // namespace game
