#pragma once
// The save file's writer: one thread that encodes a record's JSON text and
// replaces the file through a temporary file, a sync and a rename, so that a
// save costs the frame only its serialisation. A hand-off never waits; a text
// handed over while an earlier one still waits replaces it (the newest wins),
// and at most one write is in flight. Answers come on the caller's thread,
// from the next hand-off, Flush or the destructor.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class IFileSystem;
}

namespace game {

// Turns a record's JSON text into the file's text; none, with the reason,
// when it cannot. The default is DataCompressor::ZipStr2Str.
using SaveEncoder = std::function<std::optional<std::string>(std::string_view json, std::string *error)>;

class SaveWriter {
public:
    // Whether the text, or a newer one that replaced it, reached the disk.
    using Answer = std::function<void(bool written)>;

    SaveWriter(engine::IFileSystem &files, SaveEncoder encode = {});
    // Finishes what was handed over, then answers it.
    ~SaveWriter();
    SaveWriter(const SaveWriter &) = delete;
    SaveWriter &operator=(const SaveWriter &) = delete;

    // Hands the text over for `path` and returns at once.
    void Submit(std::string path, std::string json, Answer answer = {});
    // Waits until everything handed over is on disk or has failed, then answers it.
    void Flush();

    // Encodes and writes on the calling thread; false (logged) on failure,
    // with the previous file whole.
    bool WriteNow(const std::string &path, std::string_view json) const;

private:
    struct Job {
        std::string path;
        std::string json;
        std::vector<Answer> answers;
    };

    void Run();
    bool WriteCaught(const Job &job) const;
    void DeliverAnswers(); // on the caller's thread

    engine::IFileSystem &_files;
    SaveEncoder _encode;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<Job> _waiting;
    bool _isWriting = false;
    bool _isStopping = false;
    std::vector<std::pair<std::vector<Answer>, bool>> _finished;
    std::thread _thread; // started by the first hand-off
};

} // namespace game
