#pragma once
// Game-wide logging: lines of the form "[Owner] message", filtered by level,
// with a capture hook that sees every line (tests read it).

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Assert, Exception };

// Which levels reach the output. Release keeps errors, assertions and exceptions.
enum class LogFilter { Release, Verbose };

struct LogLine {
    LogLevel level;
    std::string text; // "[Owner] message"
};

namespace detail {
// Bools print as "True"/"False"; everything else goes to fmt unchanged.
template <class T> decltype(auto) LogArg(const T &value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string_view(value ? "True" : "False");
    } else {
        return (value);
    }
}
} // namespace detail

class Log {
public:
    // Formats with fmt's "{0}"/"{}" placeholders. A bad pattern yields the
    // pattern itself rather than throwing out of a log call.
    template <class... Args> static std::string Format(std::string_view pattern, const Args &...args) {
        try {
            return fmt::format(fmt::runtime(pattern), detail::LogArg(args)...);
        } catch (const fmt::format_error &) {
            return std::string(pattern);
        }
    }

    static void Write(LogLevel level, std::string_view owner, std::string_view message);

    static void Info(std::string_view owner, std::string_view message) { Write(LogLevel::Info, owner, message); }
    static void Warning(std::string_view owner, std::string_view message) { Write(LogLevel::Warning, owner, message); }
    static void Error(std::string_view owner, std::string_view message) { Write(LogLevel::Error, owner, message); }
    static void Assert(std::string_view owner, std::string_view message) { Write(LogLevel::Assert, owner, message); }
    static void Exception(std::string_view owner, std::string_view message) {
        Write(LogLevel::Exception, owner, message);
    }

    template <class... Args> static void InfoF(std::string_view owner, std::string_view pattern, const Args &...args) {
        Write(LogLevel::Info, owner, Format(pattern, args...));
    }
    template <class... Args>
    static void WarningF(std::string_view owner, std::string_view pattern, const Args &...args) {
        Write(LogLevel::Warning, owner, Format(pattern, args...));
    }
    template <class... Args> static void ErrorF(std::string_view owner, std::string_view pattern, const Args &...args) {
        Write(LogLevel::Error, owner, Format(pattern, args...));
    }

    static void SetFilter(LogFilter filter);
    static LogFilter GetFilter();
    // While on, every level reaches the output whatever the filter says: the
    // command line's --verbose outlasts the build type's own filter.
    static void SetVerboseOverride(bool on);
    static bool Passes(LogLevel level);

    // Formats one line as it is written: "[Owner] message", or the message alone.
    static std::string Compose(std::string_view owner, std::string_view message);
};

// Sees every line written while it lives, whatever the filter. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLine line);
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

} // namespace engine
