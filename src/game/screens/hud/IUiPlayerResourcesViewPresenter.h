#pragma once
// The top bar's resource items as other screens and the trade tents see them.

#include "engine/reactive/Observable.h"

#include <map>
#include <string>

namespace game {

class UiResourceItemView;

using ResourceItemViews = std::map<std::string, UiResourceItemView *>;

class IUiPlayerResourcesViewPresenter {
public:
    virtual ~IUiPlayerResourcesViewPresenter() = default;

    // The id of a normal currency whose item first gets a non-zero amount.
    virtual engine::Observable<std::string> OnHasSetValueNotZero() const = 0;
    // The view itself, not the presenter's show and hide.
    virtual void ShowPanel() = 0;
    virtual void HidePanel() = 0;
    virtual const ResourceItemViews &GetResourceItems() const = 0;
};

} // namespace game
