/*
 * Collects the collectables found under the building's roots into one flat cache and keeps the
 * list of delivered bots. Init registers the component with its entity, fills the cache once, then
 * subscribes to each root's level view so that a level change rebuilds the cache. The cache holds
 * raw pointers, so its content is only as fresh as the last rebuild.
 */
#include "game/economy/bots/OcProductionResourcesBot.h"

#include "game/buildings/components/LevelView.h"
#include "game/characters/CharacterView.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameEntity.h"
#include "game/economy/production/OcCollectionZone.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {

constexpr const char *kOwner = "OcProductionResourcesBot";

} // namespace

void OcProductionResourcesBot::RegisterType(engine::TypeRegistry &registry) {
    using C = OcProductionResourcesBot;
    registry.Type<C>(kOwner)
        .Field("character", &C::character)
        .Field("collectionZone", &C::collectionZone)
        .Field("spawnPoint", &C::spawnPoint)
        .Field("interactiveObjectRoots", &C::interactiveObjectRoots);
}

void OcProductionResourcesBot::Init() {
    Entity()->AddProductionResourcesBot(this);
    UpdateCollectedResources();
    SubscribeRootLevelViews();
}

OcCollectionZone *OcProductionResourcesBot::CollectionZone() const {
    return collectionZone.Get();
}

engine::Transform *OcProductionResourcesBot::SpawnPoint() const {
    return spawnPoint.Get();
}

// The bot is stored before it is published, so a subscriber that reads GetBots or BotsCount during
// the notification already finds it.
void OcProductionResourcesBot::AddBot(CharacterView &bot) {
    _bots.Add(engine::ObjectRef<CharacterView>(&bot));
    _onAddBot.OnNext(&bot);
}

// Refills the same vector, so a reference from GetCollectedResources sees the new content, but
// iterators into it do not survive a level change. A null root is logged and skipped without
// disturbing the order of the rest.
void OcProductionResourcesBot::UpdateCollectedResources() {
    _collectedResourceCache.clear();
    for (size_t i = 0; i < interactiveObjectRoots.size(); ++i) {
        engine::Transform *root = interactiveObjectRoots[i].Get();
        if (root == nullptr) {
            engine::Log::Error(kOwner, engine::Log::Format("{0} : error InteractiveObjectRoots is null index = {1}",
                                                           ObjectName(), std::to_string(i)));
            continue;
        }
        for (CollectedResource *resource : root->GameObject().GetComponentsInChildren<CollectedResource>(true))
            _collectedResourceCache.push_back(resource);
    }
}

void OcProductionResourcesBot::SubscribeRootLevelViews() {
    for (const engine::ObjectRef<engine::Transform> &ref : interactiveObjectRoots) {
        engine::Transform *root = ref.Get();
        // Silent here, because Init has already run UpdateCollectedResources, which logs the null
        // roots.
        if (root == nullptr)
            continue;
        LevelView *levelView = root->GameObject().GetComponentInChildren<LevelView>(true);
        if (levelView == nullptr) {
            engine::Log::Error("", std::string(kOwner) + " " + ObjectName() +
                                       " error for set InteractiveObjectRoots: not found LevelView for " +
                                       root->GameObject().Name());
            // The root's collectables stay in the cache; only its level changes go unnoticed.
            continue;
        }
        // The subscription lives as long as the level view, which may outlast this component, so
        // the handler holds an ObjectRef and checks it instead of capturing a bare this.
        levelView->OnLevelUpdate()
            .Subscribe([self = engine::ObjectRef<OcProductionResourcesBot>(this)](int32_t) {
                if (OcProductionResourcesBot *alive = self.Get())
                    alive->UpdateCollectedResources();
            })
            .AddTo(levelView->Lifetime());
    }
}

} // namespace game
