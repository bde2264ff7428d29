#include "engine/scene/ObjectCloner.h"

#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

std::unique_ptr<SceneObject> ObjectCloner::Clone(const SceneObject &original) const {
    auto copies = CloneAll({&original});
    return std::move(copies.front());
}

std::vector<std::unique_ptr<SceneObject>>
ObjectCloner::CloneAll(const std::vector<const SceneObject *> &originals) const {
    CloneContext context(_registry);
    std::vector<ComponentPair> components;
    std::vector<std::unique_ptr<SceneObject>> copies;
    for (const SceneObject *original : originals)
        copies.push_back(CopyTree(*original, context, components));
    // Fields go second, once every copy exists to be pointed at.
    for (const ComponentPair &pair : components) {
        const TypeInfo *info = _registry.Find(typeid(*pair.original));
        auto *original = const_cast<Component *>(pair.original);
        _registry.CopyFields(*info, info->fromComponent(original), info->fromComponent(pair.copy), context);
    }
    for (auto &copy : copies)
        copy->RefreshActivation();
    return copies;
}

std::unique_ptr<SceneObject> ObjectCloner::CopyTree(const SceneObject &original, CloneContext &context,
                                                    std::vector<ComponentPair> &components) const {
    auto copy = std::make_unique<SceneObject>(original.Name());
    copy->SetTag(original.Tag());
    copy->_layer = original.Layer();
    copy->_activeSelf = original.ActiveSelf();
    const Transform &from = original.GetTransform();
    Transform &to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    context.Map(&original, copy.get());
    context.Map(&from, &to);

    for (size_t i = 0; i < original.ComponentCount(); ++i) {
        const Component &component = original.ComponentAt(i);
        if (component.IsDestroyed())
            continue;
        const TypeInfo *info = _registry.Find(typeid(component));
        if (info == nullptr || !info->createComponent) {
            Log::ErrorF("ObjectCloner", "\"{0}\": a component of unregistered type {1} is left out of the copy",
                        original.Name(), typeid(component).name());
            continue;
        }
        std::unique_ptr<Component> made = info->createComponent();
        made->_owner = copy.get();
        made->_enabled = component.Enabled();
        context.Map(&component, made.get());
        components.push_back({&component, made.get()});
        copy->_components.push_back(std::move(made));
    }
    for (size_t i = 0; i < original.ChildCount(); ++i) {
        copy->AdoptChild(CopyTree(original.ChildAt(i), context, components));
    }
    return copy;
}

} // namespace engine
