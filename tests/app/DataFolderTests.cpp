// Where the save file and preferences go, from the option and the environment.

#include "app/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
public:
    // A null `value` unsets the variable, while an empty string sets it to empty; the rows below
    // need both cases.
    ScopedEnv(const char *name, const char *value) : _name(name) {
        // The text is copied at once, because the pointer from getenv may not survive the setenv
        // that follows.
        if (const char *old = std::getenv(name))
            _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char *_name;
    std::optional<std::string> _old;
};

struct FolderRow {
    const char *option;
    const char *xdg;
    const char *home;
    const char *expected;
};

TEST(DataFolder, OptionThenXdgThenHomeWithoutTrailingSeparators) {
    const FolderRow rows[] = {
        {"/saves", "/xdg", "/home/p", "/saves"},
        {"/saves/", nullptr, nullptr, "/saves"},
        {"rel/dir///", nullptr, nullptr, "rel/dir"},
        {"/", nullptr, nullptr, "/"},
        {"", "/xdg", "/home/p", "/xdg/castle"},
        {"", "/xdg/", "/home/p", "/xdg/castle"},
        {"", "", "/home/p", "/home/p/.local/share/castle"},
        {"", nullptr, "/home/p/", "/home/p/.local/share/castle"},
        {"", nullptr, nullptr, ""},
    };
    for (const auto &row : rows) {
        // Both guards last for one row and restore the environment at the end of the iteration, so
        // no row sees values left by the row before.
        ScopedEnv xdg("XDG_DATA_HOME", row.xdg);
        ScopedEnv home("HOME", row.home);
        EXPECT_EQ(app::ResolveDataFolder(row.option), row.expected)
            << "option '" << row.option << "', XDG " << (row.xdg ? row.xdg : "(unset)") << ", HOME "
            << (row.home ? row.home : "(unset)");
    }
}

} // namespace
