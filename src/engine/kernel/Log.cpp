/*
 * Builds each log line once, hands it to the live captures, and then prints it to stderr if the
 * filter lets its level through. Captures put themselves on a shared list when constructed and
 * leave it when destroyed, so what they collect does not depend on the filter. One mutex guards
 * that list and each capture has another for its own lines; a write takes them in that order.
 */
#include "engine/kernel/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::atomic<LogFilter> gFilter{LogFilter::Verbose};
std::atomic<bool> gVerboseOverride{false};

// Function-local statics are built on first use, so logging or capturing during another file's
// static initialization finds them ready.
std::mutex &CapturesMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture *> &Captures() {
    static std::vector<LogCapture *> list;
    return list;
}

spdlog::logger &Output() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("castle", sink);
        l->set_pattern("%^%L%$ %v");
        // The lowest level, so the logger itself drops nothing and Passes alone decides.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Assert:
    case LogLevel::Exception:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}

} // namespace

std::string Log::Compose(std::string_view owner, std::string_view message) {
    if (owner.empty())
        return std::string(message);
    std::string line;
    // The extra 3 covers the brackets and the space: owner "Scene" and message "ready" give
    // "[Scene] ready", 5 + 5 + 3 = 13 characters.
    line.reserve(owner.size() + message.size() + 3);
    line += '[';
    line += owner;
    line += "] ";
    line += message;
    return line;
}

void Log::Write(LogLevel level, std::string_view owner, std::string_view message) {
    std::string line = Compose(owner, message);
    {
        // Held while the captures are filled, so a capture being destroyed on another thread waits
        // in its destructor until the loop is done with its pointer.
        std::lock_guard lock(CapturesMutex());
        for (LogCapture *capture : Captures())
            capture->Add({level, line});
    }
    if (Passes(level))
        Output().log(ToSpd(level), line);
}

void Log::SetFilter(LogFilter filter) {
    gFilter = filter;
}
LogFilter Log::GetFilter() {
    return gFilter;
}
void Log::SetVerboseOverride(bool on) {
    gVerboseOverride = on;
}

bool Log::Passes(LogLevel level) {
    if (gVerboseOverride.load() || gFilter.load() == LogFilter::Verbose)
        return true;
    return level == LogLevel::Error || level == LogLevel::Assert || level == LogLevel::Exception;
}

LogCapture::LogCapture() {
    std::lock_guard lock(CapturesMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CapturesMutex());
    auto &list = Captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::Add(LogLine line) {
    std::lock_guard lock(_mutex);
    _lines.push_back(std::move(line));
}

std::vector<LogLine> LogCapture::Lines() const {
    // The copy is made under the lock, so the caller can walk it while other threads log.
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine &l) { return l.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine &l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace engine
