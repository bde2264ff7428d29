#include "engine/scene/ObjectTreeReader.h"

#include "engine/scene/ObjectCloner.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr std::string_view kObjectKeys[] = {"name",       "tag",      "layer",    "active",   "transform",
                                            "components", "children", "template", "overrides"};

bool IsObjectKey(std::string_view key) {
    for (std::string_view known : kObjectKeys) {
        if (known == key)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<SceneObject> ObjectTreeReader::ReadObject(const Json &node, std::string_view defaultName) {
    if (!node.is_object()) {
        _context.Error("expected an object node, got " + content::Describe(node));
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (IsObjectKey(it.key()))
            continue;
        auto step = _context.At(it.key());
        _context.Error("unknown key \"" + it.key() + "\"");
    }
    std::unique_ptr<SceneObject> object;
    if (node.contains("template")) {
        object = MakeInstance(node);
        if (!object)
            return nullptr;
    } else {
        if (node.contains("overrides")) {
            auto step = _context.At("overrides");
            _context.Error("overrides belong to template instances");
        }
        object = std::make_unique<SceneObject>(std::string(defaultName));
    }
    ReadProperties(*object, node);
    if (const Json *components = content::Member(node, "components")) {
        auto step = _context.At("components");
        ReadComponents(*object, *components);
    }
    if (const Json *children = content::Member(node, "children")) {
        auto step = _context.At("children");
        ReadChildren(*object, *children);
    }
    if (const Json *overrides = content::Member(node, "overrides"); overrides && node.contains("template")) {
        auto step = _context.At("overrides");
        ApplyOverrides(*object, *overrides);
    }
    return object;
}

std::unique_ptr<SceneObject> ObjectTreeReader::MakeInstance(const Json &node) {
    auto step = _context.At("template");
    const Json &pathJson = node["template"];
    std::string path;
    if (!content::GetString(pathJson, path) || path.empty()) {
        _context.Error("expected a template path, got " + content::Describe(pathJson));
        return nullptr;
    }
    auto *source = dynamic_cast<Template *>(_resources.LoadAsset(path));
    if (source == nullptr) {
        _context.Error("no template at \"" + path + "\"");
        return nullptr;
    }
    return ObjectCloner(_resources.Registry()).Clone(source->Root());
}

void ObjectTreeReader::ReadProperties(SceneObject &object, const Json &node) {
    if (const Json *name = content::Member(node, "name")) {
        auto step = _context.At("name");
        std::string text;
        if (content::GetString(*name, text))
            object.SetName(std::move(text));
        else
            _context.Error("expected a text, got " + content::Describe(*name));
    }
    if (const Json *tag = content::Member(node, "tag")) {
        auto step = _context.At("tag");
        std::string text;
        if (content::GetString(*tag, text))
            object.SetTag(std::move(text));
        else
            _context.Error("expected a text, got " + content::Describe(*tag));
    }
    if (const Json *layer = content::Member(node, "layer")) {
        auto step = _context.At("layer");
        std::string text;
        int number = content::GetString(*layer, text) ? Layers::NameToLayer(text) : -1;
        if (number >= 0)
            object.SetLayer(number);
        else
            _context.Error("expected a layer name, got " + content::Describe(*layer));
    }
    if (const Json *active = content::Member(node, "active")) {
        auto step = _context.At("active");
        if (active->is_boolean())
            object.SetActive(active->get<bool>());
        else
            _context.Error("expected true or false, got " + content::Describe(*active));
    }
    if (const Json *transform = content::Member(node, "transform")) {
        auto step = _context.At("transform");
        ReadTransform(object, *transform);
    }
}

void ObjectTreeReader::ReadTransform(SceneObject &object, const Json &json) {
    if (!json.is_object()) {
        _context.Error("expected {\"position\", \"rotation\", \"scale\"}, got " + content::Describe(json));
        return;
    }
    Transform &transform = object.GetTransform();
    for (auto it = json.begin(); it != json.end(); ++it) {
        auto step = _context.At(it.key());
        if (it.key() == "position") {
            glm::vec3 value = transform.LocalPosition();
            FieldCodec<glm::vec3>::Read(value, *it, _context);
            transform.SetLocalPosition(value);
        } else if (it.key() == "rotation") {
            glm::quat value = transform.LocalRotation();
            FieldCodec<glm::quat>::Read(value, *it, _context);
            transform.SetLocalRotation(value);
        } else if (it.key() == "scale") {
            glm::vec3 value = transform.LocalScale();
            if (it->is_number())
                value = glm::vec3(it->get<float>());
            else
                FieldCodec<glm::vec3>::Read(value, *it, _context);
            transform.SetLocalScale(value);
        } else {
            _context.Error("unknown key \"" + it.key() + "\"");
        }
    }
}

void ObjectTreeReader::ReadComponents(SceneObject &object, const Json &list) {
    if (!list.is_array()) {
        _context.Error("expected a list of components, got " + content::Describe(list));
        return;
    }
    const TypeRegistry &registry = _resources.Registry();
    for (size_t i = 0; i < list.size(); ++i) {
        auto step = _context.At(i);
        const Json &node = list[i];
        std::string typeName;
        const Json *type = content::Member(node, "type");
        if (type == nullptr || !content::GetString(*type, typeName)) {
            _context.Error("expected a component {\"type\", \"fields\"}, got " + content::Describe(node));
            continue;
        }
        std::unique_ptr<Component> made = registry.CreateComponent(typeName);
        if (!made) {
            auto typeStep = _context.At("type");
            _context.Error("unknown component type \"" + typeName + "\"; skipped");
            continue;
        }
        Component &component = object.AddComponent(std::move(made));
        CheckRequiredFields(typeName, node);
        for (auto it = node.begin(); it != node.end(); ++it) {
            auto keyStep = _context.At(it.key());
            if (it.key() == "type")
                continue;
            if (it.key() == "enabled") {
                if (it->is_boolean())
                    component.SetEnabled(it->get<bool>());
                else
                    _context.Error("expected true or false, got " + content::Describe(*it));
            } else if (it.key() == "fields") {
                ReadComponentFields(component, *it);
            } else {
                _context.Error("unknown key \"" + it.key() + "\"");
            }
        }
    }
}

void ObjectTreeReader::CheckRequiredFields(const std::string &typeName, const Json &node) {
    const TypeInfo *info = _resources.Registry().Find(typeName);
    if (info == nullptr)
        return;
    const Json *fields = content::Member(node, "fields");
    for (const FieldInfo &field : info->fields) {
        const Json *value = fields != nullptr ? content::Member(*fields, field.name) : nullptr;
        if (field.isPositive && value != nullptr && value->is_number() && !(value->get<double>() > 0.0))
            _context.Error(typeName + " needs a value above 0 for \"" + field.name + "\", got " +
                           content::Describe(*value));
        if (!field.isRequired)
            continue;
        std::string text;
        const bool isEmptyText = value != nullptr && content::GetString(*value, text) && text.empty();
        const bool isEmptyList = value != nullptr && content::IsArray(*value) && content::Size(*value) == 0;
        if (value == nullptr || content::IsNull(*value) || isEmptyText || isEmptyList)
            _context.Error(typeName + " needs a value for \"" + field.name + "\"");
    }
}

void ObjectTreeReader::ReadComponentFields(Component &component, const Json &fields) {
    const TypeRegistry &registry = _resources.Registry();
    const TypeInfo *info = registry.Find(typeid(component));
    if (info == nullptr)
        return;
    registry.ReadFields(*info, info->fromComponent(&component), fields, _context);
}

void ObjectTreeReader::ReadChildren(SceneObject &object, const Json &list) {
    if (!list.is_array()) {
        _context.Error("expected a list of objects, got " + content::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        auto step = _context.At(i);
        std::unique_ptr<SceneObject> child = ReadObject(list[i], "GameObject");
        if (!child)
            continue;
        object.AdoptChild(std::move(child));
    }
}

void ObjectTreeReader::ApplyOverrides(SceneObject &root, const Json &overrides) {
    if (!overrides.is_object()) {
        _context.Error("expected {child path: {component type: fields}}, got " + content::Describe(overrides));
        return;
    }
    const TypeRegistry &registry = _resources.Registry();
    for (auto at = overrides.begin(); at != overrides.end(); ++at) {
        auto pathStep = _context.At(at.key());
        SceneObject *target = at.key().empty() ? &root : root.FindChild(at.key());
        if (target == nullptr) {
            _context.Error("the template has no object at \"" + at.key() + "\"");
            continue;
        }
        if (!at->is_object()) {
            _context.Error("expected {component type: fields}, got " + content::Describe(*at));
            continue;
        }
        for (auto it = at->begin(); it != at->end(); ++it) {
            auto typeStep = _context.At(it.key());
            const TypeInfo *info = registry.Find(it.key());
            Component *component = nullptr;
            if (info != nullptr && info->kind == TypeKind::Component) {
                for (size_t i = 0; i < target->ComponentCount() && component == nullptr; ++i) {
                    if (std::type_index(typeid(target->ComponentAt(i))) == info->type)
                        component = &target->ComponentAt(i);
                }
            }
            if (component == nullptr) {
                _context.Error("\"" + target->Name() + "\" has no component \"" + it.key() + "\"");
                continue;
            }
            ReadComponentFields(*component, *it);
        }
    }
}

void ObjectTreeReader::ResolveObjectRefs(const std::vector<SceneObject *> &roots) {
    for (const PendingObjectRef &ref : _context.ObjectRefs()) {
        size_t slash = ref.path.find('/');
        std::string_view rootName = std::string_view(ref.path).substr(0, slash);
        SceneObject *found = nullptr;
        for (SceneObject *root : roots) {
            if (root->Name() != rootName)
                continue;
            found = slash == std::string::npos ? root : root->FindChild(std::string_view(ref.path).substr(slash + 1));
            if (found != nullptr)
                break;
        }
        if (found == nullptr) {
            _context.Report().Add(_context.File(), ref.pointer, "no object at \"" + ref.path + "\"");
        } else if (!ref.bind(*found)) {
            _context.Report().Add(_context.File(), ref.pointer, "\"" + ref.path + "\" lacks the referenced component");
        }
    }
    _context.ObjectRefs().clear();
}

} // namespace engine
