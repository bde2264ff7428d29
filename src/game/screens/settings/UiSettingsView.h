#pragma once
// The settings screen: three switches (haptics, music, sound) drawn as
// pills, the language row with its list, the build and configuration
// versions, the consent and support buttons.

#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Button;
class SceneObject;
class Slider;
class Text;
} // namespace engine

namespace game {

// One switch: the button takes the press, the slider only shows the state.
class UiSettingsItemView : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> button;
    engine::ObjectRef<engine::Slider> slider;
};

// One language of the list.
class UiSettingsItemLang : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Text> textLang;
    engine::ObjectRef<engine::SceneObject> rootSelected;
    engine::ObjectRef<engine::Button> buttonSelect;
    std::string SystemLanguage; // the language name the item stands for; set in code
};

class CollectionUiSettingsItemLang : public UiCollection<UiSettingsItemLang> {
public:
    static void RegisterType(engine::TypeRegistry &registry);
};

// The language list over the settings card.
class UiLangSelectView : public UiView {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonOk;
    engine::ObjectRef<engine::Button> buttonCancel;
    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<CollectionUiSettingsItemLang> collectionUiSettingsItemLang;
};

class UiSettingsView : public UiViewCanvasGroup {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    engine::ObjectRef<engine::Button> buttonClose;
    engine::ObjectRef<engine::Button> buttonCloseBack;
    engine::ObjectRef<engine::Button> buttonSupport;
    engine::ObjectRef<UiSettingsItemView> hapticSettingItem;
    engine::ObjectRef<UiSettingsItemView> musicSettingItem;
    engine::ObjectRef<UiSettingsItemView> soundSettingItem;
    engine::ObjectRef<engine::Text> textVersion;
    engine::ObjectRef<engine::Text> textConfigVersion;
    engine::Color colorOn;  // a switch's button while on
    engine::Color colorOff; // and while off
    engine::ObjectRef<engine::Button> buttonWithdrawConsent;
    engine::ObjectRef<engine::Button> buttonSelectLanguage;
    engine::ObjectRef<engine::Text> texCurrentLanguage;
    engine::ObjectRef<UiLangSelectView> uiLangSelectView;
};

} // namespace game
