/*
 * Fills a VexoltGameConfig from JSON through one table that pairs each key with a pointer to its
 * member. ReadVexoltGameConfig walks the table, not the document, passes each value it finds to
 * Assign and collects the complaints as text for the caller. FieldNames lists the same table, so
 * one new row serves both reading and listing.
 */
#include "sdk/vexolt/VexoltGameConfig.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <variant>

namespace sdk {
namespace {

using C = VexoltGameConfig;
using Member = std::variant<int32_t C::*, float C::*, std::string C::*>;

// The variant's alternative decides which JSON type the field accepts, so a new kind of member
// needs a branch in Assign as well.
struct Field {
    const char *name;
    Member member;
};

const std::vector<Field> &Fields() {
    static const std::vector<Field> fields = {
        {"some_param", &C::some_param},
        {"other_param", &C::other_param},
        {"string_param", &C::string_param},
        {"camera_preset", &C::camera_preset},
        {"rateus_enabled", &C::rateus_enabled},
        {"ballista_promo_button_enable", &C::ballista_promo_button_enable},
        {"currency_offers_enabled", &C::currency_offers_enabled},
        {"ui_outline_enabled", &C::ui_outline_enabled},
        {"gameMapEnable", &C::gameMapEnable},
        {"ui_hint_arrow_enable", &C::ui_hint_arrow_enable},
        {"missions_enabled", &C::missions_enabled},
        {"buildings_data", &C::buildings_data},
        {"buildings_upgrade_data", &C::buildings_upgrade_data},
        {"missions_data", &C::missions_data},
        {"markets_data", &C::markets_data},
        {"rw_chest_data", &C::rw_chest_data},
        {"rw_ui_offer_data", &C::rw_ui_offer_data},
        {"ads_data", &C::ads_data},
        {"ballista_data", &C::ballista_data},
        {"game_data", &C::game_data},
        {"iap_data", &C::iap_data},
        {"offers_data", &C::offers_data},
        {"levels_data", &C::levels_data},
        {"islands_data", &C::islands_data},
        {"map_data", &C::map_data},
        {"characters_data", &C::characters_data},
        {"keeps_data", &C::keeps_data},
        {"houses_data", &C::houses_data},
        {"converters_data", &C::converters_data},
    };
    return fields;
}

// Stores the value when it has the field's type; otherwise says what was expected.
const char *Assign(C &config, const Member &member, const nlohmann::json &value) {
    // Returns null on success and otherwise a string literal, which the caller can use without
    // owning it.
    if (auto *asInt = std::get_if<int32_t C::*>(&member)) {
        if (value.is_number_integer()) {
            int64_t number = value.get<int64_t>();
            // Compared at 64 bits before narrowing: 2147483647 is stored, while 2147483648 falls
            // through to the error. A value written as 3.0 is a JSON float and is refused too.
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                config.*(*asInt) = static_cast<int32_t>(number);
                return nullptr;
            }
        }
        return "expected a 32-bit integer";
    }
    if (auto *asFloat = std::get_if<float C::*>(&member)) {
        // Whole numbers are accepted here, so 5 is stored as 5.0.
        if (!value.is_number())
            return "expected a number";
        config.*(*asFloat) = value.get<float>();
        return nullptr;
    }
    if (!value.is_string())
        return "expected a text";
    config.*std::get<std::string C::*>(member) = value.get<std::string>();
    return nullptr;
}

} // namespace

const std::vector<std::string> &VexoltGameConfig::FieldNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Field &field : Fields())
            list.emplace_back(field.name);
        return list;
    }();
    return names;
}

bool ReadVexoltGameConfig(std::string_view text, std::string_view file, VexoltGameConfig &config,
                          std::vector<std::string> &errors) {
    // Parsing without exceptions gives a discarded value for malformed text. Only this failure
    // returns false, and config is then untouched.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(std::string(file) + ": expected a JSON object of remote values");
        return false;
    }
    for (const Field &field : Fields()) {
        auto found = root.find(field.name);
        // An absent key is no error: the field keeps what the caller put in config. Keys in the
        // file that have no table row are never looked at.
        if (found == root.end())
            continue;
        // One bad value costs only its own field, and the result is still true, so callers must
        // look at errors to learn of it. A null counts as present and is reported as got null.
        if (const char *problem = Assign(config, field.member, *found)) {
            errors.push_back(std::string(file) + " " + field.name + ": " + problem + ", got " +
                             std::string(found->type_name()) + "; the field keeps its value");
        }
    }
    return true;
}

} // namespace sdk
