/*
 * Builds the castle map from the map table and plays the sequence that follows a won castle. Open
 * wraps the level index, builds the rows near it once, then restyles the built castles on each
 * call. ShowMapExpandBorder works on those same castles: stars, done animation, scroll, unlock,
 * then the caller's callback. Both paths meet in _castles, whose key is the castle number, also
 * used as the level index for saved stars and islands data. Open has to come first, since the
 * expansion looks castles up and builds none.
 */
#include "game/screens/map/UiMap2DViewPresenter.h"

#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/config/tables/MapData.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/screens/common/UiStarsView.h"
#include "game/screens/map/UiMapViews.h"
#include "game/ui_framework/ExtensionsUi.h"
#include "game/ui_framework/ILocalizationSetter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

#include <string>

namespace game {
namespace {

// An unset reference is skipped, so a castle visual may leave out a root it has no art for.
void Switch(const engine::ObjectRef<engine::SceneObject> &object, bool value) {
    if (engine::SceneObject *target = object.Get())
        target->SetActive(value);
}

// An empty reference gives null, which the callers hand to the pool as the parent.
engine::Transform *TransformOf(const engine::ObjectRef<engine::SceneObject> &object) {
    engine::SceneObject *target = object.Get();
    return target != nullptr ? &target->GetTransform() : nullptr;
}

// Null when the castle has no rectangle; callers test for it before they scroll.
engine::RectTransform *RectOf(UiMapCastleView &castle) {
    return castle.GameObject().GetComponent<engine::RectTransform>();
}

// Compares the exact name of each template's root and skips null entries. The answer only decides
// whether a warning is logged; the pool call that follows is made either way, with the default
// template as its fallback.
bool HasTemplateNamed(const std::vector<const engine::Template *> &templates, const std::string &name) {
    for (const engine::Template *original : templates) {
        if (original != nullptr && original->Root().Name() == name)
            return true;
    }
    return false;
}

// A content rectangle as tall as its stacked children, so the scroll view
// can reach every row.
void FitHeightToChildren(engine::VerticalLayout &layout) {
    auto *self = layout.GameObject().GetComponent<engine::RectTransform>();
    if (self == nullptr)
        return;
    engine::Transform &transform = layout.GameObject().GetTransform();
    // With padding 10 and 10, three active rows of 300 and spacing 20, the height is 20 + 900 + 40
    // = 960.
    float height = static_cast<float>(layout.padding.top + layout.padding.bottom);
    int counted = 0;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        engine::SceneObject &child = transform.GetChild(i).GameObject();
        auto *rect = child.GetComponent<engine::RectTransform>();
        // A skipped child adds neither its height nor a gap.
        if (rect == nullptr || !child.ActiveSelf())
            continue;
        height += rect->SizeDelta().y;
        ++counted;
    }
    // There is one gap fewer than there are rows. The test keeps an empty layout from subtracting
    // a gap.
    if (counted > 1)
        height += layout.spacing * static_cast<float>(counted - 1);
    self->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
}

} // namespace

UiMap2DViewPresenter::UiMap2DViewPresenter(GameConfig &gameConfig, PoolController &poolController,
                                           IGameDataLoadController &gameDataLoad, ISceneController &sceneController,
                                           engine::Resources &resources)
    : _gameConfig(gameConfig), _poolController(poolController), _gameDataLoad(gameDataLoad),
      _sceneController(sceneController), _resources(resources) {}

// The view's object stays inactive after setup until Open shows it.
void UiMap2DViewPresenter::Initialize() {
    UiPresenter::Initialize();
    if (UiMap2DView *view = View())
        view->GameObject().SetActive(false);
}

// Of 20 castles, level 19 stays 19, level 20 becomes 0 and level 23 becomes 3. The count test also
// keeps the modulo from dividing by zero when the table is absent or holds no castles.
int UiMap2DViewPresenter::GetActiveCastleIndex(int levelIndex, int count) {
    return count > 0 && levelIndex >= count ? levelIndex % count : levelIndex;
}

