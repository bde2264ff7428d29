/*
 * Keeps the scene inventory's list of collectables in step with what happens in the level and
 * answers distance and angle queries over it. Initialize listens to the bus, SetSceneData supplies
 * the list, and SetLoadedData then applies the save to it, in that order, because registration and
 * queries do nothing without the inventory. Repairs of the listed objects are forwarded into one
 * subject. Destroyed guids go into the level record, which the next load reads to remove the same
 * objects again. The currency and angle queries fill one shared member list, so each call
 * overwrites the result of the one before.
 */
#include "game/config/collectables/CollectedResourceController.h"

#include "game/config/collectables/CollectedResource.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/LevelVo.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/RwChestPlacement.h"

#include "engine/scene/SceneManager.h"
#include "engine/signals/SignalBus.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kRadToDeg = 57.29578f;
// Compared with the product of both lengths, not with either length alone.
constexpr float kTinyLengthProduct = 1e-15f;

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float Angle(const glm::vec3 &from, const glm::vec3 &to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // Avoids a division by zero. A collectable standing exactly at the query position therefore
    // counts as straight ahead.
    if (lengths < kTinyLengthProduct)
        return 0.0f;
    // Rounding can push the quotient of two parallel vectors slightly past 1, where acos gives NaN
    // and each later comparison with the angle would fail.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

// Asks for the currency paid at this moment, so a shown variant is matched by its own currency. An
// amount that is missing or has no valid currency matches nothing.
bool HasCurrency(const CollectedResource &resource, std::string_view currencyId) {
    const CurrencyAmountPtr &amount = resource.CollectedCurrency();
    return amount && amount->IsValid() && amount->Currency()->Id() == currencyId;
}

} // namespace

CollectedResourceController::CollectedResourceController(engine::SignalBus &signalBus, engine::SceneManager &scenes)
    : _signalBus(signalBus), _scenes(scenes) {}

// Covers a controller that was never disposed of explicitly. After an explicit Dispose the
// inventory pointer is already null, so the collectables are not told a second time.
CollectedResourceController::~CollectedResourceController() {
    Dispose();
}

void CollectedResourceController::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalCollectedResourceDestroyGuid>().Subscribe(
        [this](const SignalCollectedResourceDestroyGuid &signal) { OnDestroyGuid(signal.Guid); }));
    _disposable.Add(_signalBus.GetStream<SignalCollectedResourceDestroy>().Subscribe(
        [this](const SignalCollectedResourceDestroy &signal) { OnDestroy(signal.CollectedResource); }));
    _disposable.Add(_signalBus.GetStream<SignalCollectedResourceCreate>().Subscribe(
        [this](const SignalCollectedResourceCreate &signal) { OnCreate(signal.CollectedResource); }));
}

void CollectedResourceController::Dispose() {
    // The bus subscriptions and the relays end first, so nothing calls back into this controller
    // while the collectables are being released.
    _disposable.Dispose();
    _relays.Dispose();
    // The scene can outlive the level's services (a shutdown, a level change).
    if (_sceneData != nullptr) {
        for (const engine::ObjectRef<CollectedResource> &entry : _sceneData->CollectedResources) {
            if (CollectedResource *resource = entry.Get())
                resource->ReleaseServices();
        }
    }
    _sceneData = nullptr; // its owner goes with the scope
}

// ---- registration ----

void CollectedResourceController::OnCreate(CollectedResource *resource) {
    // An object may already be in the inventory's list when it announces itself. A second entry
    // would make the angle query return it twice.
    if (_sceneData == nullptr || resource == nullptr || IsRegistered(resource))
        return;
    // Appending keeps registration order, which decides ties in Nearest.
    _sceneData->CollectedResources.emplace_back(resource);
    RelayRepair(*resource);
}

void CollectedResourceController::OnDestroy(CollectedResource *resource) {
    if (_sceneData == nullptr || resource == nullptr)
        return;
    // Matches by object and keeps the order of the remaining entries, so ties in Nearest are still
    // settled the same way.
    std::erase_if(_sceneData->CollectedResources,
                  [resource](const engine::ObjectRef<CollectedResource> &entry) { return entry == resource; });
}

