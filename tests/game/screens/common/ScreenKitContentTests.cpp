// The content the screen kit ships: its generated sprites, its templates,
// their texts and their sizes.

#include "game/screens/art/UiArt.h"

#include "game/screens/support/ScreensFixture.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/GameConfig.h"

#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = CASTLE_CONTENT_DIR;
constexpr int kSmallestText = 28; // captions, at the reference resolution

// A file that cannot be opened gives an empty string and no error. The sprite test uses that to
// spot a missing file, while json::parse throws on it and so fails the test that asked.
std::string ReadBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<fs::path> TemplateFiles() {
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(kContent / "Ui")) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps the order of failures the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Calls `visit` with every component object of every node of a template.
void ForEachComponent(const json &node, const std::function<void(const json &)> &visit) {
    // Ends the walk quietly on anything that is not an object, such as the null that a template
    // without a "root" yields. The callers therefore count what they visited.
    if (!node.is_object())
        return;
    // value() returns a copy, so the component handed to `visit` dies with this loop and the
    // callback must not keep a reference to it. A node's own components come before those of its
    // children.
    for (const json &component : node.value("components", json::array()))
        visit(component);
    for (const json &child : node.value("children", json::array()))
        ForEachComponent(child, visit);
}

struct ArtFolder {
    const char *name;
    // Fills the folder given first. On false, the second argument holds the reason that the test
    // prints.
    bool (*write)(const std::string &, std::string &);
    const char *shippedFolder; // under the content folder
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const ArtFolder &row, std::ostream *out) {
    *out << row.name;
}

class ScreenKitArt : public ::testing::TestWithParam<ArtFolder> {};

TEST_P(ScreenKitArt, TheGeneratorRedrawsTheCheckedInSprites) {
    // The row name and the process id keep the two rows, and test processes running side by side,
    // out of each other's output.
    const fs::path folder =
        fs::temp_directory_path() / ("ui-art-" + std::string(GetParam().name) + std::to_string(::getpid()));
    const fs::path kShipped = kContent / GetParam().shippedFolder;
    std::string error;
    // Stops here on failure, since the loop below needs the folder to exist.
    ASSERT_TRUE(GetParam().write(folder.string(), error)) << error;
    std::set<std::string> generated;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        generated.insert(name);
        const std::string fresh = ReadBytes(entry.path());
        const std::string shipped = ReadBytes(kShipped / name);
        ASSERT_FALSE(shipped.empty()) << name << " is not checked in; run scripts/make-ui-art";
        if (fresh == shipped)
            continue;
        // The same pixels within one step (a different libm may round an edge
        // the other way) and the same border.
        int fw = 0, fh = 0, sw = 0, sh = 0, channels = 0;
        // The final 4 asks for RGBA whatever the file stores, so both buffers hold four bytes per
        // pixel. `channels` only receives the file's own count. Data that cannot be decoded gives
        // null.
        auto decode = [&](const std::string &bytes, int &w, int &h) {
            return stbi_load_from_memory(reinterpret_cast<const stbi_uc *>(bytes.data()),
                                         static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        };
        stbi_uc *a = decode(fresh, fw, fh);
        stbi_uc *b = decode(shipped, sw, sh);
        ASSERT_TRUE(a && b) << name;
        // Both sizes must match before the pixel loop, which indexes the two buffers with the
        // fresh image's size.
        ASSERT_EQ(fw, sw) << name;
        ASSERT_EQ(fh, sh) << name;
        int worst = 0;
        // Keeps the largest difference over all channels, alpha included. A channel of 200 against
        // 201 gives 1 and passes; a single 200 against 202 gives 2 and fails the sprite, however
        // well the rest agrees.
        for (int i = 0; i < fw * fh * 4; ++i)
            worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
        stbi_image_free(a);
        stbi_image_free(b);
        EXPECT_LE(worst, 1) << name << " differs from its shapes; run scripts/make-ui-art";
        // The border is compared apart from the pixels, since two images that look the same could
        // still be sliced differently.
        EXPECT_EQ(engine::Sprite::FromEncoded(name, fresh)->Border(),
                  engine::Sprite::FromEncoded(name, shipped)->Border())
            << name;
    }
    std::set<std::string> shipped;
    for (const auto &entry : fs::directory_iterator(kShipped))
        shipped.insert(entry.path().filename().string());
    // The loop above starts from the generated files, so a shipped sprite that the generator does
    // not write can only be caught here.
    EXPECT_EQ(shipped, generated) << "a sprite without shapes, or shapes never written";
    fs::remove_all(folder);
}

