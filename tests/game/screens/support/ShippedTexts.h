#pragma once
// The shipped texts of one language as the SDK serves them, and the check a
// person's eye makes on every label of a rendered screen.

#include "game/screens/support/ScreenShot.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/UiView.h"

#include "engine/reactive/Subject.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace screens_test {

// The shipped texts of one language, as the SDK serves them.
class ShippedTexts final : public game::ILocalizationProvider {
public:
    explicit ShippedTexts(std::string language) : _language(std::move(language)) {
        std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/sdk/texts/" + _language + ".json");
        _texts = nlohmann::json::parse(file, nullptr, false);
    }
    engine::Observable<std::string> OnChangeLanguage() const override { return _changed.AsObservable(); }
    std::string Get(const std::string &key, const std::vector<std::string> &) override {
        return _texts.is_object() && _texts.contains(key) ? _texts[key].get<std::string>() : key;
    }
    bool HasKey(const std::string &key) override { return _texts.is_object() && _texts.contains(key); }
    std::string GetCurrentLanguage() override { return _language; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English", "Japanese"}; }
    void ChangeLanguage(const std::string &) override {}
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return "hh\\:mm\\:ss"; }
    std::string GetTimeFormatHoursMinutes() override { return "hh\\:mm"; }
    std::string GetTimeFormatMinutesSeconds() override { return "mm\\:ss"; }

private:
    std::string _language;
    nlohmann::json _texts;
    engine::Subject<std::string> _changed;
};

// Every shown label of the view stands out from what is behind it and fits its box.
inline void ExpectLabelsReadWell(const ShotFrame &frame, game::UiView &view) {
    int labels = 0;
    for (engine::Text *label : view.GameObject().GetComponentsInChildren<engine::Text>()) {
        if (!label->GameObject().ActiveInHierarchy() || label->GetText().empty())
            continue;
        ++labels;
        const std::string path = label->GameObject().Name() + " \"" + label->GetText() + "\"";
        EXPECT_GE(ScreenShot::TextContrast(frame, *label), 3.0f) << path;
        auto *box = label->GetComponent<engine::RectTransform>();
        EXPECT_LE(label->PreferredSize().x, box->Rect().width + 1.0f) << path << " overflows its box";
    }
    EXPECT_GT(labels, 0);
}

} // namespace screens_test
