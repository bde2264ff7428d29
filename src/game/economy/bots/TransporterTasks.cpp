/*
 * Drives a transporter through its round: walk to a collection zone, pick up, walk to a drop
 * target, unload. The tasks share their state through the CcResourceTransporter agent, which holds
 * the chosen zone, tent and converter, so one task works with what an earlier one selected. A task
 * that lacks a target or has to wait returns without EndAction and tries again on the next update.
 */
#include "game/economy/bots/TransporterTasks.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/StockZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/production/OcCollectionZone.h"
#include "game/economy/production/OcResourceConverter.h"
#include "game/economy/trade/OcTradeTent.h"

#include "engine/behaviour/TaskRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

// Height is dropped before measuring, so a target on a slope or platform can be reached. From (0,
// 5, 0) to (3, 0, 4) the distance is 5, and with a limit of 5 that counts as arrived, as only a
// greater distance is far.
bool IsFar(glm::vec3 from, glm::vec3 to, float limit) {
    from.y = 0.0f;
    to.y = 0.0f;
    return glm::distance(from, to) > limit;
}

// Walks towards `target`; true once within `limit` in the ground plane.
bool WalkTo(CcResourceTransporter &bot, const glm::vec3 &target, float limit) {
    if (!IsFar(bot.GetTransform().Position(), target, limit))
        return true;
    if (auto *view = bot.GetComponent<CharacterView>())
        view->SetDestination(target);
    return false;
}

// A bot that serves converters needs a zone and a converter that belong together, so both are
// chosen in one call; other bots need only the zone.
void ChooseCollectZone(CcResourceTransporter &bot) {
    const glm::vec3 position = bot.GetTransform().Position();
    if (bot.HasSetResourcesConverter())
        bot.SetActualCollectZoneAndActualResourceConverter(position);
    else
        bot.SetActualCollectZone(position);
}

// Gives an empty string when the zone has no building view to ask.
std::string GuidOf(const OcCollectionZone &zone) {
    const GameEntity *entity = zone.Entity();
    const BuildingView *view =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    return view != nullptr ? view->Guid() : std::string();
}

// A stock without a formation counts as empty, so the pickup waits and does not fail.
bool IsStockEmpty(const StockZone &stock) {
    const StockFormation *formation = stock.stockFormation.Get();
    return formation == nullptr || formation->LootAnimations().empty();
}

} // namespace

void BotTransporterMoveToCollectZone::OnStart() {
    CcResourceTransporter &bot = Agent();
    // Each walk starts with a fresh choice from where the bot stands now, so it does not return to
    // the last zone out of habit.
    bot.SetActualCollectZoneAndActualResourceConverter(bot.GetTransform().Position());
}

void BotTransporterMoveToCollectZone::OnUpdate(float) {
    CcResourceTransporter &bot = Agent();
    // Chooses again only while there is no zone; once set, the target stays fixed for the walk.
    if (bot.ActualCollectZone() == nullptr)
        ChooseCollectZone(bot);
    OcCollectionZone *zone = bot.ActualCollectZone();
    TriggerZone *trigger = zone != nullptr ? zone->CollectTriggerZone() : nullptr;
    // The error sign stays up while no zone can be reached, and the task keeps running until one
    // turns up.
    if (trigger == nullptr) {
        bot.ShowUiError();
        return;
    }
    bot.HideUiError();
    if (WalkTo(bot, trigger->GetTransform().Position(), DistanceLimit.Get()))
        EndAction(true);
}

