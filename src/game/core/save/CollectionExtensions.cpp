/*
 * Adapts the byte-based Base64 codec to strings and searches lists of texts without regard to
 * case. Both text searches share one implementation, so they cannot differ.
 */
#include "game/core/save/CollectionExtensions.h"

#include "game/core/save/Base64.h"

#include "engine/kernel/InvariantText.h"

#include <cstdint>
#include <span>

namespace game::CollectionExtensions {

std::string Base64Encode(std::string_view text) {
    return Base64::Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

std::optional<std::string> Base64Decode(std::string_view base64) {
    auto bytes = Base64::Decode(base64);
    if (!bytes)
        return std::nullopt;
    // Built from a range, not a C string, so zero bytes in the decoded data are kept.
    return std::string(bytes->begin(), bytes->end());
}

bool Contains(const std::vector<std::string> &texts, std::string_view text) {
    return std::any_of(texts.begin(), texts.end(),
                       [text](const std::string &own) { return engine::EqualsIgnoreCaseInvariant(own, text); });
}

bool ContainsIgnoreCase(const std::vector<std::string> &texts, std::string_view text) {
    return Contains(texts, text);
}

} // namespace game::CollectionExtensions