// Loads the templates on the first call and sorts them by the component on their root; later calls
// return the same cached lists. The first matching component decides the list, and a template with
// none of the four is dropped.
const UiMap2DViewPresenter::Templates &UiMap2DViewPresenter::MapComponents() {
    if (!_templates) {
        Templates loaded;
        for (engine::Template *original : _resources.LoadAll<engine::Template>(PathMapComponents)) {
            const engine::SceneObject &root = original->Root();
            if (root.GetComponent<UiMapBackground>() != nullptr)
                loaded.backgrounds.push_back(original);
            else if (root.GetComponent<UiMapConnector>() != nullptr)
                loaded.connectors.push_back(original);
            else if (root.GetComponent<UiCastleBgVisual>() != nullptr)
                loaded.castleBgVisuals.push_back(original);
            else if (root.GetComponent<UiCastleVisual>() != nullptr)
                loaded.castleVisuals.push_back(original);
        }
        // The member is set after the sorting is complete, so the optional holds a value only once
        // the lists are full.
        _templates = std::move(loaded);
    }
    return *_templates;
}

// Counts castles from the background template without spawning it. It has to settle on the same
// background as BuildRow, because these counts set the first number of each following row. Empty
// anchors count too, since they also use up a number.
int UiMap2DViewPresenter::RowCastleCount(const MapScheme &row) {
    if (row.Background.empty())
        return 0;
    const UiMap2DView *view = View();
    const engine::Template *background = nullptr;
    for (const engine::Template *original : MapComponents().backgrounds) {
        if (original->Root().Name() == row.Background) {
            background = original;
            break;
        }
    }
    // An unknown name is counted by the default background, the same template BuildRow hands to
    // the pool as its fallback.
    if (background == nullptr && view != nullptr)
        background = view->defaultBackground;
    const UiMapBackground *layout =
        background != nullptr ? background->Root().GetComponent<UiMapBackground>() : nullptr;
    return layout != nullptr ? static_cast<int>(layout->uiMapCastleView.size()) : 0;
}

// Sums every row of the table, including rows BuildMap leaves out, so that level indices wrap at
// the end of the whole map and not at the end of the built part. Without a table the total is 0,
// which turns wrapping off.
int UiMap2DViewPresenter::CastleCount() {
    const MapData *table = _gameConfig.GetMapTableData();
    int total = 0;
    if (table != nullptr) {
        for (const MapScheme &row : table->TableData)
            total += RowCastleCount(row);
    }
    return total;
}

// Null means either that the number was not built or that its reference no longer resolves, so
// callers have to test the result.
UiMapCastleView *UiMap2DViewPresenter::Castle(int number) const {
    auto found = _castles.find(number);
    return found != _castles.end() ? found->second.Get() : nullptr;
}

// The order matters: the index is wrapped first because both the build and the styling work with
// wrapped numbers, and the castles must exist before they can be styled.
void UiMap2DViewPresenter::Open(int levelIndex) {
    UiMap2DView *view = View();
    if (view == nullptr)
        return;
    const int current = GetActiveCastleIndex(levelIndex, CastleCount());
    Show();
    view->GameObject().GetTransform().SetAsLastSibling();
    // The rows are chosen around the castle of the first opening. Later calls restyle those
    // castles and add no new ones.
    if (!_hasInitMap) {
        BuildMap(current);
        _hasInitMap = true;
    }
    ShowCurrentCastle(current);
    // The flag is set after ShowCurrentCastle, which reads it to decide on the arrival animations.
    // Set any earlier, it would suppress them on the very first showing.
    if (!HasShowMap()) {
        if (const auto &data = _gameDataLoad.CurrentGameData().GameDataVo)
            data->HasShowMap = true;
        _signalBus->Fire(SignalSaveGame{});
    }
}

