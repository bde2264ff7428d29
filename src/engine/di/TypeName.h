#pragma once
// Readable class names for log lines: "game::Factory<game::Foo>" reads "Factory<Foo>".

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

std::string ShortTypeName(const std::type_info &type);

template <class T> std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace engine
