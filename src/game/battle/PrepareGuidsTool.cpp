/*
 * Edits guids in a scene file by way of live objects. Load parses the text into an ordered tree
 * kept for the rewrite and into engine JSON from which the objects are built, then MapNodes ties
 * objects to their tree nodes. Run notes the guids held, applies the authoring step to the objects
 * and lets WriteBack copy each difference into the tree. The node pointers refer to the tree owned
 * by Run, so that tree has to outlive the loaded scene. The single write comes last, after every
 * check that can refuse the file.
 */
#include "game/battle/PrepareGuidsTool.h"

#include "game/battle/MapGuid.h"
#include "game/battle/MapGuidAuthoring.h"
#include "game/config/tables/ToolFiles.h"

#include "engine/kernel/Log.h"
#include "engine/scene/ContentReport.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/scene/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace game {
namespace {

constexpr const char *kOwner = "PrepareGuids";
constexpr const char *kMapGuid = "MapGuid";

// The file's own tree, kept in member order for the rewrite.
using OrderedJson = nlohmann::ordered_json;

// The scene's objects as the game reads them, with the file node each came from.
struct LoadedScene {
    // Owns the objects whose addresses are the keys of the map below; dropping a root while the
    // map is in use would leave keys of dead objects.
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    std::map<const engine::SceneObject *, OrderedJson *> nodes;

    std::vector<engine::SceneObject *> Roots() const {
        std::vector<engine::SceneObject *> pointers;
        for (const auto &root : roots)
            pointers.push_back(root.get());
        return pointers;
    }
};

// Pairs nodes with objects. A node's own children follow any its template brings.
void MapNodes(OrderedJson &node, engine::SceneObject &object, LoadedScene &scene) {
    scene.nodes[&object] = &node;
    auto children = node.find("children");
    // With more nodes than children the two lists cannot be lined up, so the descendants stay
    // unmapped. Run refuses the file if one of those has to change.
    if (children == node.end() || !children->is_array() || children->size() > object.ChildCount())
        return;
    // A template that brings 2 children and a node that lists 3 give 5 children in all: first is
    // 2, and nodes 0 to 2 pair with children 2 to 4.
    const size_t first = object.ChildCount() - children->size();
    for (size_t i = 0; i < children->size(); ++i)
        MapNodes((*children)[i], object.GetTransform().GetChild(static_cast<int>(first + i)).GameObject(), scene);
}

// The pointers lead into the node's components array, so they are good only until that array is
// changed. Run also uses their number to tell file entries from template ones.
std::vector<OrderedJson *> MapGuidEntries(OrderedJson &node) {
    std::vector<OrderedJson *> entries;
    auto components = node.find("components");
    if (components == node.end() || !components->is_array())
        return entries;
    for (OrderedJson &entry : *components) {
        if (entry.is_object() && entry.value("type", "") == kMapGuid)
            entries.push_back(&entry);
    }
    return entries;
}

// Makes the node's MapGuid entries say what the object now holds.
void WriteBack(OrderedJson &node, const engine::SceneObject &object) {
    std::vector<OrderedJson *> entries = MapGuidEntries(node);
    const MapGuid *guid = object.GetComponent<MapGuid>();
    // No component left means the step removed it, so every MapGuid entry of the node goes, not
    // just the first.
    if (guid == nullptr) {
        OrderedJson &components = node["components"];
        for (auto it = components.begin(); it != components.end();) {
            if (it->is_object() && it->value("type", "") == kMapGuid)
                it = components.erase(it);
            else
                ++it;
        }
        // The list the step made for an object that had none goes with its entry.
        if (components.empty())
            node.erase("components");
        return;
    }
    // The object gained its component from the step. A missing list is first inserted as null by
    // the index operator and then replaced by an empty array, so both cases end in the same push.
    if (entries.empty()) {
        OrderedJson &components = node["components"];
        if (!components.is_array())
            components = OrderedJson::array();
        components.push_back(OrderedJson{{"type", kMapGuid}, {"fields", {{"_guid", guid->Guid()}}}});
        return;
    }
    // The first entry stands for the component GetComponent returns. Only its guid member is set,
    // and its other fields keep their place and value.
    OrderedJson &fields = (*entries.front())["fields"];
    if (!fields.is_object())
        fields = OrderedJson::object();
    fields["_guid"] = guid->Guid();
}

std::optional<LoadedScene> Load(const std::string &path, OrderedJson &file, engine::Resources &resources) {
    const std::optional<std::string> text = ToolFiles::Read(path);
    if (!text) {
        engine::Log::Error(kOwner, "cannot read " + path + "; left untouched");
        return std::nullopt;
    }
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value
    // that is tested below.
    file = OrderedJson::parse(*text, nullptr, false);
    const engine::Json json = engine::Json::parse(*text, nullptr, false);
    if (file.is_discarded() || json.is_discarded()) {
        engine::Log::Error(kOwner, "cannot parse " + path + " as JSON; left untouched");
        return std::nullopt;
    }
    auto objects = file.find("objects");
    if (!file.is_object() || objects == file.end() || !objects->is_array()) {
        engine::Log::Error(kOwner, path + " is not a scene {\"objects\": [...]}; left untouched");
        return std::nullopt;
    }
    engine::ContentReport report;
    // The resources' report is shared beyond this file and may already hold problems, so its
    // growth is compared, not its emptiness.
    const size_t sharedProblems = resources.Report().Count();
    engine::FieldContext context(resources.Registry(), report, path, true);
    engine::ObjectTreeReader reader(resources, context);
    LoadedScene scene;
    {
        auto listStep = context.At("objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            auto step = context.At(i);
            if (auto root = reader.ReadObject(json["objects"][i], "GameObject"))
                scene.roots.push_back(std::move(root));
        }
    }
    reader.ResolveObjectRefs(scene.Roots());
    // A node the game cannot read might hide an object that needs a guid.
    if (!report.IsEmpty() || resources.Report().Count() != sharedProblems || scene.roots.size() != objects->size()) {
        engine::Log::Error(kOwner, path + " has content problems; left untouched");
        return std::nullopt;
    }
    // Index i fits both lists only because the check above proved that no root was dropped while
    // reading.
    for (size_t i = 0; i < scene.roots.size(); ++i)
        MapNodes((*objects)[i], *scene.roots[i], scene);
    return scene;
}

// What an object holds, to tell afterwards whether the step changed it.
struct Held {
    std::optional<std::string> guid;
    size_t count = 0; // its MapGuid components

