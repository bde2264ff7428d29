/*
 * Passes one registry through the RegisterType of the button panel, the no-ads button and the
 * settings and language views, so a single call makes them all known to the engine.
 */
#include "game/screens/settings/SettingsTypes.h"

#include "game/screens/settings/UiSettingsNoAds.h"
#include "game/screens/settings/UiSettingsOpenView.h"
#include "game/screens/settings/UiSettingsView.h"

namespace game {

void RegisterSettingsViewTypes(engine::TypeRegistry &registry) {
    UiSettingsNoAds::RegisterType(registry);
    UiSettingsOpenView::RegisterType(registry);
    UiSettingsItemView::RegisterType(registry);
    UiSettingsItemLang::RegisterType(registry);
    CollectionUiSettingsItemLang::RegisterType(registry);
    UiLangSelectView::RegisterType(registry);
    UiSettingsView::RegisterType(registry);
}

} // namespace game
