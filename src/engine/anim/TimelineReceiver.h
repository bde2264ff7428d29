#pragma once
// Implemented by components whose methods a timeline calls by name. A
// `MethodTable` keeps the list short:
//
//     bool OnTimelineCall(std::string_view method) override {
//         static const MethodTable<CaptureZone> kMethods{
//             {"ShowVictoryUI", &CaptureZone::ShowVictoryUI},
//             {"LoadNextLevel", &CaptureZone::LoadNextLevel}};
//         return kMethods.Call(*this, method);
//     }

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ITimelineReceiver {
public:
    virtual ~ITimelineReceiver() = default;
    // Runs the method of that name; false when this component has none.
    virtual bool OnTimelineCall(std::string_view method) = 0;
};

// Names of a class's methods without arguments.
template <class T> class MethodTable {
public:
    using Method = void (T::*)();

    MethodTable(std::initializer_list<std::pair<std::string_view, Method>> methods) {
        for (const auto &[name, method] : methods)
            _methods.emplace_back(std::string(name), method);
    }

    bool Call(T &self, std::string_view name) const {
        for (const auto &[known, method] : _methods) {
            if (known == name) {
                (self.*method)();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::pair<std::string, Method>> _methods;
};

} // namespace engine
