#pragma once
// Localises the text elements of a scene object that is not a view: once
// when injected, and again on every language change while the object lives.

#include "game/core/scenes/SceneObjectInjected.h"
#include "game/ui_framework/LocalizationItem.h"

#include <vector>

namespace engine {
class TypeRegistry;
}

namespace game {

class ILocalizationProvider;

class LocalizationHelper : public SceneObjectInjected {
public:
    // The content fields, and the injector the level's scene injection uses.
    static void RegisterType(engine::TypeRegistry &registry);

    std::vector<LocalizationItem> localizationFields;

    // The injection method: keeps the provider, follows its language changes
    // for the object's lifetime and writes the texts once.
    void Construct(ILocalizationProvider &localizationProvider);
    // Writes every item with a key and a text element.
    void ChangeLanguage();

private:
    ILocalizationProvider *_localizationProvider = nullptr;
};

} // namespace game