void UiMap2DViewPresenter::Close() {
    Hide();
}

// Builds whole rows in a window around the current castle. With rows of 5 and current 25, the rows
// ending at 5 to 20 are passed over, those ending at 25 to 45 are built, and the one ending at 50
// stops the loop, which leaves castles 20 to 44.
void UiMap2DViewPresenter::BuildMap(int current) {
    const MapData *table = _gameConfig.GetMapTableData();
    if (table == nullptr)
        return;
    int start = 0;
    for (const MapScheme &row : table->TableData) {
        const int count = RowCastleCount(row);
        // A row without castles uses up no numbers and is not drawn.
        if (count == 0)
            continue;
        const int end = start + count;
        if (end > current + MaxCountCastleShow)
            break;
        // The end is exclusive, so equality keeps the row just before the current castle when that
        // castle is the first of its own row.
        if (end >= current)
            BuildRow(row, start);
        // Advances for passed-over rows as well, which keeps castle numbers equal to their place
        // in the full table.
        start = end;
    }
    // Runs after the loop because the height is measured from the rows that now exist.
    if (engine::VerticalLayout *layout = View()->verticalLayoutGroup.Get())
        FitHeightToChildren(*layout);
}

// Creates one background, its connector and its castles. The number of the row's first castle is
// given by start, and the castles that succeed are recorded in _castles.
void UiMap2DViewPresenter::BuildRow(const MapScheme &row, int start) {
    UiMap2DView &view = *View();
    const Templates &templates = MapComponents();
    if (!HasTemplateNamed(templates.backgrounds, row.Background))
        engine::Log::Warning(kLogOwner, "no map background \"" + row.Background + "\", the default stands in");
    engine::SceneObject *backgroundObject = _poolController.GetOrCreateByNameFromArray(
        row.Background, TransformOf(view.rootBackgrounds), templates.backgrounds, view.defaultBackground);
    auto *background = backgroundObject != nullptr ? backgroundObject->GetComponent<UiMapBackground>() : nullptr;
    // The row then has no castles, but BuildMap still moves on by its count, so later rows keep
    // their numbers.
    if (background == nullptr)
        return;
    // Rows arrive in rising number order and each goes to the front, so rows A, B and C end up as
    // siblings C, B, A.
    backgroundObject->GetTransform().SetAsFirstSibling();
    if (!row.Connector.empty()) {
        if (!HasTemplateNamed(templates.connectors, row.Connector))
            engine::Log::Warning(kLogOwner, "no map connector \"" + row.Connector + "\", the default stands in");
        _poolController.GetOrCreateByNameFromArray(row.Connector, TransformOf(background->rootConnector),
                                                   templates.connectors, view.defaultConnector);
    }
    // A castle's number is its anchor's place in the map, so a castle left
    // out leaves its number free instead of shifting the later castles off
    // their level indices.
    for (size_t slot = 0; slot < background->uiMapCastleView.size(); ++slot) {
        engine::SceneObject *anchor = background->uiMapCastleView[slot].Get();
        // With start 20 and an empty anchor in slot 1, slots 0 and 2 still get numbers 20 and 22.
        if (anchor == nullptr)
            continue;
        const int number = start + static_cast<int>(slot);
        // A castle that could not be built gets no entry, so Castle returns null for its number.
        if (UiMapCastleView *castle = BuildCastle(row, *anchor, static_cast<int>(slot), number))
            _castles[number] = engine::ObjectRef<UiMapCastleView>(*castle);
    }
}