    // Copies the guid text, because the step changes the component in place and a kept pointer
    // would show the new value on both sides.
    explicit Held(const engine::SceneObject &object) : count(object.GetComponents<MapGuid>().size()) {
        if (const MapGuid *first = object.GetComponent<MapGuid>())
            guid = first->Guid();
    }
};

} // namespace

bool PrepareGuidsTool::Run(const std::string &path, bool remove, engine::Resources &resources) {
    OrderedJson file;
    std::optional<LoadedScene> scene = Load(path, file, resources);
    if (!scene)
        return false;
    const std::vector<engine::SceneObject *> roots = scene->Roots();
    // Gathered before the step and used again after it, so a removed guid is still compared on the
    // object that lost it.
    const std::vector<engine::SceneObject *> owners = MapGuidAuthoring::Owners(roots);
    std::map<const engine::SceneObject *, Held> before;
    for (const engine::SceneObject *owner : owners)
        before.emplace(owner, Held(*owner));
    if (remove)
        MapGuidAuthoring::Remove(roots);
    else
        MapGuidAuthoring::Prepare(roots);

    bool hasChanged = false;
    for (const engine::SceneObject *owner : owners) {
        const Held &held = before.at(owner);
        // Empty against text means added, text against empty means removed, and two different
        // texts mean replaced.
        if (Held(*owner).guid == held.guid)
            continue;
        auto node = scene->nodes.find(owner);
        // Only MapGuid entries of this file can be changed here, not those a template brings.
        if (node == scene->nodes.end() || MapGuidEntries(*node->second).size() != held.count) {
            engine::Log::Error(kOwner, path + ": the guid of " + owner->Name() +
                                           " comes from a template; author it there. File left untouched");
            // Earlier rounds of this loop have only altered the tree in memory, so leaving here
            // keeps the file on disk as it was.
            return false;
        }
        WriteBack(*node->second, *owner);
        hasChanged = true;
    }
    // Hand-written guids of another form are kept (saves may already use them) but pointed out.
    for (const engine::SceneObject *owner : owners) {
        // Checked for all owners, changed or not, and before the early return, so a run with
        // nothing to write still warns.
        const MapGuid *guid = owner->GetComponent<MapGuid>();
        if (guid != nullptr && !engine::IsGuid(guid->Guid()))
            engine::Log::Warning(kOwner, path + ": the guid \"" + guid->Guid() + "\" of " + owner->Name() +
                                             " is not 36 lower-case hex digits in groups 8-4-4-4-12");
    }
    if (!hasChanged) {
        engine::Log::Info(kOwner, path + ": nothing to change");
        return true;
    }
    if (!ToolFiles::Replace(path, file.dump(2) + "\n")) {
        engine::Log::Error(kOwner, "cannot write " + path + "; left untouched");
        return false;
    }
    engine::Log::Info(kOwner, path + ": written");
    return true;
}

} // namespace game
