#pragma once
// The level's pools of reusable scene objects: one per effect template of
// the settings asset and, on the main level, one of flying loot pieces per
// currency; and the spawn helpers that make short-lived copies of templates,
// pooled or not, removed when their lifetime has passed.

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Scheduler;
}

namespace game {

class CharacterView;
class CurrencyData;
class GameConfig;
class GameSceneConfig;
class ILootAnimationFactory;
class ISceneController;
class LootAnimation;

class PoolController : public engine::IInitializable, public engine::IDisposable {
public:
    // A controller outside any level: it holds no pool and makes nothing.
    // Services tested on their own take one of these.
    PoolController() = default;
    // `scheduler` is the level scope's; the pool root is read from the scene configuration now.
    PoolController(GameSceneConfig &gameSceneConfig, GameConfig &gameConfig, ISceneController &sceneController,
                   ILootAnimationFactory &lootAnimationFactory, engine::SceneManager &scenes,
                   engine::Scheduler &scheduler);
    ~PoolController() override;
    PoolController(const PoolController &) = delete;
    PoolController &operator=(const PoolController &) = delete;

    // Builds the effect pools and, on the main level, the loot pools, each
    // filled in advance.
    void Initialize() override;
    // Drops the loot pools and cancels the timed returns of effects.
    void Dispose() override;

    // Timed returns held, finished ones included until the next spawn drops
    // them (tests watch it stay bounded).
    size_t PendingReturnCount() const;

    // Loot pieces: pooled per currency where a pool exists, else made by the
    // factory and destroyed on release.
    LootAnimation *SpawnLootAnimation(const CurrencyData &currency);
    void ReleaseLootAnimation(LootAnimation &piece);

    // An effect copy under `root` for `lifetime` seconds: taken from the
    // template's pool and returned after, or a plain copy destroyed after.
    engine::SceneObject *SpawnGameObject(const engine::Template *original, engine::Transform *root, float lifetime);
    // Ends a copy of SpawnGameObject before its lifetime: a pooled one still
    // out goes back to its pool now (and not again later), any other is
    // destroyed. Give back only a copy still in your use: one the pool took
    // back may already serve someone else.
    void ReleaseGameObject(engine::SceneObject &copy);

    // Copies under `root`; T is a component, a scene object or a template.
    // Null for a null original.
    template <class T> auto Spawn(const T *original, engine::Transform *root);
    // The same, destroyed when `lifetime` seconds have passed.
    template <class T> auto Spawn(const T *original, engine::Transform *root, float lifetime);
    // A copy at the top of the scene, destroyed when `lifetime` has passed; never pooled.
    template <class T> auto SpawnPool(const T *original, float lifetime);
    // A copy under `parent` of the first original named `name`, else of
    // `fallback` when given, else null.
    template <class T>
    auto GetOrCreateByNameFromArray(std::string_view name, engine::Transform *parent, const std::vector<T *> &originals,
                                    const std::remove_const_t<T> *fallback = nullptr);

    void DestroyCharacter(CharacterView &character);
    bool HasItemInPool(const engine::Template *original) const;
    // The scene object of a component or transform, the object itself, else null.
    static engine::SceneObject *GetGameObject(engine::Object *object);

    float VfxDefaultLifeTime() const;
    engine::Transform *PoolRoot() const { return _poolRoot.Get(); }

private:
    using EffectPool = engine::ObjectPool<engine::ObjectRef<engine::SceneObject>>;
    using LootPool = engine::ObjectPool<engine::ObjectRef<LootAnimation>>;

    void CreateEffectPool(const engine::Template &original, int count);
    void CreateLootPool(const CurrencyData &currency);
    engine::SceneObject *TakeEffect(EffectPool &pool);

    // The object copied and the copy's matching part.
    template <class T> static const engine::SceneObject *SourceOf(const T *original);
    template <class T> static auto PartOf(engine::SceneObject *copy);
    engine::SceneObject *Copy(const engine::SceneObject &source, engine::Transform *root);
    template <class T> engine::SceneObject *CopyOf(const T *original, engine::Transform *root);

    engine::ObjectRef<engine::Transform> _poolRoot;
    GameConfig *_gameConfig = nullptr;
    ISceneController *_sceneController = nullptr;
    ILootAnimationFactory *_lootAnimationFactory = nullptr;
    engine::SceneManager *_scenes = nullptr;
    engine::Scheduler *_scheduler = nullptr;
    std::vector<engine::ObjectRef<LootAnimation>> _lootAnimationsPreInit;
    std::vector<engine::ObjectRef<engine::SceneObject>> _poolItemsPreInit;
    std::map<std::string, std::unique_ptr<LootPool>> _poolLootAnimations;
    std::map<std::string, std::unique_ptr<EffectPool>> _poolGameObjects;
    // Timed returns still to come. Finished ones are dropped as new ones are
    // added, so a long level does not pile up one entry per effect ever spawned.
    struct PendingReturn {
        engine::CallHandle handle;
        engine::ObjectRef<engine::SceneObject> object;
        EffectPool *pool = nullptr;
    };
    std::vector<PendingReturn> _pendingReturns;
    bool _isDisposed = false;
};

// ---- templates ----

template <class T> const engine::SceneObject *PoolController::SourceOf(const T *original) {
    if constexpr (std::is_same_v<T, engine::Template>) {
        return &original->Root();
    } else if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return original;
    } else {
        static_assert(std::is_base_of_v<engine::Component, T>,
                      "spawned originals are components, objects or templates");
        return &original->GameObject();
    }
}

template <class T> auto PoolController::PartOf(engine::SceneObject *copy) {
    if constexpr (std::is_same_v<T, engine::Template> || std::is_same_v<T, engine::SceneObject>) {
        return copy;
    } else {
        return copy == nullptr ? static_cast<T *>(nullptr) : copy->GetComponent<T>();
    }
}

template <class T> engine::SceneObject *PoolController::CopyOf(const T *original, engine::Transform *root) {
    if (original == nullptr)
        return nullptr;
    return Copy(*SourceOf(original), root);
}

template <class T> auto PoolController::Spawn(const T *original, engine::Transform *root) {
    return PartOf<T>(CopyOf(original, root));
}

template <class T> auto PoolController::Spawn(const T *original, engine::Transform *root, float lifetime) {
    engine::SceneObject *copy = CopyOf(original, root);
    if (copy != nullptr)
        _scenes->Destroy(*copy, lifetime);
    return PartOf<T>(copy);
}

template <class T> auto PoolController::SpawnPool(const T *original, float lifetime) {
    return Spawn(original, nullptr, lifetime);
}

template <class T>
auto PoolController::GetOrCreateByNameFromArray(std::string_view name, engine::Transform *parent,
                                                const std::vector<T *> &originals,
                                                const std::remove_const_t<T> *fallback) {
    using Original = std::remove_const_t<T>;
    for (const Original *original : originals) {
        if (original != nullptr && SourceOf(original)->Name() == name)
            return Spawn<Original>(original, parent);
    }
    return Spawn<Original>(fallback, parent);
}

} // namespace game