// Spawns the slot, then adds its ground and its visual and connects the click. The slot, a
// position within the row, selects the ground, while the number, a position within the map,
// selects the islands data: slot 3 of a row starting at 20 is castle 23.
UiMapCastleView *UiMap2DViewPresenter::BuildCastle(const MapScheme &row, engine::SceneObject &anchor, int slot,
                                                   int number) {
    UiMap2DView &view = *View();
    const Templates &templates = MapComponents();
    engine::SceneObject *slotObject = _poolController.Spawn(view.uiMapCastleViewPrefab, &anchor.GetTransform());
    auto *castle = slotObject != nullptr ? slotObject->GetComponent<UiMapCastleView>() : nullptr;
    if (castle == nullptr) {
        engine::Log::Error(kLogOwner, "the castle slot template holds no castle view");
        // The spawned object is of no use without its view, so it is removed instead of being left
        // under the anchor.
        if (slotObject != nullptr)
            engine::Destroy(*slotObject);
        return nullptr;
    }
    const std::string &ground = MapData::GetCastleBgVisualFromIndex(slot, row);
    if (!ground.empty()) {
        if (!HasTemplateNamed(templates.castleBgVisuals, ground))
            engine::Log::Warning(kLogOwner, "no castle ground \"" + ground + "\", the default stands in");
        _poolController.GetOrCreateByNameFromArray(ground, TransformOf(castle->rootBgVisual), templates.castleBgVisuals,
                                                   view.DefaultCastleBgVisual(slot));
    }
    // The islands row of the castle's own number, which is its level index.
    const IslandsData *islands = _gameConfig.GetIslandsTableData();
    // Set here because ShowMarker later uses it to choose the marker template. Without an islands
    // table the castle counts as not hard.
    castle->IsHard = islands != nullptr && islands->GetCastleIsHard(number);
    const std::string icon = islands != nullptr ? islands->GetCastleIcon(number) : std::string();
    UiCastleVisual *visual = nullptr;
    // The default visual stands in for an icon name that is not found. An empty name skips the
    // lookup altogether, and the castle is then removed below.
    if (!icon.empty()) {
        if (!HasTemplateNamed(templates.castleVisuals, icon))
            engine::Log::Warning(kLogOwner, "no castle visual \"" + icon + "\", the default stands in");
        engine::SceneObject *visualObject = _poolController.GetOrCreateByNameFromArray(
            icon, TransformOf(castle->rootCastleVisual), templates.castleVisuals, view.defaultCastleVisual);
        visual = visualObject != nullptr ? visualObject->GetComponent<UiCastleVisual>() : nullptr;
    }
    // The visual holds the button and the locked, done and selected roots, so a castle without one
    // could show no state and take no click.
    if (visual == nullptr) {
        engine::Log::Warning(kLogOwner, "castle " + std::to_string(number) + " has no visual and is left out");
        engine::Destroy(castle->GameObject());
        return nullptr;
    }
    castle->castleVisual = engine::ObjectRef<UiCastleVisual>(*visual);
    if (engine::Button *button = visual->buttonSelect.Get()) {
        engine::ObjectRef<UiMapCastleView> ref(*castle);
        engine::ObjectRef<engine::Button> buttonRef(*button);
        // The references are tested at click time because the castle or button may be gone by
        // then. The interactable test keeps castles other than the current one from being chosen.
        Disposables.Add(button->OnClick().Subscribe([this, ref, buttonRef] {
            if (ref && buttonRef && buttonRef->IsInteractable())
                Select(*ref);
        }));
    }
    return castle;
}

