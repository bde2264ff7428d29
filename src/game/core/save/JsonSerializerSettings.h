#pragma once
// The JSON settings shared by the application scope: the serializer's
// defaults plus one contract resolver.

#include <memory>

namespace game {

// Writes table keys of an enumeration type as the value's integer in decimal
// text instead of its name. No table of the saved game has such keys.
class JsonCustomResolver {
public:
    bool WritesEnumKeysAsIntegers() const { return true; }
};

class JsonSerializerSettings {
public:
    std::shared_ptr<const JsonCustomResolver> ContractResolver;

    bool WritesEnumKeysAsIntegers() const { return ContractResolver && ContractResolver->WritesEnumKeysAsIntegers(); }

    // The application scope's settings: defaults with the custom resolver.
    static JsonSerializerSettings WithCustomResolver() {
        return JsonSerializerSettings{std::make_shared<const JsonCustomResolver>()};
    }
};

} // namespace game
