/*
 * Registers the settings screen's components with the type registry, one RegisterType per class.
 * Each registration pairs a text name with a pointer to the member it stands for, so the registry
 * can reach the field by name. The text is separate from the C++ identifier: renaming a member
 * leaves the registered name as it was, and a new member stays unknown to the registry until it is
 * added to the chain.
 */
#include "game/screens/settings/UiSettingsView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void UiSettingsItemView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiSettingsItemView>("UiSettingsItemView")
        .Field("button", &UiSettingsItemView::button)
        .Field("slider", &UiSettingsItemView::slider);
}

void UiSettingsItemLang::RegisterType(engine::TypeRegistry &registry) {
    // SystemLanguage has no entry here because code fills it for each row as the list is built.
    registry.Type<UiSettingsItemLang>("UiSettingsItemLang")
        .Base<UiView>()
        .Field("textLang", &UiSettingsItemLang::textLang)
        .Field("rootSelected", &UiSettingsItemLang::rootSelected)
        .Field("buttonSelect", &UiSettingsItemLang::buttonSelect);
}

void CollectionUiSettingsItemLang::RegisterType(engine::TypeRegistry &registry) {
    auto type = registry.Type<CollectionUiSettingsItemLang>("CollectionUiSettingsItemLang");
    // AddFields comes from the UiCollection base and works on the builder, so the builder is kept
    // in a variable first.
    AddFields(type);
}

void UiLangSelectView::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UiLangSelectView>("UiLangSelectView")
        .Base<UiView>()
        .Field("buttonOk", &UiLangSelectView::buttonOk)
        .Field("buttonCancel", &UiLangSelectView::buttonCancel)
        .Field("buttonClose", &UiLangSelectView::buttonClose)
        .Field("collectionUiSettingsItemLang", &UiLangSelectView::collectionUiSettingsItemLang);
}

void UiSettingsView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiSettingsView;
    // The base named here is UiViewCanvasGroup, whereas the language list and its rows name
    // UiView; each matches the class's C++ base.
    registry.Type<U>("UiSettingsView")
        .Base<UiViewCanvasGroup>()
        .Field("buttonClose", &U::buttonClose)
        .Field("buttonCloseBack", &U::buttonCloseBack)
        .Field("buttonSupport", &U::buttonSupport)
        .Field("hapticSettingItem", &U::hapticSettingItem)
        .Field("musicSettingItem", &U::musicSettingItem)
        .Field("soundSettingItem", &U::soundSettingItem)
        .Field("textVersion", &U::textVersion)
        .Field("textConfigVersion", &U::textConfigVersion)
        .Field("colorOn", &U::colorOn)
        .Field("colorOff", &U::colorOff)
        .Field("buttonWithdrawConsent", &U::buttonWithdrawConsent)
        .Field("buttonSelectLanguage", &U::buttonSelectLanguage)
        .Field("texCurrentLanguage", &U::texCurrentLanguage)
        .Field("uiLangSelectView", &U::uiLangSelectView);
}

} // namespace game
