/*
 * Keeps the loaded scenes and drives them through each frame: Update steps queued loads, counts
 * down delayed destroys and calls components, and EndOfFrame carries out the destroys that are
 * due. LoadScene only queues an operation; StepLoads reads its file and, on a later call, turns it
 * into a live scene. Game hooks can run in the middle of this work and end scenes or objects, so
 * lists are copied as handles first and a handle is resolved again just before use.
 */
#include "engine/scene/SceneManager.h"

#include "engine/files/IContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ObjectCloner.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {
namespace {

// Hooks may destroy anything at once; only handles survive that safely.
std::vector<ObjectHandle> RootHandles(const Scene &scene) {
    std::vector<ObjectHandle> handles;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        handles.push_back(scene.RootAt(i).Handle());
    return handles;
}

} // namespace

SceneManager::SceneManager(Resources &resources) : _resources(resources) {}

SceneManager::~SceneManager() {
    UnloadAll();
}

// Returns false, keeping the earlier list, when the file is missing, is not JSON or has no
// "scenes" array. A bad entry is reported and skipped, so a build index counts only the entries
// kept: if the first of three is refused, the others get 0 and 1.
bool SceneManager::LoadBuildList(std::string_view path) {
    std::optional<std::string> text = _resources.Files().Read(path);
    if (!text) {
        Log::ErrorF("SceneManager", "build list \"{0}\" is missing", path);
        return false;
    }
    ContentReport &report = _resources.Report();
    std::string file(path);
    Json json;
    try {
        json = Json::parse(*text);
    } catch (const Json::exception &error) {
        report.Add(file, "", std::string("not valid JSON: ") + error.what());
        return false;
    }
    const Json *scenes = content::Member(json, "scenes");
    if (scenes == nullptr || !scenes->is_array()) {
        report.Add(file, "", "expected {\"scenes\": [scene paths]}");
        return false;
    }
    std::vector<std::string> paths;
    for (size_t i = 0; i < scenes->size(); ++i) {
        std::string scenePath;
        std::string pointer = "/scenes/" + std::to_string(i);
        if (!content::GetString((*scenes)[i], scenePath) || !IsSafeContentPath(scenePath)) {
            report.Add(file, pointer, "expected a scene path inside content, got " + content::Describe((*scenes)[i]));
            continue;
        }
        std::string name = SceneNameFromPath(scenePath);
        bool taken =
            std::any_of(paths.begin(), paths.end(), [&](const std::string &p) { return SceneNameFromPath(p) == name; });
        if (taken) {
            report.Add(file, pointer, "scene name \"" + name + "\" is listed twice");
            continue;
        }
        paths.push_back(std::move(scenePath));
    }
    _buildPaths = std::move(paths);
    return true;
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
    _buildPaths = std::move(scenePaths);
}

std::vector<std::string> SceneManager::BuildSceneNames() const {
    std::vector<std::string> names;
    for (const std::string &path : _buildPaths)
        names.push_back(SceneNameFromPath(path));
    return names;
}

