/*
 * Keeps texts on screen in step with the current language. Views are registered in one of two
 * lists, and both a registration and a language change end in ApplyLocalization, which reads each
 * key from one static provider pointer. Initialize starts the following of scene unloads and
 * language changes and records the fallback font order that later overrides start from. Dispose
 * ends both subscriptions but keeps the lists and the shared pointer; the destructor disposes
 * first and then hands the pointer back.
 */
#include "game/ui_framework/LocalizationSetter.h"

#include "game/config/tables/GameConfig.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/UiView.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "LocalizationSetter";

bool Holds(const std::vector<engine::ObjectRef<UiView>> &list, const UiView *view) {
    return std::any_of(list.begin(), list.end(),
                       [view](const engine::ObjectRef<UiView> &held) { return held.Get() == view; });
}

} // namespace

ILocalizationProvider *LocalizationSetter::_localizationProvider = nullptr;

// The initialiser list saves the shared pointer before the body overwrites it. With an outer
// setter on provider P and an inner one on Q, the inner one remembers P and shares Q.
LocalizationSetter::LocalizationSetter(GameConfig &gameConfig, engine::FontAsset *fontAsset,
                                       ILocalizationProvider &localizationProvider, engine::SceneManager &scenes)
    : _gameConfig(gameConfig), _ownProvider(&localizationProvider), _previousProvider(_localizationProvider),
      _fontAsset(fontAsset), _scenes(scenes) {
    _localizationProvider = &localizationProvider;
}

LocalizationSetter::~LocalizationSetter() {
    Dispose();
    // Restores only while this setter's provider is still the shared one; after ResetProvider, or
    // once a newer setter has shared another provider, the pointer is left alone.
    if (_localizationProvider == _ownProvider)
        _localizationProvider = _previousProvider;
}

void LocalizationSetter::Initialize() {
    _sceneUnloaded = _scenes.SceneUnloaded().Subscribe([this](engine::Scene &) { Clear(); });
    if (_fontAsset != nullptr) {
        // Saved before this setter subscribes to language changes, so its own overrides cannot
        // have reordered the list yet.
        for (engine::FontAsset *font : _fontAsset->Fallbacks()) {
            if (font != nullptr)
                _defaultFontAssets.push_back(font);
        }
    } else {
        engine::Log::Error(kOwner, "no default font asset: language fonts are not applied");
    }
    if (_localizationProvider != nullptr) {
        _disposables.Add(_localizationProvider->OnChangeLanguage().Subscribe(
            [this](const std::string &language) { ChangeLocalization(language); }));
    }
}

void LocalizationSetter::Dispose() {
    _disposables.Dispose();
    // Zero means no subscription, so a second call, such as the destructor's after an explicit
    // Dispose, does not unsubscribe again.
    if (_sceneUnloaded != 0) {
        _scenes.SceneUnloaded().Unsubscribe(_sceneUnloaded);
        _sceneUnloaded = 0;
    }
}

void LocalizationSetter::InitLocalizableProject(UiView *view) {
    Register(_localizedProjectObjects, view);
}

void LocalizationSetter::InitLocalizable(UiView *view) {
    Register(_localizedObjects, view);
}

void LocalizationSetter::Register(std::vector<engine::ObjectRef<UiView>> &list, UiView *view) {
    if (view == nullptr || view->LocalizationFields().empty() || Holds(list, view))
        return;
    list.emplace_back(view);
    ApplyLocalization(*view);
}

void LocalizationSetter::Remove(UiView *view) {
    auto matches = [view](const engine::ObjectRef<UiView> &held) { return held.Get() == view; };
    std::erase_if(_localizedObjects, matches);
    std::erase_if(_localizedProjectObjects, matches);
}

void LocalizationSetter::Clear() {
    _localizedObjects.clear();
}

void LocalizationSetter::ChangeLocalization(const std::string &language) {
    TryOverrideFont(language);
    ApplyAll(_localizedObjects);
    ApplyAll(_localizedProjectObjects);
}

void LocalizationSetter::TryOverrideFont(const std::string &language) {
    if (_fontAsset == nullptr)
        return;
    std::vector<engine::FontAsset *> fallbacks = _fontAsset->Fallbacks();
    // Each saved font moves to its old position, so nothing is listed twice.
    for (size_t i = 0; i < _defaultFontAssets.size(); ++i) {
        // With A, B, C saved and the list left as C, A, B by an earlier override, the first step
        // gives A, C, B, the second A, B, C, and the third keeps that. Fonts added since the start
        // end up behind the saved ones. The min keeps the insert in range when a font was saved
        // twice, because the erase removes every copy of it and shortens the list.
        engine::FontAsset *saved = _defaultFontAssets[i];
        std::erase(fallbacks, saved);
        fallbacks.insert(fallbacks.begin() + static_cast<std::ptrdiff_t>(std::min(i, fallbacks.size())), saved);
    }
    std::string fontAssetName;
    const bool hasOverrideFontAsset = _gameConfig.HasOverrideFontAsset(language, fontAssetName);
    engine::Log::InfoF(kOwner, "TryOverrideFont language = {0}; hasOverrideFontAsset = {1}; fontAssetName = {2}",
                       language, hasOverrideFontAsset, fontAssetName);
    if (hasOverrideFontAsset) {
        auto found = std::find_if(fallbacks.begin(), fallbacks.end(), [&](const engine::FontAsset *font) {
            return font != nullptr && font->Name() == fontAssetName;
        });
        // Only a font already among the fallbacks can move to the front; a name not found there
        // leaves the restored order.
        if (found != fallbacks.end()) {
            engine::FontAsset *font = *found;
            fallbacks.erase(found);
            fallbacks.insert(fallbacks.begin(), font);
            engine::Log::Info(kOwner, "TryOverrideFont apply fontAssetName = " + fontAssetName);
        }
    }
    // Also reached without an override, which is how the previous language's font loses its front
    // place.
    _fontAsset->SetFallbacks(std::move(fallbacks));
}

void LocalizationSetter::ApplyAll(std::vector<engine::ObjectRef<UiView>> &list) {
    // Views destroyed since they were listed go; the copy lets a text write register or remove views.
    std::erase_if(list, [](const engine::ObjectRef<UiView> &held) { return held.IsNone(); });
    const std::vector<engine::ObjectRef<UiView>> views = list;
    for (const engine::ObjectRef<UiView> &held : views) {
        if (UiView *view = held.Get())
            ApplyLocalization(*view);
    }
}

void LocalizationSetter::ApplyLocalization(UiView &view) {
    if (_localizationProvider == nullptr)
        return;
    for (const LocalizationItem &item : view.LocalizationFields()) {
        engine::Text *text = item.TextField.Get();
        if (item.Key.empty() || text == nullptr)
            continue;
        // No arguments are passed, so LocalizationProviderVexolt returns the text unformatted and
        // a "{0}" in it stays as written.
        text->SetText(_localizationProvider->Get(item.Key, {}));
    }
}

} // namespace game
