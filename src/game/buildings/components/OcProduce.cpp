/*
 * Injects services into the squad formations placed under one root and picks the one in use.
 * Construct visits every child, active or not, while GetSquadFormation looks afresh on each call
 * for the active one. Without a root, the first does nothing and the second gives null.
 */
#include "game/buildings/components/OcProduce.h"

#include "game/core/ecs/GameEntity.h"

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"

namespace game {

void OcProduce::Inject(engine::Scope &container) {
    container.Inject(*this);
}

void OcProduce::Construct(engine::Scope &container) {
    engine::Transform *root = squadFormationRoot.Get();
    if (root == nullptr)
        return;
    for (int i = 0; i < root->ChildCount(); ++i)
        InjectFormation(container, root->GetChild(i).GameObject());
}

SquadFormation *OcProduce::GetSquadFormation() const {
    return GetActiveSquadFormation();
}

void OcProduce::Init() {
    Entity()->AddProduceZone(this);
}

void OcProduce::InjectFormation(engine::Scope &container, engine::SceneObject &formation) {
    for (engine::Component *component : formation.GetComponentsInChildren<engine::Component>(true))
        engine::Injectors::Shared().Inject<engine::Component>(container, *component);
}

SquadFormation *OcProduce::GetActiveSquadFormation() const {
    engine::Transform *root = squadFormationRoot.Get();
    if (root == nullptr)
        return nullptr;
    // The first active child decides: with the second and third active, the second's formation is
    // returned, and later children are not tried even if that is null.
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::SceneObject &child = root->GetChild(i).GameObject();
        if (child.ActiveInHierarchy())
            return child.GetComponent<SquadFormation>();
    }
    return nullptr;
}

} // namespace game
