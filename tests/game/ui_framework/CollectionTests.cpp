/*
 * Exercises containers that clone view templates: collections that create and destroy their items,
 * and a pool that keeps its copies and reuses them. Collections are tested with and without the
 * localisation setter and signal bus, and the journal records, in order, what reaches those two.
 * Destroyed items are watched through ObjectRef and checked after a tick. The pool tests switch
 * objects on and off directly, because the active flag is the pool's record of what is in use.
 */
#include "UiFrameworkFixture.h"

#include "game/ui_framework/TemplatePool.h"
#include "game/ui_framework/UiCollection.h"
#include "game/ui_framework/UiNotUniformCollection.h"

namespace ui_framework_test {
namespace {

// Fixes the item type, giving AddComponent a concrete class to create.
class TestCollection : public UiCollection<TestView> {};

class CollectionTest : public UiFrameworkFixture {
protected:
    TestCollection *collection = nullptr;
    RectTransform *root = nullptr;
    TestView *prefab = nullptr;

    // Builds the template completely before handing it over. The row is switched off as a whole,
    // and its Extra child has its own flag off too, so Extra stays hidden in an item even once the
    // item itself is switched on.
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        RectTransform &panel = MakeRect(canvas->GameObject(), "List");
        collection = &panel.GameObject().AddComponent<TestCollection>();
        root = &MakeRect(panel.GameObject(), "Root");
        prefab = &MakeView("Row");
        // A button that starts inactive in every item.
        RectTransform &extra = MakeRect(prefab->GameObject(), "Extra");
        MakeButton(extra.GameObject(), "ExtraButton");
        extra.GameObject().SetActive(false);
        prefab->GameObject().SetActive(false);
        collection->SetCollection(&root->GetTransform(), prefab);
    }

    // Finds the button by path inside a clone, also while its parent is inactive; gives null if
    // the path is missing.
    Button *ExtraButtonOf(TestView &item) {
        SceneObject *extra = item.GameObject().FindChild("Extra/ExtraButton");
        return extra != nullptr ? extra->GetComponent<Button>() : nullptr;
    }
};

// Construct is not called here, so the collection holds neither setter nor bus and has to work
// without them.
TEST_F(CollectionTest, WithNothingInjectedItStillAddsRemovesAndClears) {
    TestView *first = collection->AddItem();
    TestView *second = collection->AddItem();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->GameObject().ActiveInHierarchy()) << "the template is inactive, the item is not";
    EXPECT_EQ(first->GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(collection->Count(), 2);

    first->button->Click();
    EXPECT_EQ(journal, Journal{}) << "neither localised nor wired";

    // Taken before the removal, because the raw pointer may not be followed once the object is
    // gone. The reference turns to none by the next tick.
    ObjectRef<TestView> removed(first);
    collection->RemoveItem(first);
    Tick(0.0625);
    EXPECT_EQ(collection->GetItems(), std::vector<TestView *>{second});
    EXPECT_TRUE(removed.IsNone());

    ObjectRef<TestView> cleared(second);
    collection->Clear();
    Tick(0.0625);
    EXPECT_EQ(collection->Count(), 0);
    EXPECT_TRUE(cleared.IsNone());
    EXPECT_TRUE(prefab->GameObject().GetScene() != nullptr) << "the template stays";
}

// Buttons are wired once, while the item is being added. The extra button is switched on
// afterwards, so its click leaves no entry and the journal goes straight from localisation to
// RowButton.
TEST_F(CollectionTest, InjectedItLocalisesThenWiresOnlyTheButtonsActiveAtAdd) {
    collection->Construct(&setter, &bus);
    TestView *item = collection->AddItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(journal, Journal{"InitLocalizable Row(Clone)"});

    Button *extra = ExtraButtonOf(*item);
    ASSERT_NE(extra, nullptr);
    // The inactive object is the button's parent, so that is the one to switch on.
    extra->GameObject().GetTransform().Parent()->GameObject().SetActive(true);
    extra->Click();
    item->button->Click();
    EXPECT_EQ(journal, (Journal{"InitLocalizable Row(Clone)", "SignalButtonClick RowButton"}));
}

// Passing a null bus leaves localisation working on its own. The journal shows that removal
// unregisters a view even if the collection never held it.
TEST_F(CollectionTest, RemovingAndClearingUnregistersEveryItemFromLocalisation) {
    collection->Construct(&setter, nullptr);
    collection->Clear();
    EXPECT_EQ(collection->Count(), 0);
    EXPECT_EQ(journal, Journal{}) << "clearing an empty collection does nothing";

    TestView *kept = collection->AddItem();
    TestView *stranger = &MakeView("Stranger");
    ObjectRef<TestView> strangerRef(stranger);
    collection->RemoveItem(stranger);
    collection->Clear();
    Tick(0.0625);

    // The stranger comes first because it was removed explicitly before Clear reached the
    // remaining row.
    EXPECT_EQ(journal, (Journal{"InitLocalizable Row(Clone)", "Remove Stranger", "Remove Row(Clone)"}));
    EXPECT_TRUE(strangerRef.IsNone()) << "an item not in the list is destroyed all the same";
    (void)kept;
}

// AddItem returns the type of the template it was given, while the list holds plain UiView
// pointers. Items leave the list at once, without a tick.
TEST_F(CollectionTest, NotUniformCollectionTakesAnyTemplate) {
    auto &mixed = canvas->GameObject().AddComponent<UiNotUniformCollection>();
    mixed.SetCollectionRoot(&root->GetTransform());
    TestFadeView &other = MakeView<TestFadeView>("Badge");
    other.GameObject().SetActive(false);

    TestView *row = mixed.AddItem(*prefab);
    TestFadeView *badge = mixed.AddItem(other);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->GameObject().ActiveInHierarchy());
    EXPECT_EQ(mixed.Count(), 2);

