#pragma once
// The islands map: castles numbered by level index from the travel-map
// table's rows, built once per level scope around the current castle, with
// conquered castles below it, locked ones above, and the expansion that
// presents a won island and unlocks the next one.

#include "game/screens/map/UiMap2DView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/ObjectRef.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace engine {
class Resources;
class SceneObject;
class Template;
} // namespace engine

namespace game {

class GameConfig;
class IGameDataLoadController;
class ISceneController;
class PoolController;
class UiMapCastleView;
struct MapScheme;

class UiMap2DViewPresenter final : public UiPresenter<UiMap2DView> {
public:
    static constexpr const char *kLogOwner = "UiMap2DViewPresenter";
    static constexpr const char *PathMapComponents = "Game/MapComponents";
    static constexpr int MaxCountCastleShow = 20;

    UiMap2DViewPresenter(GameConfig &gameConfig, PoolController &poolController, IGameDataLoadController &gameDataLoad,
                         ISceneController &sceneController, engine::Resources &resources);

    void Initialize() override;

    // Shows the map at the castle of `levelIndex`, building it the first time.
    void Open(int levelIndex);
    void Close();
    // Presents the won castle of `levelIndex` and unlocks the next one; the
    // map must have been opened at `levelIndex`.
    void ShowMapExpandBorder(int levelIndex, std::function<void()> complete);
    // A castle was chosen for the attack.
    engine::Observable<engine::Unit> OnBattleActivateMap() const { return _onBattleActivateMap.AsObservable(); }
    // `levelIndex` wrapped by `count` (unchanged when count is 0 or less).
    static int GetActiveCastleIndex(int levelIndex, int count);

    // The total castle count T of the map table.
    int CastleCount();
    // The built castle of a number, none when it is not on the map.
    UiMapCastleView *Castle(int number) const;
    const std::map<int, engine::ObjectRef<UiMapCastleView>> &Castles() const { return _castles; }

private:
    struct Templates {
        std::vector<const engine::Template *> backgrounds, connectors, castleBgVisuals, castleVisuals;
    };

    const Templates &MapComponents();
    // The castle count of a row's background; 0 when the row takes no part.
    int RowCastleCount(const MapScheme &row);
    void BuildMap(int current);
    void BuildRow(const MapScheme &row, int start);
    // The castle slot of `number` at an anchor; none (destroyed) without a visual.
    UiMapCastleView *BuildCastle(const MapScheme &row, engine::SceneObject &anchor, int slot, int number);
    void ShowCurrentCastle(int current);
    void ShowMarker(UiMapCastleView &castle, bool isCurrent);
    void ShowStars(UiMapCastleView &castle, int count, bool animated);
    void HideStars(UiMapCastleView &castle);
    void Select(UiMapCastleView &castle);
    void UnlockNextCastle(int current, std::function<void()> complete);
    void Unlock(UiMapCastleView &castle, std::function<void()> complete);
    int SavedStars(int levelIndex) const;
    bool HasShowMap() const;

    GameConfig &_gameConfig;
    PoolController &_poolController;
    IGameDataLoadController &_gameDataLoad;
    ISceneController &_sceneController;
    engine::Resources &_resources;
    engine::Subject<engine::Unit> _onBattleActivateMap;
    std::optional<Templates> _templates;
    std::map<int, engine::ObjectRef<UiMapCastleView>> _castles;
    bool _hasInitMap = false;
};

} // namespace game
