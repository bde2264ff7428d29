#pragma once
// Small services for scope tests: each notes what happens to it in a journal.

#include "engine/di/Hooks.h"

#include <string>
#include <vector>

namespace engine::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string &line) { lines.push_back(line); }
};

// Notes its making, every hook and its freeing, under its name.
class Tracker : public IInitializable,
                public ITickable,
                public ILateTickable,
                public IFixedTickable,
                public IDisposable {
public:
    Tracker(Journal &journal, std::string &name) : _journal(journal), _name(name) { Note("make"); }
    ~Tracker() override { Note("free"); }
    void Initialize() override { Note("init"); }
    void Tick() override { Note("tick"); }
    void LateTick() override { Note("late"); }
    void FixedTick() override { Note("fixed"); }
    void Dispose() override { Note("dispose"); }
    const std::string &Name() const { return _name; }

private:
    void Note(const char *what) { _journal.Add(std::string(what) + " " + _name); }
    Journal &_journal;
    std::string _name;
};

} // namespace engine::test
