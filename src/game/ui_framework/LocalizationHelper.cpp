/*
 * Keeps a list of text elements in the current language: injection calls Construct, which writes
 * the texts once and subscribes the same writing routine to later language changes.
 */
#include "game/ui_framework/LocalizationHelper.h"

#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizationHelper::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<LocalizationHelper>("LocalizationHelper")
        .Field("localizationFields", &LocalizationHelper::localizationFields);
    engine::Injectors::Shared().Register<LocalizationHelper>();
}

void LocalizationHelper::Construct(ILocalizationProvider &localizationProvider) {
    _localizationProvider = &localizationProvider;
    // Tied to the object's lifetime, since the callback captures this.
    _localizationProvider->OnChangeLanguage().Subscribe([this] { ChangeLanguage(); }).AddTo(Lifetime());
    ChangeLanguage();
}

void LocalizationHelper::ChangeLanguage() {
    // Covers a call made before injection.
    if (_localizationProvider == nullptr)
        return;
    for (const LocalizationItem &item : localizationFields) {
        engine::Text *text = item.TextField.Get();
        // An element with an empty key keeps the text it has.
        if (item.Key.empty() || text == nullptr)
            continue;
        text->SetText(_localizationProvider->Get(item.Key, {}));
    }
}

} // namespace game
