// The travel-map table's castle background lookup by slot.

#include "game/config/tables/MapData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SlotRow {
    const char *name;
    int index;
    const char *visual;

    // GoogleTest finds this function by argument-dependent lookup when it prints a parameter.
    // Without it the struct would be shown as raw bytes.
    friend void PrintTo(const SlotRow &row, std::ostream *out) { *out << row.name; }
};

class MapDataVisual : public ::testing::TestWithParam<SlotRow> {};

// The seven fields hold different texts, so a lookup that is one slot off cannot pass by chance.
// Index 0 must give Spot1Visual and index 4 Spot5Visual; -1 and 5 lie just outside the range and
// give an empty text.
TEST_P(MapDataVisual, SlotsZeroToFourNameSpotOneToFive) {
    game::MapScheme row;
    row.Background = "Bg";
    row.Connector = "Bridge";
    row.Spot1 = "Spot1Visual";
    row.Spot2 = "Spot2Visual";
    row.Spot3 = "Spot3Visual";
    row.Spot4 = "Spot4Visual";
    row.Spot5 = "Spot5Visual";
    EXPECT_EQ(game::MapData::GetCastleBgVisualFromIndex(GetParam().index, row), GetParam().visual);
}

// The returned name becomes part of the test's name, so row names must be unique and free of
// signs, hence MinusOne.
INSTANTIATE_TEST_SUITE_P(Slots, MapDataVisual,
                         ::testing::Values(SlotRow{"Zero", 0, "Spot1Visual"}, SlotRow{"One", 1, "Spot2Visual"},
                                           SlotRow{"Two", 2, "Spot3Visual"}, SlotRow{"Three", 3, "Spot4Visual"},
                                           SlotRow{"Four", 4, "Spot5Visual"}, SlotRow{"Five", 5, ""},
                                           SlotRow{"MinusOne", -1, ""}),
                         [](const ::testing::TestParamInfo<SlotRow> &info) { return std::string(info.param.name); });

} // namespace
