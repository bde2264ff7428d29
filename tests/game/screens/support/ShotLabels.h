#pragma once
// The label check every screen shot makes: each shown label of a view (or of
// any subtree) stands out from what is behind it and fits its box.

#include "game/screens/support/ScreenShot.h"
#include "game/ui_framework/UiView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace screens_test {

inline void ExpectLabelsReadWell(const ShotFrame &frame, engine::SceneObject &root) {
    int labels = 0;
    for (engine::Text *label : root.GetComponentsInChildren<engine::Text>()) {
        if (!label->GameObject().ActiveInHierarchy() || label->GetText().empty())
            continue;
        ++labels;
        const std::string path = label->GameObject().Name() + " \"" + label->GetText() + "\"";
        EXPECT_GE(ScreenShot::TextContrast(frame, *label), 3.0f) << path;
        auto *box = label->GetComponent<engine::RectTransform>();
        if (label->wrap) {
            const glm::vec2 laidOut = label->Layout().size;
            EXPECT_LE(laidOut.x, box->Rect().width + 1.0f) << path << " has a word wider than its box";
            EXPECT_LE(laidOut.y, box->Rect().height + 1.0f) << path << " wraps taller than its box";
        } else {
            EXPECT_LE(label->PreferredSize().x, box->Rect().width + 1.0f) << path << " overflows its box";
        }
    }
    EXPECT_GT(labels, 0);
}

inline void ExpectLabelsReadWell(const ShotFrame &frame, game::UiView &view) {
    ExpectLabelsReadWell(frame, view.GameObject());
}

} // namespace screens_test
