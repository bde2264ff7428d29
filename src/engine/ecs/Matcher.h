#pragma once
// Which entities a group holds: all of some components, any of others, none
// of a third set. Matchers are values; equal ones share one group.

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Entity;

// Which changes of a group a collector gathers.
enum class GroupEvent { Added, Removed, AddedOrRemoved };

struct TriggerOnEvent;

class Matcher {
public:
    Matcher() = default;

    static Matcher AllOf(std::initializer_list<int> indices);
    static Matcher AllOf(std::initializer_list<Matcher> matchers);
    static Matcher AnyOf(std::initializer_list<int> indices);
    static Matcher AnyOf(std::initializer_list<Matcher> matchers);

    // Adds to this matcher's parts and returns it (chains as AllOf(..).NoneOf(..)).
    Matcher &AnyOfAlso(std::initializer_list<int> indices);
    Matcher &NoneOf(std::initializer_list<int> indices);
    Matcher &NoneOf(std::initializer_list<Matcher> matchers);

    bool Matches(const Entity &entity) const;

    const std::vector<int> &AllOfIndices() const { return _allOf; }
    const std::vector<int> &AnyOfIndices() const { return _anyOf; }
    const std::vector<int> &NoneOfIndices() const { return _noneOf; }
    // Every index named by any part, sorted: the components whose changes concern it.
    const std::vector<int> &Indices() const { return _indices; }

    // Names used only to print the matcher; the caller keeps them alive.
    void SetComponentNames(const std::vector<std::string> *names) { _componentNames = names; }
    // "AllOf(A, B).NoneOf(C)"
    std::string ToString() const;

    // Trigger forms for collectors.
    TriggerOnEvent Added() const;
    TriggerOnEvent Removed() const;
    TriggerOnEvent AddedOrRemoved() const;

    friend bool operator==(const Matcher &a, const Matcher &b) {
        return a._allOf == b._allOf && a._anyOf == b._anyOf && a._noneOf == b._noneOf;
    }

private:
    static void Merge(std::vector<int> &into, std::initializer_list<int> indices);
    static void Merge(std::vector<int> &into, std::initializer_list<Matcher> matchers);
    void Refresh();
    void TakeNames(std::initializer_list<Matcher> matchers);

    std::vector<int> _allOf;
    std::vector<int> _anyOf;
    std::vector<int> _noneOf;
    std::vector<int> _indices;
    const std::vector<std::string> *_componentNames = nullptr;
};

// A matcher with the group event a collector listens for.
struct TriggerOnEvent {
    Matcher matcher;
    GroupEvent event;
};

inline TriggerOnEvent Matcher::Added() const {
    return {*this, GroupEvent::Added};
}
inline TriggerOnEvent Matcher::Removed() const {
    return {*this, GroupEvent::Removed};
}
inline TriggerOnEvent Matcher::AddedOrRemoved() const {
    return {*this, GroupEvent::AddedOrRemoved};
}

} // namespace engine