// The lambda turns the row name into the test's suffix, so names must be unique and hold only
// characters GoogleTest allows in a test name.
INSTANTIATE_TEST_SUITE_P(Folders, ScreenKitArt,
                         ::testing::Values(ArtFolder{"Sprites", &game::ui_art::WriteAll, "Ui/Sprites"},
                                           ArtFolder{"Icons", &game::ui_art::WriteIcons, "Icons"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenKitContent, EveryLabelKeyHasAnEnglishAndAJapaneseText) {
    const json english = json::parse(ReadBytes(kContent / "sdk" / "texts" / "English.json"));
    const json japanese = json::parse(ReadBytes(kContent / "sdk" / "texts" / "Japanese.json"));
    // Counts the labels so that a walk that finds nothing cannot pass as a success.
    int keys = 0;
    for (const fs::path &file : TemplateFiles()) {
        // The parsed document is a temporary that lives until this whole call ends, which keeps
        // the reference to its root valid during the walk.
        ForEachComponent(json::parse(ReadBytes(file))["root"], [&](const json &component) {
            const json fields = component.value("fields", json::object());
            for (const json &item : fields.value("localizationFields", json::array())) {
                const std::string key = item.value("Key", "");
                ++keys;
                EXPECT_TRUE(english.contains(key)) << file << ": " << key << " has no English text";
                EXPECT_TRUE(japanese.contains(key)) << file << ": " << key << " has no Japanese text";
            }
        });
    }
    EXPECT_GT(keys, 5) << "the walk found almost no labels";
}

TEST(ScreenKitContent, NoTemplateTextIsSmallerThanACaption) {
    int texts = 0;
    for (const fs::path &file : TemplateFiles()) {
        ForEachComponent(json::parse(ReadBytes(file))["root"], [&](const json &component) {
            if (component.value("type", "") != "Text")
                return;
            ++texts;
            // A text that gives no fontSize counts as 14, below the limit of 28, so leaving the
            // size out fails as well.
            const int size = component.value("fields", json::object()).value("fontSize", 14);
            EXPECT_GE(size, kSmallestText) << file << ": a " << size << " px text";
        });
    }
    EXPECT_GT(texts, 10);
}

class ScreenKitTemplates : public ScreensFixture, public ::testing::Test {};

TEST_F(ScreenKitTemplates, EveryTemplateLoadsWithoutAReportEntry) {
    for (const fs::path &file : TemplateFiles()) {
        // Turns a file such as Ui/Name.json into "Ui/Name", the form the loader is given
        // elsewhere: relative to the content folder and without an extension.
        const std::string path = fs::relative(file, kContent).replace_extension().string();
        EXPECT_NE(services.resources->Load<engine::Template>(path), nullptr) << path;
    }
    // The report is read once after the loop, so a single run lists the problems of all the
    // templates together.
    EXPECT_TRUE(services.resources->Report().IsEmpty()) << services.resources->Report().ToString();
}

TEST_F(ScreenKitTemplates, EveryShippedCurrencyShowsItsOwnIcon) {
    const auto &currencies = services.gameConfig->CurrencyData();
    // The count is pinned: adding or removing a currency means changing this number along with its
    // sprite.
    ASSERT_EQ(currencies.size(), 7u);
    std::set<const engine::Sprite *> icons;
    for (const auto &[id, currency] : currencies) {
        ASSERT_NE(currency->Icon(), nullptr) << id;
        // Compares pointers, so it relies on the loader handing out the same sprite object for the
        // same path.
        EXPECT_EQ(currency->Icon(), services.resources->Load<engine::Sprite>("Ui/Sprites/Currency" + id)) << id;
        icons.insert(currency->Icon());
    }
    // Two currencies that share one sprite would leave the set smaller than the table.
    EXPECT_EQ(icons.size(), currencies.size());
}

TEST_F(ScreenKitTemplates, SlicedSpritesCarryTheirBorders) {
    const auto *panel = services.resources->Load<engine::Sprite>("Ui/Sprites/Panel");
    ASSERT_NE(panel, nullptr);
    // A single value fills all four sides, so the panel keeps 40 at each edge when stretched,
    // while the circle below has no border.
    EXPECT_EQ(panel->Border(), glm::vec4(40.0f));
    const auto *circle = services.resources->Load<engine::Sprite>("Ui/Sprites/Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Border(), glm::vec4(0.0f));
}

} // namespace
} // namespace screens_test