// Only records the guid. The list entry goes separately, when the object itself is destroyed and
// OnDestroy is signalled, and writing the save is left to whoever fired the signal.
void CollectedResourceController::OnDestroyGuid(const std::string &guid) {
    LevelVo *level = CurrentLevel();
    if (level == nullptr)
        return;
    if (!level->CollectedResourceDestroyed)
        level->CollectedResourceDestroyed = std::make_shared<std::vector<std::string>>();
    level->CollectedResourceDestroyed->push_back(guid);
}

bool CollectedResourceController::IsRegistered(const CollectedResource *resource) const {
    const auto &list = _sceneData->CollectedResources;
    return std::any_of(list.begin(), list.end(),
                       [resource](const engine::ObjectRef<CollectedResource> &entry) { return entry == resource; });
}

void CollectedResourceController::RelayRepair(CollectedResource &resource) {
    const engine::ObjectHandle handle = resource.Handle();
    // Both OnCreate and SetLoadedData can reach the same object. Without this check one regrowth
    // would be published twice.
    if (std::find(_relayed.begin(), _relayed.end(), handle) != _relayed.end())
        return;
    // Handles of objects that no longer exist are dropped before a new one is added, so the vector
    // does not grow with each collectable that comes and goes.
    std::erase_if(_relayed, [](engine::ObjectHandle entry) { return engine::Object::Resolve(entry) == nullptr; });
    _relayed.push_back(handle);
    // The subscription is tied to two owners: the controller's Dispose ends it, and so does the
    // end of the collectable's own lifetime, whichever comes first.
    resource.OnRepair()
        .Subscribe([this](CollectedResource *repaired) { _onRepair.OnNext(repaired); })
        .AddTo(_relays)
        .AddTo(resource.Lifetime());
}

void CollectedResourceController::SetSceneData(SceneLoadedDto &sceneData) {
    // Held by address and not owned, so the inventory has to stay alive until Dispose clears the
    // pointer.
    _sceneData = &sceneData;
}

void CollectedResourceController::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) {
    (void)useDefaultData;
    // Stored even when there is no inventory yet, so the level record can be reached by
    // OnDestroyGuid and CheckRwChest.
    _gameData = gameData;
    if (_sceneData == nullptr)
        return;
    const LevelVo *level = CurrentLevel();
    // With nothing recorded the loop never asks for a guid, which spares the lookup and the error
    // logged for objects without one.
    const bool hasDestroyed =
        level != nullptr && level->CollectedResourceDestroyed && !level->CollectedResourceDestroyed->empty();
    // A copy of the scene's list: destroying is deferred by the engine, so the walk stays valid.
    const std::vector<CollectedResource *> inScene = _scenes.FindObjectsOfType<CollectedResource>(true);
    for (CollectedResource *resource : inScene) {
        if (hasDestroyed && IsDestroyedGuid(level, resource->Guid())) {
            // Unregistered at once, because the engine destroys the object later and the relay
            // loop below would otherwise still find it in the list.
            OnDestroy(resource);
            engine::Destroy(resource->GameObject());
            continue;
        }
        // Inactive objects are left out here. They can still enter the list later through the
        // create signal.
        if (resource->GameObject().ActiveInHierarchy() && !IsRegistered(resource))
            _sceneData->CollectedResources.emplace_back(resource);
    }
    // Walks the whole list, not just the objects added above, so entries the inventory already
    // held get their relay too.
    for (const engine::ObjectRef<CollectedResource> &entry : _sceneData->CollectedResources) {
        if (CollectedResource *resource = entry.Get())
            RelayRepair(*resource);
    }
}

// Null until SetLoadedData has supplied a save that holds a level record; callers treat that as
// nothing recorded.
LevelVo *CollectedResourceController::CurrentLevel() const {
    return _gameData != nullptr ? _gameData->LevelVo.get() : nullptr;
}

bool CollectedResourceController::IsDestroyedGuid(const LevelVo *level, const std::string &guid) {
    // Every object without a persistent guid reports an empty one. If empty guids could match, one
    // such object in the record would remove all the others at load.
    if (level == nullptr || !level->CollectedResourceDestroyed || guid.empty())
        return false;
    const auto &destroyed = *level->CollectedResourceDestroyed;
    return std::find(destroyed.begin(), destroyed.end(), guid) != destroyed.end();
}

// ---- rewarded chests ----

