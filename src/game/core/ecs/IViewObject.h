#pragma once
// What an entity view needs of its own scene object. The scene runtime's
// adapter implements it over a weak handle to the object; tests use a fake.

#include <optional>
#include <string>
#include <vector>

namespace game {

class ObjectComponent;

class IViewObject {
public:
    virtual ~IViewObject() = default;

    virtual const std::string &Name() const = 0;
    // False once the object is destroyed (or its destruction has run).
    virtual bool Exists() const = 0;
    // Asks the scene to destroy the object.
    virtual void Destroy() = 0;
    // The object's entity components in the order the object lists them.
    virtual std::vector<ObjectComponent *> ObjectComponents() const = 0;
    // The Guid of the object's MapGuid, or nothing when it has none.
    virtual std::optional<std::string> MapGuid() const = 0;
};

} // namespace game
