// The text forms of a mission row and of the two saved mission records.

#include "game/config/tables/MissionsData.h"
#include "game/core/save/SavedRecords.h"

#include <gtest/gtest.h>

namespace {

// The reward and arrow values are the same for each row and appear in neither expected text, so an
// exact match also shows that both forms leave them out.
game::MissionData Row(int32_t number, const char *type, const char *x, const char *y, const char *z) {
    game::MissionData row;
    row.Number = number;
    row.MissionType = type;
    row.ParamX = x;
    row.ParamY = y;
    row.ParamZ = z;
    row.RewardCurrency = "Gold";
    row.RewardValue = 40;
    row.ArrowType = "Tutorial";
    return row;
}

TEST(MissionTextForms, RowsPrintTheirNumberTypeAndParameters) {
    struct Case {
        game::MissionData row;
        const char *text;
        const char *analytics;
    };
    // The analytics form joins five parts with four underscores and keeps the separator of an
    // empty part. Row 3 has only ParamX, so its text ends in two underscores; the row with number
    // -1 and no texts gives -1 and four underscores.
    for (const Case &c : {
             Case{Row(3, "GetLevel_X", "5", "", ""),
                  "Number: 3, MissionType: GetLevel_X, ParamX: 5, ParamY: , ParamZ: ", "3_GetLevel_X_5__"},
             Case{Row(12, "Get_X_ResOfType_Y_From_Z", "20", "Wood", "Sawmill"),
                  "Number: 12, MissionType: Get_X_ResOfType_Y_From_Z, ParamX: 20, ParamY: Wood, ParamZ: Sawmill",
                  "12_Get_X_ResOfType_Y_From_Z_20_Wood_Sawmill"},
             Case{Row(-1, "", "", "", ""), "Number: -1, MissionType: , ParamX: , ParamY: , ParamZ: ", "-1____"},
         }) {
        EXPECT_EQ(c.row.ToString(), c.text);
        EXPECT_EQ(c.row.GetAnalyticsParams(), c.analytics);
    }
}

TEST(MissionTextForms, SavedRecordsPrintTheirValues) {
    EXPECT_EQ(game::MissionProgressDto("WinBattle_X_Times", 0.5f).ToString(),
              "MissionType: WinBattle_X_Times, Progress: 0.5");
    // A missing type prints as nothing after its label, and a whole number prints without a
    // decimal part.
    EXPECT_EQ(game::MissionProgressDto(std::nullopt, 1.0f).ToString(), "MissionType: , Progress: 1");
    // 0.3f has no exact binary form, so the text must be the short one, not 0.300000012.
    EXPECT_EQ(game::MissionProgressDto("Get_X_ResOfType_Y", 0.3f).ToString(),
              "MissionType: Get_X_ResOfType_Y, Progress: 0.3");

    game::MissionAnalyticsDto analytics(7);
    analytics.DeathCount = 2;
    analytics.HeroDeathCount = 1;
    analytics.CastleCount = 4;
    // The list must exist straight after construction, and its contents stay out of the text.
    analytics.BuildingsBuilds->push_back("Mill");
    EXPECT_EQ(analytics.ToString(), "MissionDataNumber: 7, DeathCount: 2, HeroDeathCount: 1, CastleCount: 4");
}

} // namespace