int SceneManager::BuildIndexOf(std::string_view sceneName) const {
    for (size_t i = 0; i < _buildPaths.size(); ++i) {
        if (SceneNameFromPath(_buildPaths[i]) == sceneName)
            return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::SceneNameFromPath(std::string_view path) {
    // "scenes/game.json" gives "game". The name ends at the first dot of the last part, so
    // "game.old.json" also gives "game"; with no dot, find returns npos and the whole part is
    // kept.
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(last.substr(0, last.find('.')));
}

// Always returns an operation: an unknown name gives one already done and failed, which is not
// queued. The path and index are copied now, so changing the build list later does not affect a
// load in the queue.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(std::string_view sceneName, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->_sceneName = std::string(sceneName);
    op->_mode = mode;
    int index = BuildIndexOf(sceneName);
    if (index < 0) {
        Log::ErrorF("SceneManager", "LoadScene: scene \"{0}\" is not in the build list", sceneName);
        op->_isDone = true;
        op->_hasFailed = true;
        return op;
    }
    op->_buildIndex = index;
    op->_path = _buildPaths[static_cast<size_t>(index)];
    _loads.push_back(op);
    return op;
}

void SceneManager::StepLoads() {
    // Loads activate one per frame, in the order asked for, and only once
    // read on an earlier frame.
    if (!_loads.empty()) {
        // Only the front is considered, so a load whose activation is held back also holds those
        // behind it. It leaves the queue before activation because hooks may call LoadScene and
        // grow _loads; the shared pointer keeps the operation alive meanwhile. Files read by the
        // loop below wait for the next call.
        std::shared_ptr<SceneLoadOperation> first = _loads.front();
        if (first->_asset != nullptr && first->_allowActivation) {
            _loads.erase(_loads.begin());
            ActivateLoaded(*first);
        }
    }
    for (auto it = _loads.begin(); it != _loads.end();) {
        SceneLoadOperation &op = **it;
        if (op._asset == nullptr) {
            op._asset = _resources.LoadSceneFile(op._path);
            if (op._asset == nullptr) {
                Log::ErrorF("SceneManager", "LoadScene: scene \"{0}\" could not be read from \"{1}\"", op._sceneName,
                            op._path);
                op._isDone = true;
                op._hasFailed = true;
                it = _loads.erase(it);
                continue;
            }
            op._progress = 0.9f;
        }
        ++it;
    }
}

void SceneManager::ActivateLoaded(SceneLoadOperation &op) {
    if (op._mode == LoadSceneMode::Single)
        UnloadLoadedLevels();
    std::unique_ptr<Scene> made(new Scene(*this, op._sceneName, op._path, op._buildIndex));
    Scene &scene = *made;
    std::vector<const SceneObject *> originals;
    for (size_t i = 0; i < op._asset->RootCount(); ++i)
        originals.push_back(&op._asset->RootAt(i));
    for (auto &root : ObjectCloner(_resources.Registry()).CloneAll(originals)) {
        root->AttachToScene(&scene);
        scene._roots.push_back(std::move(root));
    }
    _scenes.push_back(std::move(made));
    ++_hierarchyVersion;
    if (op._mode == LoadSceneMode::Single || _activeScene == nullptr)
        _activeScene = &scene;
    // From here hooks can run. By now all roots are attached and the scene is listed, so a hook in
    // the first root can already find objects under the last.
    scene._isActivated = true;
    ObjectHandle sceneHandle = scene.Handle();
    for (ObjectHandle handle : RootHandles(scene)) {
        if (auto *root = static_cast<SceneObject *>(Object::Resolve(handle)))
            root->RefreshActivation();
    }
    op._progress = 1.0f;
    op._isDone = true;
    // A hook may have unloaded the new scene, in which case no loaded event is sent for it; the
    // operation still completes.
    if (Object::Resolve(sceneHandle) != nullptr)
        _sceneLoaded.Invoke(scene, op._mode);
    op._completed.Invoke(op);
}

void SceneManager::UnloadAll() {
    while (!_scenes.empty())
        UnloadScene(*_scenes.front());
}

void SceneManager::UnloadLoadedLevels() {
    // Collect first: unloading may run game code that changes the list.
    std::vector<ObjectHandle> levels;
    for (const auto &scene : _scenes) {
        if (!scene->IsPersistent())
            levels.push_back(scene->Handle());
    }
    for (ObjectHandle handle : levels) {
        if (auto *scene = static_cast<Scene *>(Object::Resolve(handle)))
            UnloadScene(*scene);
    }
}

void SceneManager::UnloadScene(Scene &scene) {
    for (ObjectHandle handle : RootHandles(scene)) {
        if (auto *root = static_cast<SceneObject *>(Object::Resolve(handle)))
            root->RunDestroy();
    }
    scene._isActivated = false;
    _sceneUnloaded.Invoke(scene);
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto &s) { return s.get() == &scene; });
    if (it == _scenes.end())
        return;
    // Holding the scene in a local delays its end until the function returns, after the list and
    // _activeScene have stopped pointing at it. If it was active, the first scene left takes over.
    std::unique_ptr<Scene> ended = std::move(*it);
    _scenes.erase(it);
    ++_hierarchyVersion;
    if (_activeScene == ended.get())
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
}

// The scene is activated while still empty, so objects created in it later get lifecycle calls. It
// has no path, gets build index -1 unless its name is listed, and becomes active only when no
// scene was. Listeners see an additive load.
Scene &SceneManager::CreateScene(std::string name) {
    int index = BuildIndexOf(name);
    std::unique_ptr<Scene> made(new Scene(*this, std::move(name), "", index));
    Scene &scene = *made;
    scene._isActivated = true;
    _scenes.push_back(std::move(made));
    ++_hierarchyVersion;
    if (_activeScene == nullptr)
        _activeScene = &scene;
    _sceneLoaded.Invoke(scene, LoadSceneMode::Additive);
    return scene;
}

Scene *SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto &scene : _scenes) {
        if (scene->Name() == name)
            return scene.get();
    }
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene &scene) {
    for (const auto &loaded : _scenes) {
        if (loaded.get() == &scene) {
            _activeScene = &scene;
            return true;
        }
    }
    Log::ErrorF("SceneManager", "SetActiveScene: \"{0}\" is not loaded", scene.Name());
    return false;
}

