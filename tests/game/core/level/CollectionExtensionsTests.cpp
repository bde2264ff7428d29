/*
 * Pins down the rules of the collection helpers: which lookups respect case, which entry wins when
 * several match, and what a miss returns. Lookups by name run over a list of pointers with a null
 * among them, over string lists and over a table keyed by name. The remaining tests cover joining
 * lists, adding without duplicates and finding an inactive object.
 */
#include "game/core/save/CollectionExtensions.h"

#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>

namespace game {
namespace {

namespace ce = CollectionExtensions;

// The lookups need no more from an element than a Name method, so this stands for any named
// object.
struct Named {
    std::string name;
    const std::string &Name() const { return name; }
};

class NamedList : public ::testing::Test {
protected:
    Named woodLower{"wood"}, wood{"Wood"}, woodPile{"WoodPile"}, stone{"Stone"};
    // The order matters: the lower-case entry comes first, so a search that ignores case must
    // return it before the exact one. The null sits ahead of two entries, so finding those means
    // stepping over it.
    std::vector<Named *> list{&woodLower, &wood, nullptr, &woodPile, &stone};
};

TEST_F(NamedList, LookupsDifferInCaseRulesAsTheirNamesSay) {
    struct Row {
        const char *what;
        Named *found;
        Named *expected;
    } rows[] = {
        {"GetByName is exact", ce::GetByName(list, "Wood"), &wood},
        {"GetByName misses other case", ce::GetByName(list, "WOOD"), nullptr},
        {"GetWithName ignores case, first wins", ce::GetWithName(list, "WOOD"), &woodLower},
        {"GetWithNameContaining is case-sensitive", ce::GetWithNameContaining(list, "Pile"), &woodPile},
        {"GetWithNameContaining misses other case", ce::GetWithNameContaining(list, "pile"), nullptr},
        {"GetWithNameContaining takes the first", ce::GetWithNameContaining(list, "ood"), &woodLower},
        {"nothing named so", ce::GetWithName(list, "Gold"), nullptr},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.found, row.expected) << row.what;
    // Contains ignores case and ContainsName does not, so the same text gives opposite answers.
    EXPECT_TRUE(ce::Contains(list, "STONE"));
    EXPECT_FALSE(ce::ContainsName(list, "STONE"));
    EXPECT_TRUE(ce::ContainsName(list, "Stone"));
}

TEST(CollectionExtensions, CaseInsensitiveTableLookupLowerCasesTheName) {
    int lower = 1, upper = 2;
    // Only the name asked for is lowered, not the keys. Asking for Wood therefore looks up wood
    // and yields the lower entry, although a key spelled exactly Wood exists.
    const std::map<std::string, int *> table{{"wood", &lower}, {"Wood", &upper}, {"äpfel", &upper}};
    EXPECT_EQ(ce::GetWithCaseInsensitiveNameOrNull(table, "Wood"), &lower);
    EXPECT_EQ(ce::GetWithCaseInsensitiveNameOrNull(table, "WOOD"), &lower);
    EXPECT_EQ(ce::GetWithCaseInsensitiveNameOrNull(table, "ÄPFEL"), &upper);
    EXPECT_EQ(ce::GetWithCaseInsensitiveNameOrNull(table, "Stone"), nullptr);
}

TEST(CollectionExtensions, LowerCaseFollowsInvariantRulesWhateverTheLocale) {
    // A locale whose rules differ for I must not leak in; the letter rules
    // themselves are the kernel's (InvariantTextTests).
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    Named iron{"Iron"}, apples{"ÄPFEL"}, wood{"ДЕРЕВО"};
    std::vector<Named *> named{&iron, &apples, &wood};
    int lower = 1;
    const std::map<std::string, int *> table{{"iron", &lower}};
    EXPECT_EQ(ce::GetWithName(named, "IRON"), &iron);
    EXPECT_EQ(ce::GetWithName(named, "äpfel"), &apples);
    EXPECT_EQ(ce::GetWithName(named, "дерево"), &wood);
    EXPECT_EQ(ce::GetWithName(named, "ıron"), nullptr) << "a dotless i is no I";
    EXPECT_EQ(ce::GetWithCaseInsensitiveNameOrNull(table, "IRON"), &lower);
    EXPECT_TRUE(ce::Contains(std::vector<std::string>{"Gold", "Iron"}, "IRON"));
    EXPECT_FALSE(ce::Contains(std::vector<std::string>{"Gold", "Iron"}, "İRON"));
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above do not leave the test on failure, so this line is reached.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(ce::ContainsIgnoreCase(std::vector<std::string>{"Gold"}, "gOLD"));
    // The whole text is compared, so a longer word that starts the same is no match.
    EXPECT_FALSE(ce::ContainsIgnoreCase(std::vector<std::string>{"Gold"}, "Golden"));
}

TEST(CollectionExtensions, JoinsAndAddsOnce) {
    // Joining keeps duplicates: the 2 found in both lists appears twice.
    EXPECT_EQ(ce::AddAndReturn(std::vector<int>{1, 2}, std::vector<int>{2, 3}), (std::vector<int>{1, 2, 2, 3}));
    std::vector<std::string> list{"a"};
    // The result tells whether the value was added, and a refused one leaves the list as it was.
    EXPECT_FALSE(ce::AddIfNotPresent(list, std::string("a")));
    EXPECT_TRUE(ce::AddIfNotPresent(list, std::string("b")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(CollectionExtensions, FirstInactiveLooksAtTheObjectItselfNotItsParents) {
    engine::SceneObject parent("parent"), underInactive("child"), inactive("inactive");
    underInactive.GetTransform().SetParent(&parent.GetTransform());
    parent.SetActive(false);
    inactive.SetActive(false);
    // The child comes first and is inactive only through its parent. A check of the whole
    // hierarchy would return it instead of the second entry.
    std::vector<engine::Transform *> transforms{&underInactive.GetTransform(), &inactive.GetTransform()};
    EXPECT_EQ(ce::GetFirstInactiveOrNull(transforms), &inactive.GetTransform());
}

} // namespace
} // namespace game
