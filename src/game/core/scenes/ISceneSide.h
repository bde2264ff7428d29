#pragma once
// The scene side of an object that is not itself a scene component (entity
// views, production zones, island objects): the scene component that carries
// it implements ISceneSide<T>, so scene queries find it through the object.

namespace game {

template <class T> class ISceneSide {
public:
    virtual ~ISceneSide() = default;
    virtual T *SceneSideOf() const = 0;
};

// An island object of a level; the loader switches every one off at level start.
class IOpenIslandObject {
public:
    virtual ~IOpenIslandObject() = default;
    virtual void Activate(bool isActive) = 0;
};

} // namespace game
