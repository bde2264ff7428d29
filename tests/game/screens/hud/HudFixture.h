/*
 * Builds, starts and disposes HUD presenters against fakes that a test controls. The constructor
 * declares the signals before a presenter can subscribe to them; Start then creates a presenter,
 * wires it to its view and the shared fakes, and initialises it. From there a test pushes values
 * into the player service's streams or fires signals on the bus. The fixture owns the presenters
 * it starts, and its destructor disposes them while its own bus and fakes still exist.
 */
#pragma once
// The screen fixture with what the top bar, hints and overlays are made
// with: a signal bus with every signal declared, texts that are their keys,
// the scene tests' scene controller, and a player service
// whose streams a test drives.

#include "game/config/currencies/CurrencyFixture.h"
#include "game/core/scenes/SceneFixture.h"
#include "game/screens/support/ScreensFixture.h"

#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/currencies/OnXpUpdateData.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/signals/SignalBus.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace screens_test {

class NullSetter final : public game::ILocalizationSetter {
public:
    void InitLocalizableProject(game::UiView *) override {}
    void InitLocalizable(game::UiView *) override {}
    void Remove(game::UiView *) override {}
    void Clear() override {}
};

class FakePlayer final : public game::IPlayer {
public:
    engine::ReactiveProperty<int32_t> xp{0};
    engine::ReactiveProperty<int32_t> level{1};
    engine::Subject<engine::Unit> update;

    const engine::ReactiveProperty<int32_t> &Xp() const override { return xp; }
    const engine::ReactiveProperty<int32_t> &Level() const override { return level; }
    engine::Observable<engine::Unit> UpdatePlayerReactiveCommand() const override { return update.AsObservable(); }
    // Writes the experience alone: the level stays as it was and `update` does not fire, so a test
    // that needs either sets it separately.
    void SetXp(int32_t value) override { xp.SetValue(value); }
    void SetLevel(int32_t value) override { level.SetValue(value); }
};

class FakePlayerService final : public game::IPlayerService {
public:
    // Mutable because Player() is const yet hands out a reference the caller may change.
    mutable FakePlayer player;
    engine::Subject<game::OnXpUpdateData> xpUpdate;
    engine::Subject<int32_t> levelUp;
    int32_t levelSpan = 0;
    int32_t differenceXp = 0;

    game::IPlayer &Player() const override { return player; }
    engine::Observable<game::OnXpUpdateData> OnXpUpdate() const override { return xpUpdate.AsObservable(); }
    engine::Observable<int32_t> OnLevelUp() const override { return levelUp.AsObservable(); }
    // Works nothing out from experience: the level is the one last set on the player, and the
    // bound is `levelSpan`, which is 0 until a test sets it.
    int32_t GetLevelByXp(int32_t &nextLevelBound) const override {
        nextLevelBound = levelSpan;
        return player.level.Value();
    }
    int32_t GetDifferenceXp() const override { return differenceXp; }
};

class HudFixture : public ScreensFixture {
public:
    HudFixture() {
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
    }
    ~HudFixture() override {
        for (auto &presenter : _made)
            presenter->Dispose();
    }

    // A presenter made with `args`, its base fields set as the registration
    // does, and started; disposed with the fixture.
    template <class TPresenter, class... Args> TPresenter &Start(typename TPresenter::ViewType &view, Args &&...args) {
        auto made = std::make_unique<TPresenter>(std::forward<Args>(args)...);
        TPresenter &presenter = *made;
        // Ownership moves to the fixture before the presenter is started, so it is disposed even
        // if starting it throws. The reference stays valid when the vector grows, since only the
        // pointers move.
        _made.push_back(std::move(made));
        // Construct comes first so that Initialize finds the view, texts, setter and bus in place.
        presenter.Construct(view, texts, setter, bus);
        presenter.Initialize();
        return presenter;
    }

    engine::SignalBus bus;
    currency_test::FakeLocalization texts;
    NullSetter setter;
    scenes_test::FakeSceneController sceneController;
    FakePlayerService playerService;

private:
    std::vector<std::unique_ptr<game::UiPresenter<>>> _made;
};

} // namespace screens_test
