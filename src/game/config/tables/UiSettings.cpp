/*
 * Ties the JSON names of the timings to their private members; the type name given here must match
 * the file's "type", or ReadSettingsJson rejects it.
 */
#include "game/config/tables/UiSettings.h"

namespace game {

const quorvel::FieldTable<UiSettings> &UiSettings::Settings() {
    static const auto table = quorvel::FieldTable<UiSettings>("UiSettings")
                                  .Float("delayHideSeconds", &UiSettings::delayHideSeconds)
                                  .Float("uiUpdateIntervalSeconds", &UiSettings::uiUpdateIntervalSeconds)
                                  .Float("hintDurationShowSeconds", &UiSettings::hintDurationShowSeconds)
                                  .Float("autoScrollTime", &UiSettings::autoScrollTime);
    return table;
}

} // namespace game
