/*
 * Fills the type registry with the app scope's types: installers, sound and character data, small
 * motion components, loading views and the SDK's UI. The calls run in a fixed sequence because
 * some types name others in their fields, so a type has to be registered after those it refers to.
 */
#include "game/core/composition/AppScopeTypes.h"

#include "game/buildings/upgrades/UpgradeSequence.h"

#include "game/characters/CharacterData.h"
#include "game/characters/attack/WeaponTypes.h"
#include "game/core/composition/ProjectContextInstaller.h"
#include "game/core/composition/ProjectModalUiInstaller.h"
#include "game/core/composition/UIDevelopSceneInstaller.h"
#include "game/core/services/Bob.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/Rotate.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/services/UiNotificationOk.h"
#include "game/screens/common/UiIdleMotion.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingFast.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/screens/console/UiDebugResourcesView.h"

#include "sdk/vexolt/VexoltUI.h"

namespace game {

void RegisterAppScopeTypes(engine::TypeRegistry &registry) {
    ProjectContextInstaller::RegisterType(registry);
    ProjectModalUiInstaller::RegisterType(registry);
    UIDevelopSceneInstaller::RegisterType(registry);
    // Sounds and upgrade sequences come ahead of CharacterData, which depends on both; keep new
    // calls from splitting that order.
    SoundFxData::RegisterType(registry);
    UpgradeSequence::RegisterType(registry);
    CharacterData::RegisterType(registry); // after the sounds and the stat sequences its fields name
    // One call covers a group of types, unlike the per-class calls around it.
    RegisterWeaponTypes(registry);
    MusicTrackData::RegisterType(registry);
    Bob::RegisterType(registry);
    Rotate::RegisterType(registry);
    UiNotificationOk::RegisterType(registry);
    UiIdleMotion::RegisterType(registry); // before the loading views, whose art moves
    // The three loading views belong below UiIdleMotion; moving one above it breaks the order they
    // rely on.
    UiLoadingView::RegisterType(registry);
    UiLoadingClouds::RegisterType(registry);
    UiLoadingFast::RegisterType(registry);
    UiDebugResourcesView::RegisterType(registry); // the UI development scene shows it
    sdk::VexoltUI::RegisterType(registry);
}

} // namespace game
