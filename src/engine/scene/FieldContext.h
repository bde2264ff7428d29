#pragma once
// What field readers and copiers work with: the JSON helpers (kept here so
// <nlohmann/json.hpp> stays out of widely included headers), the reading
// context that knows the file and JSON pointer of each value and collects
// references to resolve once everything is made, and the copy context that
// remaps references inside a cloned tree.

#include "engine/scene/ContentReport.h"
#include "engine/scene/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Asset;
class SceneObject;
class TypeRegistry;

using Json = nlohmann::json;

namespace content {
bool IsNull(const Json &json);
bool IsArray(const Json &json);
bool IsObject(const Json &json);
size_t Size(const Json &json);
const Json &At(const Json &json, size_t index);
// The member, or nullptr when `json` is no object or lacks it.
const Json *Member(const Json &json, std::string_view key);
// Member names in file order.
std::vector<std::string> Keys(const Json &json);
bool GetString(const Json &json, std::string &out);
// Compact text of a value for messages, shortened when long.
std::string Describe(const Json &json);
// One JSON pointer step, escaped ("~0", "~1").
std::string PointerStep(std::string_view key);
} // namespace content

// A reference by object path in the file, bound once the file's objects exist.
struct PendingObjectRef {
    std::string path;
    std::string pointer;
    // Finds the wanted component on the object and stores it; false when absent.
    std::function<bool(SceneObject &)> bind;
};

// A reference by resource path, bound once the referring file is made.
struct PendingAssetRef {
    std::string path;
    std::string pointer;
    bool wantsText = false; // a text asset, read as text whatever the file holds
    // Stores the asset when it has the wanted type; false otherwise.
    std::function<bool(Asset &)> bind;
};

class FieldContext {
public:
    FieldContext(const TypeRegistry &registry, ContentReport &report, std::string file, bool allowObjectRefs);

    const TypeRegistry &Registry() const { return _registry; }
    const std::string &File() const { return _file; }
    const std::string &Pointer() const { return _pointer; }
    // A problem at the current pointer.
    void Error(std::string message);
    ContentReport &Report() { return _report; }

    // Moves the pointer one step in for as long as the returned guard lives.
    class Step {
    public:
        Step(FieldContext &context, std::string_view step);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        FieldContext &_context;
        size_t _length;
    };
    Step At(std::string_view key) { return Step(*this, content::PointerStep(key)); }
    Step At(size_t index) { return Step(*this, std::to_string(index)); }

    // Object references exist only inside scenes and templates.
    bool AllowsObjectRefs() const { return _allowObjectRefs; }
    std::vector<PendingObjectRef> &ObjectRefs() { return _objectRefs; }
    std::vector<PendingAssetRef> &AssetRefs() { return _assetRefs; }

private:
    const TypeRegistry &_registry;
    ContentReport &_report;
    std::string _file;
    std::string _pointer;
    bool _allowObjectRefs;
    std::vector<PendingObjectRef> _objectRefs;
    std::vector<PendingAssetRef> _assetRefs;
};

class CloneContext {
public:
    explicit CloneContext(const TypeRegistry &registry) : _registry(registry) {}

    const TypeRegistry &Registry() const { return _registry; }
    void Map(const Object *original, Object *copy) { _copies[original] = copy; }
    // The copy of an object of the cloned tree; nullptr for anything outside it.
    Object *Find(const Object *original) const {
        auto it = _copies.find(original);
        return it == _copies.end() ? nullptr : it->second;
    }

private:
    const TypeRegistry &_registry;
    std::unordered_map<const Object *, Object *> _copies;
};

} // namespace engine
