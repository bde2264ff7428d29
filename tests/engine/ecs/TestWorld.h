/*
 * Each helper obtains a record from CreateComponent, fills it, and only then hands it to the
 * entity, so the record is complete when it is attached. Both calls in a helper must name the same
 * index, the one that belongs to the record's type.
 */
#pragma once
// A small context of four component kinds for the framework's tests.

#include "engine/ecs/Context.h"

namespace ecs_test {

// The values are positions in the name and type lists given to the TestContext constructor, so the
// order must agree in all three. kTotal is the number of components, not a component.
enum Index { kPosition = 0, kHealth = 1, kTag = 2, kFrozen = 3, kTotal = 4 };

struct Position : engine::IComponent {
    float x = 0, y = 0;
};
struct Health : engine::IComponent {
    int value = 0;
};
struct Tag : engine::IComponent {};
struct Frozen : engine::IComponent {};

class TestEntity : public engine::Entity {
public:
    Position &AddPosition(float x, float y) {
        auto *c = CreateComponent<Position>(kPosition);
        c->x = x;
        c->y = y;
        AddComponent(kPosition, c);
        return *c;
    }
    void AddHealth(int value) {
        auto *c = CreateComponent<Health>(kHealth);
        c->value = value;
        AddComponent(kHealth, c);
    }
    void ReplaceHealth(int value) {
        auto *c = CreateComponent<Health>(kHealth);
        c->value = value;
        ReplaceComponent(kHealth, c);
    }
    void AddTag() { AddComponent(kTag, CreateComponent<Tag>(kTag)); }
    void AddFrozen() { AddComponent(kFrozen, CreateComponent<Frozen>(kFrozen)); }
};

class TestContext : public engine::Context<TestEntity> {
public:
    TestContext()
        : engine::Context<TestEntity>(
              kTotal, 0,
              engine::ContextInfo{"Test",
                                  {"Position", "Health", "Tag", "Frozen"},
                                  {typeid(Position), typeid(Health), typeid(Tag), typeid(Frozen)}}) {}
};

} // namespace ecs_test
