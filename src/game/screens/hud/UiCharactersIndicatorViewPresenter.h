/*
 * Pairs world objects with on-screen widgets: two lists of records tie characters and buildings to
 * their health bars, one reference holds the stack marker, and three vectors hold waiting amounts
 * and points. Widgets and world objects are held through references that can come back empty, so
 * code using a record has to check both sides. The widget collections belong to the view and are
 * looked up through it by Collection at each call, which lets the presenter cope with having no
 * view. Configuration, camera and controllers stay owned elsewhere.
 */
#pragma once
// Indicators that follow the world, placed on screen after every frame: the
// leader's health bar (optionally shown only while he is hurt), health bars
// over damaged enemy buildings, floating damage numbers, resource numbers
// batched and summed per currency, and the leader's stack-full marker.

#include "game/core/ecs/GameEntity.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/screens/hud/UiCharactersIndicatorView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/Entity.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace game {

class CharacterView;
class GameConfig;
class ICameraProvider;
class ICharactersController;
class ICurrencyController;
class CurrencyAmount;
struct SignalShowMultiplyDamageIndicator;
struct SignalShowResourceIndicator;
struct SignalShowSingleDamageIndicator;

class UiCharactersIndicatorViewPresenter final : public UiPresenter<UiCharactersIndicatorView>,
                                                 public IUiCharactersIndicatorViewPresenter,
                                                 public engine::ILateTickable {
public:
    UiCharactersIndicatorViewPresenter(const GameConfig &gameConfig, ICameraProvider &cameraProvider,
                                       ICharactersController &charactersController,
                                       ICurrencyController &currencyController);

    void Initialize() override;
    void Dispose() override;
    void LateTick() override;

    void ShowMaxStackIndicator(engine::Transform &target) override;
    void HideMaxStackIndicator() override;
    // The qualified call reaches the base presenter's version. A plain Hide() here would call this
    // override again and recurse without end; the same holds for Show below.
    void Hide() override { UiPresenter::Hide(); }
    void Show() override { UiPresenter::Show(); }

    // An enemy building becomes, or stops being, a battle target.
    void AddBuildingIndicator(GameEntity &entity) override;
    void RemoveBuildingIndicator(GameEntity &entity) override;
    // Removes every character bar.
    void Reset();

    // What a test reads.
    UiHealthBarIndicatorView *CharacterBar(const CharacterView &character) const;
    UiHealthBarIndicatorView *BuildingBar(const GameEntity &entity) const;
    // Null while no marker is set, and also once the marker's object is gone, so test the result
    // before use.
    UiMaxStackIndicatorView *StackIndicator() const { return _characterStackIndicator.Get(); }

private:
    struct CharacterItem {
        engine::ObjectRef<CharacterView> character;
        const CharacterView *key = nullptr; // identity even after the character is gone
        engine::ObjectRef<UiHealthBarIndicatorView> bar;
        engine::Subscription health;
    };
    struct BuildingItem {
        engine::EntityRef<GameEntity> entity;
        // Serves for comparison only: the address may dangle once the entity is destroyed, so it
        // must not be dereferenced. Go through `entity` to reach the object itself.
        const GameEntity *key = nullptr;
        engine::ObjectRef<UiHealthBarIndicatorView> bar;
    };
    // Shared ownership keeps the amount alive while its number waits. A shared_ptr also lets
    // CurrencyAmount stay a forward declaration here, which a unique_ptr would not allow wherever
    // this record is destroyed.
    struct PendingNumber {
        std::shared_ptr<CurrencyAmount> amount;
        glm::vec3 position{0.0f};
    };

    void AddCharacterIndicator(CharacterView *character);
    void RemoveCharacterIndicator(CharacterView *character);
    void OnCharacterHealthChange(UiHealthBarIndicatorView &item, const CharacterView &character, float health);
    void RemoveBar(UiHealthBarIndicatorView *bar);

    void ShowPlayerResourceIndicator(const SignalShowResourceIndicator &data);
    void ShowResourceIndicator();
    void CreateIndicator(const std::shared_ptr<CurrencyAmount> &currencyAmount, glm::vec3 position);
    void ShowSingleDamageIndicator(const SignalShowSingleDamageIndicator &data);
    void ShowMultiplyDamageIndicator(const SignalShowMultiplyDamageIndicator &data);
    void ShowDamageIndicator(float damage, glm::vec3 worldPosition);

    // Both placing methods are const because what they move is the transform passed in, not a
    // field of the presenter. Here `object` is a pointer and may be null, while `item` must exist.
    void ApplyPosition(engine::Transform *object, engine::Transform &item, float offset, float scale) const;
    void PlaceAt(engine::Transform &item, glm::vec3 worldPosition) const;
    UiResourceIndicatorView *AddNumber();
    void RemoveNumber(UiResourceIndicatorView *item);
    CharacterView *Leader() const;
    // One of the view's collections; none without the view or the collection.
    template <class T> T *Collection(engine::ObjectRef<T> UiCharactersIndicatorView::*field) const {
        // The member pointer chooses which of the view's references to read, so one null test by
        // the caller covers both a missing view and an empty reference.
        UiCharactersIndicatorView *view = View();
        return view != nullptr ? (view->*field).Get() : nullptr;
    }

    // These four are borrowed and must outlive the presenter. Being references, they also rule out
    // assigning one presenter to another.
    const GameConfig &_gameConfig;
    ICameraProvider &_cameraProvider;
    ICharactersController &_charactersController;
    ICurrencyController &_currencyController;

    // Records are stored by value, so adding or erasing one can move the others. Keep the bar or
    // the key across such a change, not a pointer or iterator into the vector.
    std::vector<CharacterItem> _characterItemViews;
    std::vector<BuildingItem> _buildingItemViews;
    engine::ObjectRef<UiMaxStackIndicatorView> _characterStackIndicator;
    engine::Tween _tweenHide;
    std::vector<PendingNumber> _accumulatedIndicatorCurrency;
    engine::Tween _indicatorDelayTween;
    std::vector<PendingNumber> _signalShowResourceIndicatorCache;
    std::vector<glm::vec3> _damageTargetPoints;
};

} // namespace game
