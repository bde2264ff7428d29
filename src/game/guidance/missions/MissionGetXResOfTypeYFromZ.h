/*
 * Declares a currency mission tied to a single building, whose zone is the source of both the
 * counted amounts and the marker position. Init fills the zone and the caption before anything is
 * counted.
 */
#pragma once
// "Get_X_ResOfType_Y_From_Z": collect ParamX of currency ParamY at the
// collection zone of building ParamZ.

#include "game/guidance/missions/CountingMission.h"

namespace game {

class IBuildingsProvider;
class OcCollectionZone;

class MissionGetXResOfTypeYFromZ final : public CurrencyCountingMission {
public:
    MissionGetXResOfTypeYFromZ(ICurrencyController &currencyController, IBuildingsProvider &buildingsProvider,
                               ITargetIndicatorsController &targetIndicatorsController,
                               ICameraHighlightController &cameraHighlightController, engine::SceneManager *scenes);

    void Init() override;
    std::string GetCaption() const override;
    void SetProgress(float progress) override;

protected:
    const char *TypeName() const override { return "MissionGetXResOfTypeYFromZ"; }

private:
    bool TryParseData();

    IBuildingsProvider &_buildingsProvider;
    // Set by TryParseData once the building and its zone are both found.
    engine::ObjectRef<OcCollectionZone> _ocCollectionZone;
    // The building's localized name for the caption, empty when it has no view.
    std::string _buildingCaption;
};

} // namespace game