// Brings every built castle into line with the current number: position first, then button,
// marker, stars and state. It can be repeated, because spawned markers and stars are kept on the
// castle and reused.
void UiMap2DViewPresenter::ShowCurrentCastle(int current) {
    UiMap2DView &view = *View();
    UiMapCastleView *currentCastle = Castle(current);
    // Rebuilt before the scroll so that the castle's position is taken from the laid-out rows.
    if (engine::VerticalLayout *layout = view.verticalLayoutGroup.Get())
        layout->Rebuild();
    // A missing current castle is logged and the scroll skipped, but the others are still styled.
    // The duration of 0 places the map at once, without a visible scroll.
    if (currentCastle == nullptr)
        engine::Log::Error(kLogOwner, "castle " + std::to_string(current) + " is not on the map");
    else if (engine::ScrollView *scroll = view.scrollRect.Get(); scroll != nullptr && RectOf(*currentCastle) != nullptr)
        ExtensionsUi::ScrollToCenter(*scroll, *RectOf(*currentCastle), 0.0f, {}, view.typeScroll);
    const bool hasShowMap = HasShowMap();
    for (const auto &[number, ref] : _castles) {
        UiMapCastleView *castle = ref.Get();
        UiCastleVisual *visual = castle != nullptr ? castle->castleVisual.Get() : nullptr;
        if (visual == nullptr)
            continue;
        // Only the current castle can be chosen; conquered and locked ones ignore clicks.
        if (engine::Button *button = visual->buttonSelect.Get())
            button->interactable = number == current;
        ShowMarker(*castle, number == current);
        const int stars = SavedStars(number);
        // Stars saved for the current or a later castle stay hidden, which can matter once level
        // indices have wrapped around the map.
        if (number < current && stars > 0)
            ShowStars(*castle, stars, false);
        else
            HideStars(*castle);
        // With current 7, castle 6 is done, 7 is active and 8 is locked.
        if (number > current)
            visual->SetLocked();
        else if (number < current)
            visual->SetDone();
        else
            visual->SetActive();
        // Arrival animations belong to the first showing recorded in the save. They come after the
        // state is set, so each castle arrives in its proper look.
        if (!hasShowMap) {
            visual->ShowArriveAnimation();
            if (UiMapAttackBase *marker = castle->uiMapAttackView.Get())
                marker->ShowWithAnimationArrive();
        }
    }
}

// Spawns the marker the first time a castle is current and keeps it on the castle, so a later call
// finds it and spawns no second one. Other castles have their marker hidden if they own one.
void UiMap2DViewPresenter::ShowMarker(UiMapCastleView &castle, bool isCurrent) {
    UiMapAttackBase *marker = castle.uiMapAttackView.Get();
    if (!isCurrent) {
        if (marker != nullptr)
            marker->Hide();
        return;
    }
    if (marker == nullptr) {
        UiMap2DView &view = *View();
        // The template is chosen once, at spawn time, so IsHard has to be set before the first
        // call.
        const engine::Template *original = castle.IsHard ? view.uiMapAttackHardViewPrefab : view.uiMapAttackViewPrefab;
        engine::SceneObject *object = _poolController.Spawn(original, TransformOf(castle.rootUi));
        marker = object != nullptr ? object->GetComponent<UiMapAttackBase>() : nullptr;
        if (marker != nullptr) {
            castle.uiMapAttackView = engine::ObjectRef<UiMapAttackBase>(*marker);
            if (castle.IsHard)
                _localizationSetter->InitLocalizable(marker);
        }
    }
    // The hard sign is held back in a travel level, even for a hard castle.
    if (UiCastleVisual *visual = castle.castleVisual.Get())
        Switch(visual->rootIsHard, !_sceneController.IsTravelLevel() && castle.IsHard);
}

// Creates the star view on first use and stores it on the castle. If the template yields none,
// nothing is shown and uiStarsView stays empty, which ShowMapExpandBorder tests for.
void UiMap2DViewPresenter::ShowStars(UiMapCastleView &castle, int count, bool animated) {
    UiStarsView *stars = castle.uiStarsView.Get();
    if (stars == nullptr) {
        engine::SceneObject *object = _poolController.Spawn(View()->uiStarsViewPrefab, TransformOf(castle.rootUi));
        stars = object != nullptr ? object->GetComponent<UiStarsView>() : nullptr;
        if (stars == nullptr)
            return;
        castle.uiStarsView = engine::ObjectRef<UiStarsView>(*stars);
    }
    stars->Show(true);
    stars->SetStarsCount(count, animated);
}

