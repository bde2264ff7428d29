/*
 * Checks that the injector table picks the right Construct from an object's dynamic class when the
 * caller holds only a Component reference. One pass over a registered class, an unregistered one
 * and one with an unbound dependency yields the three results Injected, Unknown and Failed.
 */
#include "engine/di/Injectors.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct Component {
    virtual ~Component() = default;
};
struct Padding {
    virtual ~Padding() = default;
    int filler = 7;
};
struct Service {
    std::string name = "service";
};
struct IMissing {
    virtual ~IMissing() = default;
};

// Padding first, so the Component part does not start the object.
struct BuildingView : Padding, Component, IInitAfterInject {
    void Construct(Service &s) { service = &s; }
    void InitAfterInject() override { isReady = service != nullptr; }
    Service *service = nullptr;
    bool isReady = false;
};
struct Unregistered : Component {};
struct NeedsMissing : Component {
    void Construct(IMissing &) { isConstructed = true; }
    bool isConstructed = false;
};

TEST(Injectors, InjectThroughTheBaseByTheDynamicClass) {
    Time time;
    Scope scope("Level", time);
    scope.Bind<Service>();
    ASSERT_TRUE(scope.Build());
    Injectors table;
    table.Register<BuildingView>();
    table.Register<NeedsMissing>();

    BuildingView view;
    Unregistered plain;
    NeedsMissing needy;
    // The array drops the static types, and the Component pointer to view is not the address of
    // the whole object, so the table has to adjust the pointer when it casts back.
    Component *components[] = {&view, &plain, &needy};
    LogCapture capture;

    EXPECT_EQ(table.Inject(scope, *components[0]), InjectResult::Injected);
    EXPECT_EQ(view.service, &scope.Resolve<Service>());
    EXPECT_TRUE(view.isReady);
    // A write through an unadjusted pointer could land in the Padding part.
    EXPECT_EQ(view.filler, 7);
    EXPECT_EQ(table.Inject(scope, *components[1]), InjectResult::Unknown);
    EXPECT_EQ(table.Inject(scope, *components[2]), InjectResult::Failed);
    EXPECT_FALSE(needy.isConstructed);
    EXPECT_TRUE(capture.Contains("needed by 'NeedsMissing'"));
}

} // namespace
} // namespace engine