Scene &SceneManager::EnsureActiveScene() {
    if (_activeScene == nullptr)
        CreateScene("Untitled");
    return *_activeScene;
}

SceneObject &SceneManager::CreateObject(std::string name) {
    return EnsureActiveScene().CreateObject(std::move(name));
}

SceneObject *SceneManager::Instantiate(const Template &original, Transform *parent) {
    return Instantiate(original.Root(), parent);
}

SceneObject *SceneManager::Instantiate(const Template &original, const glm::vec3 &position, const glm::quat &rotation,
                                       Transform *parent) {
    return Instantiate(original.Root(), position, rotation, parent);
}

SceneObject *SceneManager::Instantiate(const SceneObject &original, Transform *parent) {
    std::unique_ptr<SceneObject> copy = ObjectCloner(_resources.Registry()).Clone(original);
    copy->SetName(original.Name() + "(Clone)");
    if (parent != nullptr)
        return Place(std::move(copy), parent, nullptr);
    // Without a parent the copy stands where the original stands in the world.
    Placement world{original.GetTransform().Position(), original.GetTransform().Rotation()};
    return Place(std::move(copy), nullptr, &world);
}

SceneObject *SceneManager::Instantiate(const SceneObject &original, const glm::vec3 &position,
                                       const glm::quat &rotation, Transform *parent) {
    std::unique_ptr<SceneObject> copy = ObjectCloner(_resources.Registry()).Clone(original);
    copy->SetName(original.Name() + "(Clone)");
    Placement world{position, rotation};
    return Place(std::move(copy), parent, &world);
}

// Takes ownership of the copy, hands it to the parent or to the active scene's root list, and only
// then activates it. The result is nullptr when a hook ended the copy during activation.
SceneObject *SceneManager::Place(std::unique_ptr<SceneObject> copy, Transform *parent, const Placement *world) {
    SceneObject *placed = copy.get();
    if (parent != nullptr) {
        SceneObject &parentObject = parent->GameObject();
        parentObject.AdoptChild(std::move(copy));
        placed->AttachToScene(parentObject.GetScene());
    } else {
        Scene &scene = EnsureActiveScene();
        placed->AttachToScene(&scene);
        scene._roots.push_back(std::move(copy));
    }
    ++_hierarchyVersion;
    // Placement is set before any hook runs, so OnCreate sees it.
    if (world != nullptr) {
        placed->GetTransform().SetPosition(world->position);
        placed->GetTransform().SetRotation(world->rotation);
    }
    // Activation can end the copy or its parent, so both are kept as handles. With no parent the
    // empty handle resolves to none and no notice is sent.
    ObjectHandle handle = placed->Handle();
    ObjectHandle parentHandle = parent != nullptr ? parent->GameObject().Handle() : ObjectHandle{};
    placed->RefreshActivation();
    if (auto *parentObject = static_cast<SceneObject *>(Object::Resolve(parentHandle)))
        parentObject->NotifyRunning(&Component::OnChildrenChanged);
    return static_cast<SceneObject *>(Object::Resolve(handle));
}

// Only queues the request; ProcessDestroys acts on it at the end of a frame. With dt 0.02, a delay
// of 0.05 asked for during the Update phase drops to 0.03, 0.01 and -0.01 over the next three
// updates and is due at the end of the third. A delay of 0 is due at the end of the current frame.
void SceneManager::Destroy(SceneObject &target, float delay) {
    if (target._isDestroyRun)
        return;
    target._isDestroyPending = true;
    _pendingDestroys.push_back({target.Handle(), delay});
}

void SceneManager::Destroy(Component &target, float delay) {
    if (target.IsDestroyed())
        return;
    _pendingDestroys.push_back({target.Handle(), delay});
}

void SceneManager::DestroyImmediate(SceneObject &target) {
    ObjectHandle handle = target.Handle();
    // Destroy work runs while the object is still linked to its parent and scene. It may end the
    // object itself, hence the second lookup.
    target.RunDestroy();
    auto *object = static_cast<SceneObject *>(Object::Resolve(handle));
    if (object == nullptr)
        return;
    ObjectHandle parent = object->_parent != nullptr ? object->_parent->Handle() : ObjectHandle{};
    std::unique_ptr<SceneObject> owned = object->Release();
    if (!owned) {
        Log::ErrorF("SceneManager", "DestroyImmediate: \"{0}\" belongs to its creator, not to a scene", object->Name());
        return;
    }
    owned.reset();
    if (auto *former = static_cast<SceneObject *>(Object::Resolve(parent)))
        former->NotifyRunning(&Component::OnChildrenChanged);
}

