#pragma once
// The SDK's remote game configuration: one plain record whose fields are
// filled from the remote values of the same names. Until remote
// configuration has arrived it holds the defaults below.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct VexoltGameConfig {
    int32_t some_param = 12345;
    float other_param = 2.0f;
    std::string string_param;
    int32_t camera_preset = 2;
    int32_t rateus_enabled = 1;
    int32_t ballista_promo_button_enable = 1;
    int32_t currency_offers_enabled = 1;
    int32_t ui_outline_enabled = 0;
    int32_t gameMapEnable = 1;
    int32_t ui_hint_arrow_enable = 1;
    int32_t missions_enabled = 1;
    std::string buildings_data;
    std::string buildings_upgrade_data;
    std::string missions_data;
    std::string markets_data;
    std::string rw_chest_data;
    std::string rw_ui_offer_data;
    std::string ads_data;
    std::string ballista_data;
    std::string game_data;
    std::string iap_data;
    std::string offers_data;
    std::string levels_data;
    std::string islands_data;
    std::string map_data;
    std::string characters_data;
    std::string keeps_data;
    std::string houses_data;
    std::string converters_data;

    // The field names in declaration order.
    static const std::vector<std::string> &FieldNames();
};

// Overlays a JSON object of remote values onto `config`. Missing fields keep
// their value; a field of the wrong type is reported and keeps its value.
// Problems go to `errors` as "<file> <field>: <problem>"; false when the text
// is no JSON object at all, and then nothing changed.
bool ReadVexoltGameConfig(std::string_view text, std::string_view file, VexoltGameConfig &config,
                          std::vector<std::string> &errors);

} // namespace sdk
