/*
 * Shows the saved mission index with the current mission's data, and sends a typed index to the
 * missions controller. UpdateUi does the drawing and runs on show, on a mission change while the
 * tab is visible, and after SetIndex. Construct must come before Initialize, which subscribes to
 * the missions controller at once.
 */
#include "game/screens/console/UiDebugMissionView.h"

#include "game/config/tables/MissionsData.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/Mission.h"
#include "game/screens/console/ConsoleText.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

namespace game {
namespace {

constexpr std::string_view kOwner = "UiDebugMissionView";

} // namespace

void UiDebugMissionView::RegisterType(engine::TypeRegistry &registry) {
    using U = UiDebugMissionView;
    registry.Type<U>("UiDebugMissionView")
        .Base<UiView>()
        .Field("textIndex", &U::textIndex)
        .Field("texData", &U::texData)
        .Field("inputFieldIndex", &U::inputFieldIndex)
        .Field("buttonSetIndex", &U::buttonSetIndex);
}

void UiDebugMissionView::Construct(IGameDataController &gameDataController, IMissionsController &missionsController) {
    _gameDataController = &gameDataController;
    _missionsController = &missionsController;
}

void UiDebugMissionView::Initialize() {
    OnShow().Subscribe([this](UiView *) { UpdateUi(); }).AddTo(Lifetime());
    _missionsController->OnCurrentMissionChange()
        .Subscribe([this](Mission *) {
            // A hidden tab skips the change, because the show handler above redraws everything
            // anyway.
            if (IsShow())
                UpdateUi();
        })
        .AddTo(Lifetime());
    if (engine::Button *button = buttonSetIndex.Get())
        button->OnClick().Subscribe([this](engine::Unit) { SetIndex(); }).AddTo(Lifetime());
}

void UiDebugMissionView::UpdateUi() {
    std::shared_ptr<GameDataVo> data = _gameDataController->CurrentGameData();
    // With no save loaded the index reads as 0.
    const std::string index = std::to_string(data ? data->MissionIndex : 0);
    if (engine::InputField *input = inputFieldIndex.Get())
        input->SetTextWithoutNotify(index);
    if (engine::Text *text = textIndex.Get())
        text->text = index;
    // Asked each time: the chain owns its missions and frees the ones it is done with.
    const Mission *mission = _missionsController->CurrentMission();
    // Either a missing mission or a mission without a data row ends in the same fallback text.
    const MissionData *row = mission != nullptr ? mission->MissionData() : nullptr;
    if (engine::Text *text = texData.Get())
        text->text = row != nullptr ? row->GetAnalyticsParams() : "mission or data is NULL";
}

void UiDebugMissionView::SetIndex() {
    engine::InputField *input = inputFieldIndex.Get();
    const std::string text = input != nullptr ? input->GetText() : std::string();
    int32_t index = 0;
    if (!ConsoleText::TryParseInt(text, index)) {
        engine::Log::Error(kOwner, "SetIndex parse error value to parse: '" + text + "'");
        return;
    }
    // With a maximum of 12, 40 becomes 12 and -3 becomes 0. The inner max keeps the upper bound
    // from falling below 0, since std::clamp requires the low bound not to exceed the high one.
    index = std::clamp(index, 0, std::max(0, _missionsController->GetMaxMissionIndex()));
    _missionsController->SetNewMissionIndexDebug(index);
    // Rewrites the field from the saved index, so the typed text does not linger there.
    UpdateUi();
}

} // namespace game
