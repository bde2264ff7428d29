// Every shipped template of these panels binds each field its view names,
// down to the rows their collections make.

#include "game/screens/unregistered/PanelsFixture.h"

#include "game/screens/UiBallistaButtonFancyView.h"
#include "game/screens/UiTownHallUpgradeView.h"
#include "game/screens/UiUnitUpgradeView.h"
#include "game/screens/battle/UiBattleResultViews.h"
#include "game/screens/battle/UiSquadSelectView.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/hud/UiUnlockViews.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace unregistered_test {
namespace {

using Bound = std::vector<std::pair<const char *, bool>>;

// Pairs each name with the reference at the same position. The fold over the comma operator runs
// left to right, so the first name goes with the first reference, and the iterator moves on one
// name for each reference. Nothing compares the two lengths, so both lists must be edited together
// and kept in the same order.
template <class... Refs> Bound All(std::initializer_list<const char *> names, const Refs &...refs) {
    Bound bound;
    auto name = names.begin();
    ((bound.emplace_back(*name++, static_cast<bool>(refs))), ...);
    return bound;
}

// Takes a raw pointer so that an unset reference can be reported instead of followed: with a null
// view the && stops early and all three entries come out false. Only the first entry carries the
// prefix. The other two are reported as plain "icon" and "textAmount", so the entry before them
// tells which currency view they belong to.
Bound CurrencyFields(const char *prefix, const game::UiCurrencyView *view) {
    return {{prefix, view != nullptr},
            {"icon", view != nullptr && view->icon},
            {"textAmount", view != nullptr && view->textAmount}};
}

// One row of the table: the name becomes the test's suffix, the path is what the test places, and
// the function turns the placed object into name and bound pairs. The function must match the
// path, because it fetches one particular view type from the object.
struct TemplateCase {
    const char *name;
    const char *path;
    std::function<Bound(engine::SceneObject &)> fields;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TemplateCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const TemplateCase &row, std::ostream *out) {
    *out << row.name;
}

// WithParamInterface adds only the parameter. The ::testing::Test base that TEST_P needs comes
// through PanelsFixture, and TestWithParam here would bring in a second one.
class UnregisteredTemplates : public PanelsFixture, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(UnregisteredTemplates, BindEveryField) {
    engine::SceneObject *object = Place(GetParam().path);
    // Fatal, because the loop below dereferences the object.
    ASSERT_NE(object, nullptr);
    // The check inside is an EXPECT, so one run lists every unbound field of a template and not
    // just the first.
    for (const auto &[field, bound] : GetParam().fields(*object))
        EXPECT_TRUE(bound) << field << " is not bound";
}

// The object itself must hold a T, since the component pointer is dereferenced straight away.
template <class T> T &ViewOf(engine::SceneObject &object) {
    return *object.GetComponent<T>();
}

Bound TownHall(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiTownHallUpgradeView>(object);
    Bound bound = All({"Body", "CanvasGroup", "buttonClose", "buttonCloseBack", "buttonUpgrade", "textNextLevel",
                       "textPrice", "iconCurrency", "maxLevelGameObject", "maxLevelFx", "collectionItems"},
                      v.Body, v.CanvasGroup, v.buttonClose, v.buttonCloseBack, v.buttonUpgrade, v.textNextLevel,
                      v.textPrice, v.iconCurrency, v.maxLevelGameObject, v.maxLevelFx, v.collectionItems);
    // The tile is read from the collection's prefab, so no rows have to be made to check it. An
    // unbound collection gives a null tile here and is already reported under its own name above.
    const game::UiTownHallUpgradeItem *tile = v.collectionItems ? v.collectionItems->GetCollectionPrefab() : nullptr;
    bound.emplace_back("tile", tile != nullptr);
    // The tile's fields are added only when there is a tile. Otherwise the false "tile" entry
    // stands for them all and the test fails without following a null pointer.
    if (tile != nullptr)
        for (auto &entry : All({"icon", "frame", "back", "isBuildingGameObject"}, tile->icon, tile->frame, tile->back,
                               tile->isBuildingGameObject))
            bound.push_back(entry);
    return bound;
}

// Works from the panel inwards: its own fields, its reward currency, the row prefab, then the
// currency view inside that row. Three entries can carry the label "icon": the reward's, the row's
// and the row currency's, in that order.
Bound UnitUpgrade(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiUnitUpgradeView>(object);
    Bound bound =
        All({"Body", "CanvasGroup", "buttonClose", "buttonCloseBack", "buttonReward", "collectionUnitUpgrade"}, v.Body,
            v.CanvasGroup, v.buttonClose, v.buttonCloseBack, v.buttonReward, v.collectionUnitUpgrade);
    for (auto &entry : CurrencyFields("reward", v.reward.Get()))
        bound.push_back(entry);
    const game::UiUnitUpgradeItemView *row =
        v.collectionUnitUpgrade ? v.collectionUnitUpgrade->GetCollectionPrefab() : nullptr;
    bound.emplace_back("row", row != nullptr);
    // Everything after this point reads through the row, so the list ends with the false "row"
    // entry when there is none.
    if (row == nullptr)
        return bound;
    for (auto &entry : All({"icon", "textCaption", "textLevelNumber", "textStatCaption", "textStatOld", "textStatNew",
                            "textStatCaptionSecond", "textStatOldSecond", "textStatNewSecond", "arrow", "arrowSecond",
                            "buttonUpgrade", "statsRoot", "maxLevel"},
                           row->icon, row->textCaption, row->textLevelNumber, row->textStatCaption, row->textStatOld,
                           row->textStatNew, row->textStatCaptionSecond, row->textStatOldSecond, row->textStatNewSecond,
                           row->arrow, row->arrowSecond, row->buttonUpgrade, row->statsRoot, row->maxLevel))
        bound.push_back(entry);
    for (auto &entry : CurrencyFields("currencyView", row->currencyView.Get()))
        bound.push_back(entry);
    return bound;
}

// Follows the same pattern as UnitUpgrade: panel fields, currency view, then the fields of the
// collection's prefab if it has one.
Bound Squad(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiSquadSelectView>(object);
    Bound bound =
        All({"buttonReward", "collectionCharacterSelectItems"}, v.buttonReward, v.collectionCharacterSelectItems);
    for (auto &entry : CurrencyFields("currencyView", v.currencyView.Get()))
        bound.push_back(entry);
    const game::UiCharacterSelectItem *row =
        v.collectionCharacterSelectItems ? v.collectionCharacterSelectItems->GetCollectionPrefab() : nullptr;
    bound.emplace_back("row", row != nullptr);
    if (row != nullptr)
        for (auto &entry : All({"textPrice", "textCount", "textLevel", "imageCurrencyIcon", "imageIconCharacter",
                                "buttonSelect", "slider", "characterSpawnPoint"},
                               row->textPrice, row->textCount, row->textLevel, row->imageCurrencyIcon,
                               row->imageIconCharacter, row->buttonSelect, row->slider, row->characterSpawnPoint))
            bound.push_back(entry);
    return bound;
}

// This view and the four after it have no collection to follow, so a flat list of fields is
// enough.
Bound Promo(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiBallistaButtonFancyView>(object);
    return All({"body", "buttonActivate", "sliderLeftTime"}, v.body, v.buttonActivate, v.sliderLeftTime);
}

Bound Lose(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiBattleResultLose>(object);
    return All({"Body", "CanvasGroup", "buttonClose", "buttonNoThanks", "buttonRestoreHp"}, v.Body, v.CanvasGroup,
               v.buttonClose, v.buttonNoThanks, v.buttonRestoreHp);
}

Bound Win(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiBattleResultWin>(object);
    return All({"Body", "CanvasGroup", "buttonClose"}, v.Body, v.CanvasGroup, v.buttonClose);
}

Bound UnlockBuilding(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiUnlockBuildingView>(object);
    return All({"textBuildingName", "textDescription", "animator"}, v.textBuildingName, v.textDescription, v.animator);
}

Bound UnlockMap(engine::SceneObject &object) {
    auto &v = ViewOf<game::UiUnlockMapView>(object);
    return All({"Body", "CanvasGroup", "animator"}, v.Body, v.CanvasGroup, v.animator);
}

// The lambda supplies the last part of each test name, as in
// Shipped/UnregisteredTemplates.BindEveryField/TownHall. GoogleTest needs these names to be unique
// and made of letters, digits or underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Shipped, UnregisteredTemplates,
                         ::testing::Values(TemplateCase{"TownHall", "Ui/Views/UiTownHallUpgradeView", TownHall},
                                           TemplateCase{"UnitUpgrade", "Ui/Views/UiUnitUpgradeView", UnitUpgrade},
                                           TemplateCase{"SquadSelect", "Ui/World/UiSquadSelectView", Squad},
                                           TemplateCase{"BallistaPromo", "Ui/Views/UiBallistaButtonFancyView", Promo},
                                           TemplateCase{"Defeat", "Ui/Views/UiBattleResultLose", Lose},
                                           TemplateCase{"Victory", "Ui/Views/UiBattleResultWin", Win},
                                           TemplateCase{"UnlockBuilding", "Ui/Views/UiUnlockBuildingView",
                                                        UnlockBuilding},
                                           TemplateCase{"UnlockMap", "Ui/Views/UiUnlockMapView", UnlockMap}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace unregistered_test
