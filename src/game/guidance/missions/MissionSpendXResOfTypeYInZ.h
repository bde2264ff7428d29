#pragma once
// "Spend_X_ResOfType_Y_In_Z": spend ParamX of currency ParamY. Building
// ParamZ only places the marker: a payment anywhere counts.

#include "game/guidance/missions/CountingMission.h"

#include "engine/scene/Component.h"

namespace game {

class IBuildingsController;

class MissionSpendXResOfTypeYInZ final : public CurrencyCountingMission {
public:
    MissionSpendXResOfTypeYInZ(ICurrencyController &currencyController, IBuildingsController &buildingsController,
                               ITargetIndicatorsController &targetIndicatorsController,
                               ICameraHighlightController &cameraHighlightController, engine::SceneManager *scenes);

    void Init() override;
    std::string GetCaption() const override;
    std::string GetProgressText() const override { return ShortProgressText(); }
    // Sets the count only: no event and no completion.
    void SetProgress(float progress) override;

protected:
    const char *TypeName() const override { return "MissionSpendXResOfTypeYInZ"; }

private:
    bool TryParseData();

    IBuildingsController &_buildingsController;
    engine::ObjectRef<engine::Component> _markerTarget;
};

} // namespace game