void UiMap2DViewPresenter::HideStars(UiMapCastleView &castle) {
    if (UiStarsView *stars = castle.uiStarsView.Get())
        stars->Hide();
}

// Turns a click into the battle signal, except in a travel level, where the map is for viewing.
void UiMap2DViewPresenter::Select(UiMapCastleView &castle) {
    if (_sceneController.IsTravelLevel())
        return;
    // Switched off before the signal so that a second click cannot raise it again.
    // ShowCurrentCastle switches it back on for the current castle at the next Open.
    if (UiCastleVisual *visual = castle.castleVisual.Get(); visual != nullptr && visual->buttonSelect)
        visual->buttonSelect->interactable = false;
    _onBattleActivateMap.OnNext(engine::Unit{});
}

// Runs as a chain of delayed steps: animated stars, done animation, then UnlockNextCastle, which
// carries the callback on to the end. When the view or the castle cannot be found at the start,
// the callback is called at once so that the caller can go on.
void UiMap2DViewPresenter::ShowMapExpandBorder(int levelIndex, std::function<void()> complete) {
    UiMap2DView *view = View();
    if (view == nullptr) {
        if (complete)
            complete();
        return;
    }
    // Keeps the player from dragging the map away while the castles animate.
    if (engine::ScrollView *scroll = view->scrollRect.Get())
        scroll->vertical = false;
    const int current = GetActiveCastleIndex(levelIndex, CastleCount());
    UiMapCastleView *castle = Castle(current);
    UiCastleVisual *visual = castle != nullptr ? castle->castleVisual.Get() : nullptr;
    if (visual == nullptr) {
        engine::Log::Error(kLogOwner, "castle " + std::to_string(current) + " is not on the map");
        if (complete)
            complete();
        return;
    }
    if (UiMapAttackBase *marker = castle->uiMapAttackView.Get())
        marker->Hide();
    Switch(visual->rootSelect, false);
    const int stars = SavedStars(current);
    ShowStars(*castle, stars, true);
    // Read after ShowStars, which creates the star view. With a spawnStarsDelay of 0.3, three
    // stars give a wait of 0.9 seconds; no stars or no star view gives 0.
    const float delay = castle->uiStarsView ? castle->uiStarsView->spawnStarsDelay * static_cast<float>(stars) : 0.0f;
    engine::ObjectRef<UiCastleVisual> visualRef(*visual);
    engine::Tween wait = engine::TweenRunner::Main().DelayedCall(delay, [this, visualRef, current, complete] {
        if (!visualRef)
            return;
        Switch(visualRef->rootDone, true);
        Switch(visualRef->rootFxDone, true);
        Switch(visualRef->rootLocked, false);
        // Passes no callback and uses the returned length instead, because the follow-up wait
        // below is set to ignore the time scale.
        const float length = visualRef->ShowDoneAnimation({});
        engine::Tween done = engine::TweenRunner::Main().DelayedCall(length, [this, visualRef, current, complete] {
            if (!visualRef)
                return;
            Switch(visualRef->rootDone, true);
            Switch(visualRef->rootFxDone, true);
            UnlockNextCastle(current, complete);
        });
        done.SetIgnoreTimeScale();
        engine::TieTo(done, visualRef->GameObject());
    });
    // Ignoring the time scale lets the sequence go on while game time is slowed or stopped.
    wait.SetIgnoreTimeScale();
    engine::TieTo(wait, view->GameObject());
}

