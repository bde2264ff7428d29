/*
 * Collects content problems in the order they are added, logs each one as it arrives, and formats
 * them as text.
 */
#include "engine/scene/ContentReport.h"

#include "engine/kernel/Log.h"

namespace engine {

std::string ContentProblem::ToString() const {
    // File "a.json", pointer "/x" and message "bad" give "a.json /x: bad"; an empty pointer gives
    // "a.json: bad".
    return pointer.empty() ? file + ": " + message : file + " " + pointer + ": " + message;
}

void ContentReport::Add(std::string file, std::string pointer, std::string message) {
    ContentProblem problem{std::move(file), std::move(pointer), std::move(message)};
    // Must come before the move below, which takes the strings out of `problem`.
    Log::Error("ContentReport", problem.ToString());
    _problems.push_back(std::move(problem));
}

std::vector<ContentProblem> ContentReport::ForFile(std::string_view file) const {
    std::vector<ContentProblem> found;
    for (const auto &problem : _problems) {
        if (problem.file == file)
            found.push_back(problem);
    }
    return found;
}

std::string ContentReport::ToString() const {
    std::string text;
    for (const auto &problem : _problems)
        text += problem.ToString() + "\n";
    return text;
}

} // namespace engine
