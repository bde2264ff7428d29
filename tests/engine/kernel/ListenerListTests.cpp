#include "engine/kernel/ListenerList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
namespace {

// What a listener does to the list the first time it is called.
enum class Act { Add, Remove, RemoveEvery, Clear, Walk, Throw };
struct Step {
    Act act;
    char target = 0; // the listener added or removed
};

struct Probe {
    char name = 0;
    std::vector<Step> steps;
    bool called = false;
};

// One scenario: the listeners in the order they are added (a name may come
// twice: the same listener added twice), the steps each one takes on its
// first call, and the calls two walks make. A walk records each call by
// name; a nested walk records "[...]", an exception "!".
struct Scenario {
    const char *name;
    std::string added;
    std::vector<std::pair<char, std::vector<Step>>> steps;
    std::string firstWalk;
    std::string secondWalk;
};

void PrintTo(const Scenario &scenario, std::ostream *out) {
    *out << scenario.name;
}

const Scenario kScenarios[] = {
    {"called in the order added", "abc", {}, "abc", "abc"},
    {"one added during a walk waits for the next", "ab", {{'a', {{Act::Add, 'd'}}}}, "ab", "abd"},
    {"one removed before its turn is not called", "abc", {{'a', {{Act::Remove, 'c'}}}}, "ab", "ab"},
    {"removing itself or one already called spares the rest",
     "abc",
     {{'b', {{Act::Remove, 'b'}}}, {'c', {{Act::Remove, 'a'}}}},
     "abc",
     "c"},
    {"added twice is called twice and removed once leaves one", "aba", {{'b', {{Act::Remove, 'a'}}}}, "aba", "ba"},
    {"removing every entry of a listener", "abcb", {{'a', {{Act::RemoveEvery, 'b'}}}}, "ac", "ac"},
    {"removing one not in the list changes nothing", "ab", {{'a', {{Act::Remove, 'z'}}}}, "ab", "ab"},
    {"cleared during a walk ends it; one added after waits",
     "abc",
     {{'b', {{Act::Clear}, {Act::Add, 'd'}}}},
     "ab",
     "d"},
    {"a nested walk sees what was added before it began",
     "abc",
     {{'a', {{Act::Add, 'd'}, {Act::Walk}}}},
     "a[abcd]bc",
     "abcd"},
    {"a removal made in a nested walk holds for the outer one",
     "abc",
     {{'a', {{Act::Walk}}}, {'b', {{Act::Remove, 'c'}}}},
     "a[ab]b",
     "ab"},
    {"an exception ends the walk and keeps its changes",
     "abcd",
     {{'a', {{Act::Remove, 'c'}}}, {'b', {{Act::Throw}}}},
     "ab!",
     "abd"},
    {"an exception leaves every nested walk", "abc", {{'a', {{Act::Walk}}}, {'b', {{Act::Throw}}}}, "a[ab!", "abc"},
};

// Runs the scenarios over raw and over shared pointers.
template <class Pointer> class ListenerListTest : public ::testing::TestWithParam<Scenario> {
protected:
    void Check(const Scenario &scenario) {
        for (const auto &[name, steps] : scenario.steps)
            ProbeNamed(name).steps = steps;
        for (char name : scenario.added)
            _list.Add(PointerTo(name));
        EXPECT_EQ(WalkAndRecord(), scenario.firstWalk);
        // Every change of the first walk has settled: the count is what the
        // second walk calls, as its listeners change nothing any more.
        EXPECT_EQ(_list.Count(), scenario.secondWalk.size());
        EXPECT_EQ(WalkAndRecord(), scenario.secondWalk);
    }

private:
    std::string WalkAndRecord() {
        _calls.clear();
        try {
            Walk();
        } catch (const std::runtime_error &) {
            _calls += '!';
        }
        return _calls;
    }

    void Walk() {
        _list.ForEach([this](Probe &probe) {
            _calls += probe.name;
            if (std::exchange(probe.called, true))
                return;
            for (const Step &step : probe.steps)
                Take(step);
        });
    }

    void Take(const Step &step) {
        switch (step.act) {
        case Act::Add:
            _list.Add(PointerTo(step.target));
            break;
        case Act::Remove:
            _list.Remove(ProbeNamed(step.target));
            break;
        case Act::RemoveEvery:
            _list.RemoveIf([&](const Probe &probe) { return probe.name == step.target; });
            break;
        case Act::Clear:
            _list.Clear();
            break;
        case Act::Walk:
            _calls += '[';
            Walk();
            _calls += ']';
            break;
        case Act::Throw:
            throw std::runtime_error("listener failed");
        }
    }

    std::shared_ptr<Probe> &Owned(char name) {
        auto &probe = _probes[static_cast<unsigned char>(name)];
        if (!probe)
            probe = std::make_shared<Probe>(Probe{name, {}, false});
        return probe;
    }
    Probe &ProbeNamed(char name) { return *Owned(name); }
    Pointer PointerTo(char name) {
        if constexpr (std::is_pointer_v<Pointer>)
            return Owned(name).get();
        else
            return Owned(name);
    }

    ListenerList<Pointer> _list;
    std::string _calls;
    std::shared_ptr<Probe> _probes[128];
};

using RawListenerList = ListenerListTest<Probe *>;
using SharedListenerList = ListenerListTest<std::shared_ptr<Probe>>;

TEST_P(RawListenerList, ChangesDuringAWalk) {
    Check(GetParam());
}
TEST_P(SharedListenerList, ChangesDuringAWalk) {
    Check(GetParam());
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario> &info) {
    std::string name = info.param.name;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RawListenerList, ::testing::ValuesIn(kScenarios), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Scenarios, SharedListenerList, ::testing::ValuesIn(kScenarios), ScenarioName);

TEST(ListenerList, RemovedEntriesDoNotCountWhileTheWalkStillRuns) {
    int a = 0, b = 0, c = 0;
    ListenerList<int *> list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.ForEach([&](int &listener) {
        if (&listener != &a)
            return;
        list.Remove(b);
        EXPECT_EQ(list.Count(), 2u);
        EXPECT_FALSE(list.Contains(b));
        EXPECT_TRUE(list.Contains(c));
        EXPECT_EQ(list.CountIf([&](const int &l) { return &l == &c; }), 1u);
    });
    EXPECT_EQ(list.Count(), 2u);
}

// The list is the only owner: without the walk's own copy, the listener
// would be freed while its call still runs (the sanitizer build sees that).
TEST(ListenerList, ASharedListenerRemovingItselfLivesUntilItsCallReturns) {
    struct SelfRemoving {
        ListenerList<std::shared_ptr<SelfRemoving>> *list = nullptr;
        std::string name = "self-removing";
        std::string seen;
    };
    ListenerList<std::shared_ptr<SelfRemoving>> list;
    // Not make_shared: the weak watch below would keep the storage of such a
    // listener, and so hide a use after its end.
    std::shared_ptr<SelfRemoving> listener(new SelfRemoving);
    listener->list = &list;
    std::weak_ptr<SelfRemoving> watch = listener;
    list.Add(std::move(listener));

    std::string seen;
    list.ForEach([&](SelfRemoving &self) {
        self.list->Clear();
        seen = self.name;
    });
    EXPECT_EQ(seen, "self-removing");
    EXPECT_TRUE(watch.expired()) << "once its call returned, the removed listener is let go";
}

// A listener let go by the list may change the list from its destructor.
TEST(ListenerList, AListenerLetGoMayChangeTheListFromItsDestructor) {
    struct Leaving {
        std::function<void()> onFreed;
        ~Leaving() {
            if (onFreed)
                onFreed();
        }
    };
    ListenerList<std::shared_ptr<Leaving>> list;
    auto first = std::make_shared<Leaving>();
    auto second = std::make_shared<Leaving>();
    auto third = std::make_shared<Leaving>();
    Leaving &secondRef = *second;
    first->onFreed = [&] {
        list.Remove(secondRef);
        list.Add(std::make_shared<Leaving>());
    };
    list.Add(std::move(first));
    list.Add(std::move(second));
    list.Add(third);

    list.RemoveIf([&](const Leaving &leaving) { return &leaving != third.get(); });
    EXPECT_EQ(list.Count(), 2u) << "the third and the one added while the first was let go";
    EXPECT_TRUE(list.Contains(*third));
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
} // namespace engine
