#pragma once
// Owns the loaded scenes and runs them: loads scenes by build-list name,
// singly or additively, over later frames; instantiates templates; defers
// destruction to the end of the frame; and calls every running component's
// hooks from the frame entry points the game loop drives.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class Template;
class Time;
class SceneAsset;

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress holds at 0.9 while activation is held
// back; the load completes in a later frame, never inside `LoadScene`.
class SceneLoadOperation {
public:
    const std::string &SceneName() const { return _sceneName; }
    LoadSceneMode Mode() const { return _mode; }
    float Progress() const { return _progress; }
    bool IsDone() const { return _isDone; }
    // Done without a scene: unlisted name or unreadable file.
    bool HasFailed() const { return _hasFailed; }
    bool AllowActivation() const { return _allowActivation; }
    void SetAllowActivation(bool allow) { _allowActivation = allow; }
    // Fires once when the scene has been activated (not on failure).
    SceneEvent<SceneLoadOperation &> &Completed() { return _completed; }

private:
    friend class SceneManager;
    std::string _sceneName;
    std::string _path;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Single;
    float _progress = 0.0f;
    bool _isDone = false;
    bool _hasFailed = false;
    bool _allowActivation = true;
    const SceneAsset *_asset = nullptr;
    SceneEvent<SceneLoadOperation &> _completed;
};

class SceneManager {
public:
    explicit SceneManager(Resources &resources);
    ~SceneManager();
    SceneManager(const SceneManager &) = delete;
    SceneManager &operator=(const SceneManager &) = delete;

    Resources &GetResources() const { return _resources; }

    // Build list: content paths of the scenes, in build order.
    // Reads a file of the form {"scenes": ["scenes/game.json", ...]};
    // false (and a log line) when it is missing or broken.
    bool LoadBuildList(std::string_view path = "scenes/build.json");
    void SetBuildList(std::vector<std::string> scenePaths);
    const std::vector<std::string> &BuildScenePaths() const { return _buildPaths; }
    std::vector<std::string> BuildSceneNames() const;
    int BuildIndexOf(std::string_view sceneName) const;
    // "scenes/island_01.json" -> "island_01": the last segment up to its first '.'.
    static std::string SceneNameFromPath(std::string_view path);

    // Loading. A name not in the build list logs an error and gives a failed
    // operation without touching any file.
    std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view sceneName,
                                                  LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene, loaded at once (run-time scenes, tests, tools).
    Scene &CreateScene(std::string name);
    // Single-mode loads leave this scene and its objects in place; only the
    // manager's own end unloads it.
    void KeepAcrossLoads(Scene &scene) { scene._isPersistent = true; }

    // Loaded scenes, in load order.
    size_t SceneCount() const { return _scenes.size(); }
    Scene &SceneAt(size_t index) const { return *_scenes[index]; }
    Scene *GetSceneByName(std::string_view name) const;
    Scene *ActiveScene() const { return _activeScene; }
    bool SetActiveScene(Scene &scene);
    SceneEvent<Scene &, LoadSceneMode> &SceneLoaded() { return _sceneLoaded; }
    SceneEvent<Scene &> &SceneUnloaded() { return _sceneUnloaded; }

    // Objects. New objects go into the active scene (one named "Untitled" is
    // made when none is loaded).
    SceneObject &CreateObject(std::string name = "GameObject");
    // Deep copies of a template or of any object, named original + "(Clone)",
    // with references inside the copy pointing into the copy. With a parent
    // the local placement is kept; with a position and rotation those are
    // the world placement.
    SceneObject *Instantiate(const Template &original, Transform *parent = nullptr);
    SceneObject *Instantiate(const Template &original, const glm::vec3 &position, const glm::quat &rotation,
                             Transform *parent = nullptr);
    SceneObject *Instantiate(const SceneObject &original, Transform *parent = nullptr);
    SceneObject *Instantiate(const SceneObject &original, const glm::vec3 &position, const glm::quat &rotation,
                             Transform *parent = nullptr);