    mixed.RemoveItem(row);
    EXPECT_EQ(mixed.GetItems(), std::vector<UiView *>{badge});
    mixed.Clear();
    EXPECT_EQ(mixed.Count(), 0);
    EXPECT_EQ(journal, Journal{});
}

// ---- pool ----

class PoolTest : public UiFrameworkFixture {
protected:
    RectTransform *parent = nullptr;
    TestView *item = nullptr;

    // Puts the template under the parent that the pools are also given for their copies.
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        parent = &MakeRect(canvas->GameObject(), "Fx");
        item = &MakeView("Icon");
        item->GetTransform().SetParent(&parent->GetTransform(), false);
    }
};

// Size counts the copies and not the template: ten at first, eleven once a request finds none
// free.
TEST_F(PoolTest, HandsOutTheFirstFreeCopyAndGrowsByOne) {
    TemplatePool<TestView> pool(*item, parent->GetTransform(), 10);
    EXPECT_FALSE(item->GameObject().ActiveSelf()) << "the pool keeps its template inactive";
    ASSERT_EQ(pool.Size(), 10u);

    std::vector<TestView *> taken;
    for (int i = 0; i < 10; ++i)
        taken.push_back(pool.GetFirstAvailable());
    TestView *eleventh = pool.GetFirstAvailable();
    EXPECT_EQ(pool.Size(), 11u);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), eleventh), 0);
    EXPECT_TRUE(eleventh->GameObject().ActiveSelf());

    // Freed by its owner, not through the pool.
    taken[3]->GameObject().SetActive(false);
    taken[7]->GameObject().SetActive(false);
    // Copies 3 and 7 are both free, and the one created earlier is handed out without growing the
    // pool.
    EXPECT_EQ(pool.GetFirstAvailable(), taken[3]) << "creation order decides";
    EXPECT_EQ(pool.Size(), 11u);
}

// Releasing a view the pool did not create must leave that view active.
TEST_F(PoolTest, ReleaseFreesOnlyItsOwnCopies) {
    TemplatePool<TestView> pool(*item, parent->GetTransform(), 2);
    TestView *copy = pool.GetFirstAvailable();
    TestView &stranger = MakeView("Stranger");

    pool.Release(&stranger);
    EXPECT_TRUE(stranger.GameObject().ActiveSelf());
    pool.Release(copy);
    EXPECT_FALSE(copy->GameObject().ActiveSelf());

    // The released copy was created first, so it is the one handed out again here. That is why the
    // final check can read the scale from copy.
    pool.GetFirstAvailable()->GetTransform().SetLocalScale(glm::vec3(3.0f));
    pool.SetAllToScaleOne();
    pool.ReleaseAll();
    auto active = pool.GetActiveTemplates();
    EXPECT_TRUE(active.begin() == active.end());
    EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// The range filters while it is being walked and takes no snapshot. It starts with copies 0, 1 and
// 2 active; during the first visit 2 goes off and 4 comes on, so the walk yields 0, 1, 4 where a
// snapshot would yield 0, 1, 2.
TEST_F(PoolTest, ActiveTemplatesReadEachFlagWhenReached) {
    TemplatePool<TestView> pool(*item, parent->GetTransform(), 5);
    std::vector<TestView *> copies;
    for (int i = 0; i < 5; ++i)
        copies.push_back(pool.GetFirstAvailable());
    // Taking all five first makes the indices in copies match the pool's creation order; the flags
    // are then set by hand.
    pool.ReleaseAll();
    for (int i : {0, 1, 2})
        copies[static_cast<size_t>(i)]->GameObject().SetActive(true);

    std::vector<TestView *> visited;
    for (TestView *active : pool.GetActiveTemplates()) {
        visited.push_back(active);
        if (active == copies[0]) {
            copies[2]->GameObject().SetActive(false);
            copies[4]->GameObject().SetActive(true);
        }
    }
    EXPECT_EQ(visited, (std::vector<TestView *>{copies[0], copies[1], copies[4]}));
}

} // namespace
} // namespace ui_framework_test
