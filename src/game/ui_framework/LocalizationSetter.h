#pragma once
// The registry of views whose texts are written from their keys: a scene
// list, emptied whenever a scene unloads, and an application list for views
// that live for the whole run. On every language change it first moves the
// language's override font to the front of the default font's fallbacks
// (after restoring their original order), then rewrites the scene list and
// then the application list. Both lists hold weak references: a view
// destroyed meanwhile is skipped and dropped.
//
// The provider is shared by every setter: the newest setter's provider
// serves all of them until that setter goes.
//
//     scope.Bind<LocalizationSetter>().As<ILocalizationSetter>().AsSelf().Lazy().WithOrder(-100)
//         .WithDeps<GameConfig, engine::Optional<engine::FontAsset>, ILocalizationProvider,
//                   engine::SceneManager>();

#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/SceneEvent.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

namespace engine {
class FontAsset;
class SceneManager;
} // namespace engine

namespace game {

class GameConfig;
class ILocalizationProvider;
class UiView;

class LocalizationSetter final : public ILocalizationSetter, public engine::IInitializable, public engine::IDisposable {
public:
    // `fontAsset` may be none: then no font is reordered.
    LocalizationSetter(GameConfig &gameConfig, engine::FontAsset *fontAsset,
                       ILocalizationProvider &localizationProvider, engine::SceneManager &scenes);
    ~LocalizationSetter() override;

    void Initialize() override;
    void Dispose() override;

    // A view without localisation items, or already listed, is ignored;
    // otherwise it is listed and its texts are written at once.
    void InitLocalizableProject(UiView *view) override;
    void InitLocalizable(UiView *view) override;
    void Remove(UiView *view) override;
    void Clear() override;

    // Font override, then the texts of the scene list, then of the application list.
    void ChangeLocalization(const std::string &language);
    // Writes every item with a key and a text element from the provider.
    static void ApplyLocalization(UiView &view);

    // The shared provider; tests reset it between cases.
    static ILocalizationProvider *Provider() { return _localizationProvider; }
    static void ResetProvider() { _localizationProvider = nullptr; }

private:
    void Register(std::vector<engine::ObjectRef<UiView>> &list, UiView *view);
    void TryOverrideFont(const std::string &language);
    static void ApplyAll(std::vector<engine::ObjectRef<UiView>> &list);

    static ILocalizationProvider *_localizationProvider;

    std::vector<engine::ObjectRef<UiView>> _localizedObjects;
    std::vector<engine::ObjectRef<UiView>> _localizedProjectObjects;
    GameConfig &_gameConfig;
    // The one this setter shared and the one shared before it: setters live
    // in nested scopes, so when this one goes the earlier provider is back.
    ILocalizationProvider *_ownProvider;
    ILocalizationProvider *_previousProvider;
    engine::FontAsset *_fontAsset;
    engine::SceneManager &_scenes;
    std::vector<engine::FontAsset *> _defaultFontAssets; // the fallbacks as they stood at start
    engine::SceneEvent<>::Id _sceneUnloaded = 0;
    engine::CompositeDisposable _disposables;
};

} // namespace game