void BotTransporterCollect::OnUpdate(float) {
    CcResourceTransporter &bot = Agent();
    OcCollectionZone *zone = bot.ActualCollectZone();
    TriggerZone *trigger = zone != nullptr ? zone->CollectTriggerZone() : nullptr;
    StockZone *stock = zone != nullptr ? zone->StockZone() : nullptr;
    auto *view = bot.GetComponent<CharacterView>();
    if (trigger == nullptr || stock == nullptr || view == nullptr)
        return;
    // One transfer at a time: the pickup holds while the pile is empty, the player's drop sequence
    // runs or an earlier flight is still under way.
    if (IsStockEmpty(*stock) || trigger->DropInPlayerSequence.has_value() || trigger->CurrencyTween.has_value())
        return;
    // Without a converter there is no telling which currencies to take, so one is looked for
    // before anything leaves the pile.
    if (bot.HasSetResourcesConverter() && bot.ActualResourceConverter() == nullptr) {
        bot.SetActualCollectZoneAndActualResourceConverter(bot.GetTransform().Position());
        if (bot.ActualResourceConverter() == nullptr) {
            bot.ShowUiError();
            return;
        }
    }
    bot.HideUiError();
    const std::string guid = GuidOf(*zone);
    // The landing callback holds a raw this, so it checks the weak pointer before touching the
    // task.
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive] {
        if (!alive.expired())
            EndAction(true);
    };
    // The pickup stores its flight as the zone's tween, which holds the next frames.
    if (OcResourceConverter *converter = bot.ActualResourceConverter(); bot.HasSetResourcesConverter() && converter)
        view->DropLootFromStockZone(guid, bot.GetCurrencyAmountsFromResourceConverters(*converter), *trigger, *stock,
                                    done);
    else
        view->DropLootFromStockZone(guid, *trigger, *stock, done);
}

void BotTransporterMoveToDropZone::OnStart() {
    // A task object is used for many walks; without the reset the bot would head for the previous
    // drop point.
    _targetPosition.reset();
}

void BotTransporterMoveToDropZone::OnUpdate(float) {
    CcResourceTransporter &bot = Agent();
    OcTradeTent *tent = bot.ActualTradeTent();
    OcResourceConverter *converter = bot.ActualResourceConverter();
    // With no drop target yet, this update only asks for one, and the next update reads the
    // result.
    if (tent == nullptr && converter == nullptr) {
        bot.SetActualDropZone(bot.GetTransform().Position());
        return;
    }
    if (!_targetPosition.has_value()) {
        const engine::Transform *point = nullptr;
        // A tent takes precedence when both targets are set. The converter is non-null in the
        // other branch because of the check above.
        if (tent != nullptr)
            point = tent->CollectDropPoint();
        else if (const TriggerZone *drop = converter->DropTriggerZone())
            point = &drop->GetTransform();
        if (point == nullptr)
            return;
        _targetPosition = point->Position();
    }
    if (WalkTo(bot, *_targetPosition, DistanceLimit.Get()))
        EndAction(true);
}

void BotTransporterDrop::OnUpdate(float) {
    CcResourceTransporter &bot = Agent();
    auto *view = bot.GetComponent<CharacterView>();
    if (view != nullptr && !view->IsEmptyStack()) {
        if (OcTradeTent *tent = bot.ActualTradeTent())
            bot.DropProcessInTradeTent(*tent);
        OcResourceConverter *converter = bot.ActualResourceConverter();
        // With only a tent, the task keeps running and calls the drop on each update until the
        // stack is empty.
        if (converter == nullptr)
            return;
        // The first item speaks for the whole load: if the converter takes its currency, unloading
        // goes on.
        const LootAnimation *first = view->Stack().empty() ? nullptr : view->Stack().front().Get();
        const CurrencyAmountPtr amount = first != nullptr ? first->GetCurrencyAmount() : nullptr;
        if (amount != nullptr && bot.HasCurrencyInResourcesConverter(*amount, *converter)) {
            bot.DropProcessInResourceConverter(*converter);
            return;
        }
        // A load the converter does not take is cleared, or the bot would stand here with a full
        // stack for good.
        view->ClearStack();
    }
    EndAction(true);
}

// Only the two walks have a parameter, the distance at which they count as arrived.
void RegisterTransporterTasks(engine::TaskRegistry &tasks) {
    tasks.Action<BotTransporterMoveToCollectZone>("BotTransporterMoveToCollectZone")
        .Param("DistanceLimit", &BotTransporterMoveToCollectZone::DistanceLimit);
    tasks.Action<BotTransporterCollect>("BotTransporterCollect");
    tasks.Action<BotTransporterMoveToDropZone>("BotTransporterMoveToDropZone")
        .Param("DistanceLimit", &BotTransporterMoveToDropZone::DistanceLimit);
    tasks.Action<BotTransporterDrop>("BotTransporterDrop");
}

} // namespace game
