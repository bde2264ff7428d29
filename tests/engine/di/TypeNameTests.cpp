/*
 * Pins down how ShortTypeName prints a type: qualifiers vanish from the outer name and from
 * template arguments alike, so a Box of Widget loses outer::inner twice but keeps its brackets,
 * and int passes through unchanged.
 */
#include "engine/di/TypeName.h"

#include <gtest/gtest.h>

namespace outer::inner {
struct Widget {};
template <class T> struct Box {};
} // namespace outer::inner

namespace engine {
namespace {

struct Hidden {};

TEST(ShortTypeName, DropsNamespacesEverywhereInTheName) {
    EXPECT_EQ(ShortTypeName<outer::inner::Widget>(), "Widget");
    EXPECT_EQ(ShortTypeName<outer::inner::Box<outer::inner::Widget>>(), "Box<Widget>");
    EXPECT_EQ(ShortTypeName<Hidden>(), "Hidden") << "anonymous namespaces are qualifiers too";
    EXPECT_EQ(ShortTypeName<outer::inner::Box<Hidden>>(), "Box<Hidden>");
    EXPECT_EQ(ShortTypeName<int>(), "int");
}

} // namespace
} // namespace engine
