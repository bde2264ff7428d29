#pragma once
// A named group of systems; the name is a label and changes nothing.

#include "engine/ecs/Systems.h"

#include <string>

namespace game {

class Feature : public engine::Systems {
public:
    Feature() = default;
    explicit Feature(std::string name) : _name(std::move(name)) {}
    const std::string &Name() const { return _name; }

private:
    std::string _name;
};

} // namespace game
