#pragma once
// Every problem found while loading content, each naming the file and the
// JSON pointer of the spot, e.g. `Game/Currency/Wood.json /fields/startValue:
// expected integer, got "free"`. Loading carries on past each problem; a
// test of the shipped content fails when any entry is present.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentProblem {
    std::string file;    // content path, e.g. "scenes/game.json"
    std::string pointer; // JSON pointer, "" for the whole file
    std::string message;

    std::string ToString() const;
};

class ContentReport {
public:
    // Records the problem and logs it as an error.
    void Add(std::string file, std::string pointer, std::string message);

    const std::vector<ContentProblem> &Problems() const { return _problems; }
    bool IsEmpty() const { return _problems.empty(); }
    size_t Count() const { return _problems.size(); }
    // The problems of one file.
    std::vector<ContentProblem> ForFile(std::string_view file) const;
    // One line per problem.
    std::string ToString() const;
    void Clear() { _problems.clear(); }

private:
    std::vector<ContentProblem> _problems;
};

} // namespace engine