void SceneManager::DestroyImmediate(Component &target) {
    target.GameObject().RemoveComponent(target);
}

void SceneManager::ProcessDestroys() {
    // Hooks run here may ask for more destruction; what is due goes in this frame.
    constexpr int kMaxRounds = 64;
    // Each round stores what is not yet due before it destroys anything, so requests made by hooks
    // join the stored list and are seen by the next round. With entries at 0 and 0.5, round one
    // destroys the first; if its hook adds another with no delay, round two takes that, and round
    // three finds nothing due and returns. After 64 rounds the rest waits for the next frame, so
    // hooks that keep asking cannot hang this one.
    for (int round = 0; round < kMaxRounds && !_pendingDestroys.empty(); ++round) {
        std::vector<ObjectHandle> due;
        std::vector<PendingDestroy> later;
        for (const PendingDestroy &entry : _pendingDestroys) {
            if (entry.remaining <= 0.0f)
                due.push_back(entry.handle);
            else
                later.push_back(entry);
        }
        _pendingDestroys = std::move(later);
        if (due.empty())
            return;
        for (ObjectHandle handle : due) {
            // A target already ended, with its parent or by a duplicate request, resolves to none
            // and fails both casts.
            Object *target = Object::Resolve(handle);
            if (auto *object = dynamic_cast<SceneObject *>(target))
                DestroyImmediate(*object);
            else if (auto *component = dynamic_cast<Component *>(target))
                DestroyImmediate(*component);
        }
    }
}

SceneObject *SceneManager::FindWithTag(std::string_view tag) const {
    for (const auto &scene : _scenes) {
        if (SceneObject *found = scene->FindWithTag(tag))
            return found;
    }
    return nullptr;
}

std::vector<SceneObject *> SceneManager::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject *> found;
    for (const auto &scene : _scenes) {
        for (SceneObject *object : scene->FindObjectsWithTag(tag))
            found.push_back(object);
    }
    return found;
}

// Works in two passes: it gathers handles of the components that want the phase, scene by scene
// and parents before children, then calls them. Components added by a hook therefore wait for the
// next run of the phase, and ones destroyed on the way resolve to none and are skipped.
void SceneManager::RunPhase(Component::Phase phase, float dt) {
    _running.clear();
    // Subtrees with no component to call are skipped whole: a frame costs
    // what runs, not what the scenes hold.
    auto collect = [this, phase](auto &self, const SceneObject &object) -> void {
        if (object._calledBelow == 0)
            return;
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component &component = object.ComponentAt(i);
            if (component.WantsPhase(phase))
                _running.push_back(component.Handle());
        }
        for (size_t i = 0; i < object.ChildCount(); ++i)
            self(self, object.ChildAt(i));
    };
    for (const auto &scene : _scenes) {
        for (size_t i = 0; i < scene->RootCount(); ++i)
            collect(collect, scene->RootAt(i));
    }
    // Moved into a local so that a hook that starts another phase cannot disturb the list being
    // walked; handing it back at the end keeps its storage for the next run.
    std::vector<ObjectHandle> running = std::move(_running);
    for (ObjectHandle handle : running) {
        if (auto *component = static_cast<Component *>(Object::Resolve(handle)))
            component->RunUpdate(phase, dt);
    }
    _running = std::move(running);
}

void SceneManager::Update(float dt) {
    // Loads go first, so a scene activated here can have its components updated in the same frame.
    // The countdown comes before the phase, so delays asked for by Update hooks lose nothing until
    // the next frame.
    StepLoads();
    for (PendingDestroy &entry : _pendingDestroys)
        entry.remaining -= dt;
    RunPhase(Component::Phase::Update, dt);
}

void SceneManager::LateUpdate(float dt) {
    RunPhase(Component::Phase::LateUpdate, dt);
}

void SceneManager::FixedUpdate(float dt) {
    RunPhase(Component::Phase::FixedUpdate, dt);
}

void SceneManager::EndOfFrame() {
    // Destroys come before the count goes up, so their hooks still see the number of the frame
    // that is ending.
    ProcessDestroys();
    ++_frameCount;
}

void Destroy(SceneObject &target, float delay) {
    if (SceneManager *manager = target.Manager()) {
        manager->Destroy(target, delay);
        return;
    }
    Log::ErrorF("SceneManager", "Destroy: \"{0}\" is detached; its owner ends it", target.Name());
}

void Destroy(Component &target, float delay) {
    if (SceneManager *manager = target.GameObject().Manager()) {
        manager->Destroy(target, delay);
        return;
    }
    // A component on a detached object has no manager to queue it, so it is removed at once
    // whatever the delay.
    target.GameObject().RemoveComponent(target);
}

} // namespace engine
