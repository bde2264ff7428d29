/*
 * Reads a table of upgrade steps from content, copies it between assets and finds the step that
 * applies to a level. The codec turns text keys into whole numbers and stores them in an ordered
 * map. The lookup depends on that order, since it searches for the nearest key at or below the one
 * it wants.
 */
#include "game/buildings/upgrades/CharacterUpgradeData.h"

#include "game/config/currencies/CurrencyAmountField.h"

#include "engine/kernel/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace engine {

// The steps by level, written as an object keyed by the level's number.
template <> struct FieldCodec<std::map<int32_t, game::CharacterUpgradeParameters>> {
    using Table = std::map<int32_t, game::CharacterUpgradeParameters>;
    // Anything but an object is reported and leaves the table as it was.
    static void Read(Table &table, const Json &json, FieldContext &context) {
        if (!content::IsObject(json)) {
            context.Error("expected an object keyed by level, got " + content::Describe(json));
            return;
        }
        Table read;
        for (const std::string &key : content::Keys(json)) {
            auto step = context.At(key);
            int32_t level = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), level);
            // Both tests are needed: from_chars reads "3a" as 3 without an error but stops before
            // the end. A bad key costs only its own step, and the loop goes on.
            if (error != std::errc() || end != key.data() + key.size()) {
                context.Error("expected a whole-number level, got \"" + key + "\"");
                continue;
            }
            // Keys that spell the same number, such as "1" and "01", share one step, and the later
            // one is read over the earlier.
            FieldCodec<game::CharacterUpgradeParameters>::Read(read[level], *content::Member(json, key), context);
        }
        // Nodes keep their addresses through the move, which pending references point at.
        table = std::move(read);
    }
    static void Copy(const Table &from, Table &to, CloneContext &context) {
        to.clear();
        for (const auto &[level, step] : from)
            FieldCodec<game::CharacterUpgradeParameters>::Copy(step, to[level], context);
    }
};

} // namespace engine

namespace game {

void CharacterUpgradeData::RegisterType(engine::TypeRegistry &registry) {
    using P = CharacterUpgradeParameters;
    registry.Type<P>("CharacterUpgradeParameters")
        .Field("currencyAmount", &P::currencyAmount)
        .Field("damageModifier", &P::damageModifier);
    registry.Type<CharacterUpgradeData>("CharacterUpgradeData")
        .Field("resourceLevels", &CharacterUpgradeData::_resourceLevels);
}

const CharacterUpgradeParameters *CharacterUpgradeData::GetForLevels(int32_t level) const {
    const auto count = static_cast<int32_t>(std::min<size_t>(_resourceLevels.size(), INT32_MAX));
    // With keys 0, 1 and 2 the count is 3: level 5 becomes key 3 and ends at step 2, while level 1
    // finds step 1 itself.
    const int32_t key = std::min(level, count);
    // A table keyed 0 … n − 1 has no key n: fall back to the last step below.
    auto found = _resourceLevels.upper_bound(key);
    // True for an empty table, or when the smallest key is above the wanted one, such as level 0
    // in a table that starts at 1. There is then no earlier element to step back to.
    if (found == _resourceLevels.begin()) {
        engine::Log::Error("CharacterUpgradeData",
                           engine::Log::Format("GetForLevels error no step at or below key {0} in {1}", key, Name()));
        return nullptr;
    }
    return &std::prev(found)->second;
}

} // namespace game
