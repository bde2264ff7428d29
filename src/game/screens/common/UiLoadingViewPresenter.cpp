/*
 * Runs the shared presenter start-up, then hides the view straight away.
 */
#include "game/screens/common/UiLoadingViewPresenter.h"

namespace game {

void UiLoadingViewPresenter::Initialize() {
    UiPresenter<UiLoadingView>::Initialize();
    Hide();
}

} // namespace game