// Continues with castle current + 1 when it is built, and otherwise with the first entry of
// _castles. The callback is handed on to Unlock, or called here when there is no castle to unlock.
void UiMap2DViewPresenter::UnlockNextCastle(int current, std::function<void()> complete) {
    UiMap2DView &view = *View();
    UiMapCastleView *next = Castle(current + 1);
    if (next == nullptr && !_castles.empty()) {
        // The map wrapped: start again from its first castle.
        next = _castles.begin()->second.Get();
        for (const auto &[number, ref] : _castles) {
            UiMapCastleView *castle = ref.Get();
            UiCastleVisual *visual = castle != nullptr ? castle->castleVisual.Get() : nullptr;
            if (visual == nullptr)
                continue;
            // Every castle goes back to locked, including the next one, which Unlock then opens
            // with its animation.
            visual->SetLocked();
            if (UiMapAttackBase *marker = castle->uiMapAttackView.Get())
                marker->Hide();
            HideStars(*castle);
            if (engine::Button *button = visual->buttonSelect.Get())
                button->interactable = false;
        }
        // Jumps with duration 0, while the ordinary step to a neighbouring castle below scrolls
        // over durationScrollToUnlockCastle.
        if (engine::ScrollView *scroll = view.scrollRect.Get(); scroll != nullptr && next && RectOf(*next))
            ExtensionsUi::ScrollToCenter(*scroll, *RectOf(*next), 0.0f, {}, view.typeScroll);
        if (next != nullptr)
            Unlock(*next, std::move(complete));
        return;
    }
    engine::ScrollView *scroll = view.scrollRect.Get();
    // With nothing to scroll, the castle is unlocked on the spot.
    if (next == nullptr || scroll == nullptr || RectOf(*next) == nullptr) {
        if (next != nullptr)
            Unlock(*next, std::move(complete));
        else if (complete)
            complete();
        return;
    }
    engine::ObjectRef<UiMapCastleView> nextRef(*next);
    // The unlock waits for the end of the scroll, so its animation plays when the castle is in the
    // centre. The reference is tested again because the castle may be gone by then.
    ExtensionsUi::ScrollToCenter(
        *scroll, *RectOf(*next), view.durationScrollToUnlockCastle,
        [this, nextRef, complete] {
            if (nextRef)
                Unlock(*nextRef, complete);
        },
        view.typeScroll);
}

// Plays the unlock animation, leaves the castle open but not selected, and calls back after a
// final pause. With a clip of 1 second and the default pause of 1.5, that is 2.5 seconds at normal
// time scale.
void UiMap2DViewPresenter::Unlock(UiMapCastleView &castle, std::function<void()> complete) {
    if (UiMapAttackBase *marker = castle.uiMapAttackView.Get())
        marker->Hide();
    UiCastleVisual *visual = castle.castleVisual.Get();
    if (visual == nullptr) {
        if (complete)
            complete();
        return;
    }
    engine::ObjectRef<UiCastleVisual> visualRef(*visual);
    // Copied now so that the later callbacks need neither the view nor the presenter.
    const float delay = View()->durationFinalDelayWithUnlockCastle;
    visual->ShowUnlockAnimation([visualRef, delay, complete] {
        if (!visualRef)
            return;
        visualRef->SetActive();
        // Has to follow SetActive, which switches this root on. The castle ends up neither locked,
        // done nor selected.
        Switch(visualRef->rootSelect, false);
        engine::Tween wait = engine::TweenRunner::Main().DelayedCall(delay, [complete] {
            if (complete)
                complete();
        });
        wait.SetIgnoreTimeScale();
    });
}

// Missing save data, a missing star table and a level without an entry all read as 0 stars.
int UiMap2DViewPresenter::SavedStars(int levelIndex) const {
    const auto &data = _gameDataLoad.CurrentGameData().GameDataVo;
    if (data == nullptr || data->CompleteLevelStarsCount == nullptr)
        return 0;
    const int32_t *stars = data->CompleteLevelStarsCount->Find(levelIndex);
    return stars != nullptr ? *stars : 0;
}

// Without save data the map counts as not yet shown, so the arrival animations play.
bool UiMap2DViewPresenter::HasShowMap() const {
    const auto &data = _gameDataLoad.CurrentGameData().GameDataVo;
    return data != nullptr && data->HasShowMap;
}

} // namespace game
