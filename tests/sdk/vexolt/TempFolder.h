/*
 * Derives a directory from the running test's suite and name, empties it on construction and
 * deletes it on destruction. The helpers resolve relative paths against it. Construct it inside a
 * running test, since current_test_info() is null elsewhere.
 */
#pragma once
// A fresh folder per test under the test temp dir, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sdk_test {

class TempFolder {
public:
    TempFolder() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized names contain slashes, which would otherwise nest directories:
        // "Fields/Suite" becomes "Fields_Suite".
        for (char &c : name) {
            if (c == '/')
                c = '_';
        }
        _path = std::filesystem::path(::testing::TempDir()) / ("castle_" + name);
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }

    std::string Path() const { return _path.string(); }
    std::string Sub(const std::string &relative) const { return (_path / relative).string(); }

    void Write(const std::string &relative, const std::string &text) const {
        auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes here, so the text is readable once Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    bool Exists(const std::string &relative) const { return std::filesystem::exists(_path / relative); }

private:
    std::filesystem::path _path;
};

} // namespace sdk_test