    // Destruction at the end of the frame in which `delay` seconds of scaled
    // time have passed; children go before their parents.
    void Destroy(SceneObject &target, float delay = 0.0f);
    void Destroy(Component &target, float delay = 0.0f);
    // At once; for tests and tools, not for code inside lifecycle hooks.
    void DestroyImmediate(SceneObject &target);
    void DestroyImmediate(Component &target);

    // Queries over every loaded scene, in load order then scene order.
    template <class T> std::vector<T *> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T *FindObjectOfType(bool includeInactive = false) const;
    SceneObject *FindWithTag(std::string_view tag) const;
    std::vector<SceneObject *> FindObjectsWithTag(std::string_view tag) const;

    // Frame entry points, called by the game loop in this order.
    void Update(float dt);
    void LateUpdate(float dt);
    void FixedUpdate(float dt);
    void EndOfFrame();
    // Frames completed (EndOfFrame calls).
    int FrameCount() const { return _frameCount; }
    // The game's clocks, when the composition gave them; nullptr otherwise.
    const Time *Clock() const { return _clock; }
    void SetClock(const Time *clock) { _clock = clock; }

    // Changes whenever an object is created, moved, reordered or removed,
    // or a scene comes or goes; caches of scene order compare it.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }

    // State another module keeps per manager (such as the registries of the
    // components a system serves), made from the manager on first use and
    // ended after every scene has been unloaded.
    template <class T> T &Extension() const;

private:
    friend class SceneObject;

    struct ExtensionSlot {
        virtual ~ExtensionSlot() = default;
    };
    template <class T> struct ExtensionOf final : ExtensionSlot {
        explicit ExtensionOf(SceneManager &scenes) : value(scenes) {}
        T value;
    };
    // One address per extension type names its slot.
    template <class T> static constexpr char kExtensionKey = 0;

    struct PendingDestroy {
        ObjectHandle handle;
        float remaining;
    };
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
    };

    void StepLoads();
    void ActivateLoaded(SceneLoadOperation &op);
    void UnloadAll();
    // Every scene but the persistent ones, as a single-mode load does.
    void UnloadLoadedLevels();
    void UnloadScene(Scene &scene);
    void RunPhase(Component::Phase phase, float dt);
    void ProcessDestroys();
    SceneObject *Place(std::unique_ptr<SceneObject> copy, Transform *parent, const Placement *world);
    Scene &EnsureActiveScene();

    Resources &_resources;
    std::vector<std::string> _buildPaths;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene *_activeScene = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> _loads;
    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<ObjectHandle> _running; // scratch: components of one phase
    SceneEvent<Scene &, LoadSceneMode> _sceneLoaded;
    SceneEvent<Scene &> _sceneUnloaded;
    int _frameCount = 0;
    const Time *_clock = nullptr;
    uint64_t _hierarchyVersion = 0;
    // Caches of what the scenes hold; they change as the scenes do, even through a const manager.
    mutable std::vector<std::pair<const void *, std::unique_ptr<ExtensionSlot>>> _extensions;
};

// Destroy on the target's own scene (at once for a detached object).
void Destroy(SceneObject &target, float delay = 0.0f);
void Destroy(Component &target, float delay = 0.0f);

template <class T> std::vector<T *> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T *> found;
    for (const auto &scene : _scenes) {
        for (T *item : scene->FindObjectsOfType<T>(includeInactive))
            found.push_back(item);
    }
    return found;
}

template <class T> T &SceneManager::Extension() const {
    for (const auto &[key, slot] : _extensions) {
        if (key == &kExtensionKey<T>)
            return static_cast<ExtensionOf<T> &>(*slot).value;
    }
    auto made = std::make_unique<ExtensionOf<T>>(const_cast<SceneManager &>(*this));
    T &value = made->value;
    _extensions.emplace_back(&kExtensionKey<T>, std::move(made));
    return value;
}

template <class T> T *SceneManager::FindObjectOfType(bool includeInactive) const {
    for (const auto &scene : _scenes) {
        if (T *item = scene->FindObjectOfType<T>(includeInactive))
            return item;
    }
    return nullptr;
}

} // namespace engine
