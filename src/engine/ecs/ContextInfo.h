#pragma once
// What a context is: its name and, per component index, the component's name
// and record type.

#include <string>
#include <typeindex>
#include <vector>

namespace engine {

struct ContextInfo {
    std::string name;
    std::vector<std::string> componentNames;
    std::vector<std::type_index> componentTypes;
};

} // namespace engine