void CollectedResourceController::CheckRwChest(RwChestPlacement &rwChestPlacement) {
    const LevelVo *level = CurrentLevel();
    if (level == nullptr || !level->RwChests)
        return;
    // The entry can be absent or hold a null pointer. In both cases the spot keeps the state it
    // already has.
    const auto *saved = level->RwChests->Find(rwChestPlacement.Guid());
    if (saved != nullptr && *saved != nullptr)
        rwChestPlacement.SetData(**saved);
}

void CollectedResourceController::SaveRwChests() {
    if (_sceneData == nullptr || _gameData == nullptr)
        return;
    for (const engine::ObjectRef<RwChestPlacement> &entry : _sceneData->RwChestPlacements) {
        if (RwChestPlacement *spot = entry.Get())
            SaveRwChest(*spot);
    }
    _signalBus.Fire(SignalSaveGame{});
}

void CollectedResourceController::SaveRwChest(RwChestPlacement &rwChestPlacement) {
    LevelVo *level = CurrentLevel();
    if (level == nullptr)
        return;
    if (!level->RwChests)
        level->RwChests = std::make_shared<OrderedDictionary<std::string, std::shared_ptr<RwChestVo>>>();
    level->RwChests->Set(rwChestPlacement.Guid(), rwChestPlacement.GetData());
}

// ---- queries ----

CollectedResource *CollectedResourceController::Nearest(const glm::vec3 &position,
                                                        const ResourceList *candidates) const {
    CollectedResource *nearest = nullptr;
    float nearestDistance = 0.0f;
    auto consider = [&](CollectedResource *resource) {
        // Collectables with no health left are skipped until a repair restores it.
        if (resource == nullptr || resource->CurrentHealth() <= 0.0f)
            return;
        const float distance = glm::distance(position, resource->GetTransform().Position());
        // Strictly smaller: on a tie the earlier entry stays.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = resource;
            nearestDistance = distance;
        }
    };
    // A null pointer means the whole registry, while an empty list means there are no candidates
    // and gives null.
    if (candidates != nullptr) {
        for (CollectedResource *resource : *candidates)
            consider(resource);
    } else if (_sceneData != nullptr) {
        for (const engine::ObjectRef<CollectedResource> &entry : _sceneData->CollectedResources)
            consider(entry.Get());
    }
    return nearest;
}

CollectedResource *CollectedResourceController::GetNearestMiningResource(const glm::vec3 &position) {
    return Nearest(position, nullptr);
}

CollectedResource *CollectedResourceController::GetNearestMiningResourceByType(const glm::vec3 &position,
                                                                               std::string_view currencyId) {
    // Cleared before the early return as well, so no pointers from an earlier query linger in the
    // shared list.
    _nearestMiningResourceByResourceType.clear();
    if (_sceneData == nullptr)
        return nullptr;
    for (const engine::ObjectRef<CollectedResource> &entry : _sceneData->CollectedResources) {
        CollectedResource *resource = entry.Get();
        // Health is not tested here, since Nearest does that for the candidates it receives.
        if (resource != nullptr && resource->GameObject().ActiveInHierarchy() && HasCurrency(*resource, currencyId))
            _nearestMiningResourceByResourceType.push_back(resource);
    }
    return Nearest(position, &_nearestMiningResourceByResourceType);
}

const ICollectedResourceController::ResourceList &
CollectedResourceController::GetNearestMiningResourcesByAngleRange(const glm::vec3 &position, const glm::vec3 &forward,
                                                                   float range, float angleRange) {
    _nearestMiningResourceByResourceType.clear();
    if (_sceneData == nullptr)
        return _nearestMiningResourceByResourceType;
    // The range is split evenly to both sides of `forward`: with 90, an object 44 degrees off is
    // taken and one at exactly 45 is not.
    const float halfAngle = angleRange / 2.0f;
    for (const engine::ObjectRef<CollectedResource> &entry : _sceneData->CollectedResources) {
        CollectedResource *resource = entry.Get();
        if (resource == nullptr)
            continue;
        const glm::vec3 toResource = resource->GetTransform().Position() - position;
        // The distance limit is inclusive and the angle limit is not. Both are measured in three
        // dimensions, so a difference in height counts.
        if (glm::length(toResource) <= range && Angle(forward, toResource) < halfAngle)
            _nearestMiningResourceByResourceType.push_back(resource);
    }
    return _nearestMiningResourceByResourceType;
}

} // namespace game
