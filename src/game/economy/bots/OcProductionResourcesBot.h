#pragma once
// A harvest building: it owns one harvester bot, which strikes the
// collectables under the building's roots and unloads into its collection
// zone. It keeps the cache of those collectables that its harvesters share.

#include "game/core/ecs/ObjectComponent.h"
#include "game/economy/bots/BotList.h"
#include "game/economy/bots/IBotCreator.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"

#include <vector>

namespace engine {
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class CollectedResource;
class OcCollectionZone;

class OcProductionResourcesBot : public ObjectComponent, public IBotCreator {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    // IBotCreator
    const std::vector<engine::ObjectRef<CharacterView>> &GetBots() const override { return _bots.Bots(); }
    engine::Observable<CharacterView *> OnAddBot() const override { return _onAddBot.AsObservable(); }
    // Appends a delivered bot and publishes it.
    void AddBot(CharacterView &bot);
    int32_t BotsCount() const { return _bots.Count(); }
    BotList &Bots() { return _bots; }

    // The collectables under the roots, in root and hierarchy order.
    const std::vector<CollectedResource *> &GetCollectedResources() const { return _collectedResourceCache; }
    void UpdateCollectedResources();

    const engine::Template *Character() const { return character; }
    OcCollectionZone *CollectionZone() const;
    engine::Transform *SpawnPoint() const;

    // Fields, in content order.
    const engine::Template *character = nullptr;
    engine::ObjectRef<OcCollectionZone> collectionZone;
    engine::ObjectRef<engine::Transform> spawnPoint;
    std::vector<engine::ObjectRef<engine::Transform>> interactiveObjectRoots;

protected:
    // Adds the record, builds the cache and follows the roots' level views.
    void Init() override;

private:
    void SubscribeRootLevelViews();

    engine::Subject<CharacterView *> _onAddBot;
    std::vector<CollectedResource *> _collectedResourceCache;
    BotList _bots;
};

} // namespace game
