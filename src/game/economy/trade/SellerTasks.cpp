/*
 * Takes a seller from having no queue to serving at one. The first task ends once the seller holds
 * a formation, the second looks that formation up in the tent to find where to stand, so the claim
 * has to come first, and the third answers the tent's payment events. The tasks share what they
 * know through the seller, which holds both the formation and the tent.
 */
#include "game/economy/trade/SellerTasks.h"

#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/trade/OcTradeTent.h"

#include "game/buildings/zones/TriggerZone.h"

#include "engine/anim/Animator.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace game {

void BotSellerSetTradeTent::OnUpdate(float) {
    CcSeller &seller = Agent();
    if (seller.GetCharacterFormation() == nullptr)
        seller.SetTradeTentWithoutSeller();
    // Read again after the attempt, so a claim that succeeds ends the task in the same frame.
    if (seller.GetCharacterFormation() != nullptr)
        EndAction(true);
}

void BotSellerMoveToSellPoint::OnStart() {
    CcSeller &seller = Agent();
    if (auto *view = seller.GetComponent<CharacterView>())
        view->SetStoppingDistance(0.0f);
    _target = nullptr;
    OcTradeTent *tent = seller.TradeTent();
    const OcTradeTentLevelData *entry =
        tent != nullptr ? tent->GetDataByCharacterFormation(seller.GetCharacterFormation()) : nullptr;
    // If the tent, the entry or the zone is missing, the target stays null and OnUpdate idles
    // without ending the action.
    const TriggerZone *zone = entry != nullptr ? entry->TradeTriggerZonePlayer() : nullptr;
    if (zone != nullptr)
        _target = &zone->GetTransform();
}

void BotSellerMoveToSellPoint::OnUpdate(float) {
    CcSeller &seller = Agent();
    const engine::Transform *target = _target.Get();
    auto *view = seller.GetComponent<CharacterView>();
    if (target == nullptr || view == nullptr)
        return;
    glm::vec3 from = seller.GetTransform().Position();
    glm::vec3 to = target->Position();
    // Height is ignored, so a zone pivot above or below the seller cannot keep the distance over
    // the limit.
    from.y = 0.0f;
    to.y = 0.0f;
    if (glm::distance(from, to) > DistanceLimit) {
        view->SetDestination(target->Position());
        return;
    }
    if (OcTradeTent *tent = seller.TradeTent())
        BotVariableTarget.Set(&tent->GameObject());
    EndAction(true);
}

void BotSellerPurchaseProcess::OnStart() {
    CcSeller &seller = Agent();
    OcTradeTent *tent = seller.TradeTent();
    if (tent == nullptr)
        return;
    // Tied to the seller, not to this run: a restarted task subscribes again.
    engine::ObjectRef<CcSeller> ref(&seller);
    tent->OnPurchaseProcessComplete()
        .Subscribe([ref] {
            CcSeller *owner = ref.Get();
            auto *view = owner != nullptr ? owner->GetComponent<CharacterView>() : nullptr;
            if (engine::Animator *animator = view != nullptr ? view->Animator() : nullptr)
                animator->SetTrigger("sell");
        })
        .AddTo(seller.Lifetime());
}

} // namespace game
