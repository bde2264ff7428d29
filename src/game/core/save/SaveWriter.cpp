/*
 * Encodes save text and writes it on a background thread. Submit fills a single waiting slot; Run
 * takes the job out under the mutex, writes it with the lock released and queues the result with
 * the job's answers. One condition variable serves both directions, waking the thread for work or
 * stopping and waking Flush when a write ends.
 */
#include "game/core/save/SaveWriter.h"

#include "game/core/save/DataCompressor.h"
#include "game/core/save/FileHandling.h"

#include "engine/kernel/Log.h"

#include <exception>

namespace game {
namespace {

constexpr std::string_view kOwner = "SaveWriter";

SaveEncoder DefaultEncoder() {
    return [](std::string_view json, std::string *error) { return DataCompressor::ZipStr2Str(json, error); };
}

} // namespace

SaveWriter::SaveWriter(engine::IFileSystem &files, SaveEncoder encode)
    : _files(files), _encode(encode ? std::move(encode) : DefaultEncoder()) {}

SaveWriter::~SaveWriter() {
    {
        // Set under the mutex, so Run cannot miss it between testing its condition and going to
        // sleep.
        std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable())
        _thread.join();
    DeliverAnswers();
}

void SaveWriter::Submit(std::string path, std::string json, Answer answer) {
    DeliverAnswers();
    {
        std::lock_guard lock(_mutex);
        if (!_waiting)
            _waiting.emplace();
        // Path and text are overwritten while answers pile up: if A and then B arrive before the
        // thread takes the slot, only B is written and both callers get B's result.
        _waiting->path = std::move(path);
        _waiting->json = std::move(json);
        if (answer)
            _waiting->answers.push_back(std::move(answer));
        if (!_thread.joinable())
            _thread = std::thread([this] { Run(); });
    }
    _changed.notify_all();
}

void SaveWriter::Flush() {
    {
        std::unique_lock lock(_mutex);
        // Both tests are needed, since the slot is already empty while its job is being written.
        _changed.wait(lock, [this] { return !_waiting && !_isWriting; });
    }
    DeliverAnswers();
}

bool SaveWriter::WriteNow(const std::string &path, std::string_view json) const {
    std::string reason;
    std::optional<std::string> text = _encode(json, &reason);
    if (!text) {
        engine::Log::ErrorF(kOwner, "cannot encode the save for {0} ({1}); nothing written", path, reason);
        return false;
    }
    return FileHandling::CreateDirectoryIfDoesntExistAndWriteAllText(_files, path, *text);
}

void SaveWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _waiting || _isStopping; });
        // Stopping also ends the wait, but a waiting job is still written first; the thread leaves
        // only when the slot is empty.
        if (!_waiting)
            return;
        Job job = std::move(*_waiting);
        _waiting.reset();
        _isWriting = true;
        lock.unlock();
        const bool written = WriteCaught(job);
        lock.lock();
        _isWriting = false;
        // Queued under the same lock that clears _isWriting, so a woken Flush finds the answers
        // ready.
        _finished.emplace_back(std::move(job.answers), written);
        _changed.notify_all();
    }
}

// An exception must not end the program from this thread; it is a failed write.
bool SaveWriter::WriteCaught(const Job &job) const {
    try {
        return WriteNow(job.path, job.json);
    } catch (const std::exception &error) {
        engine::Log::ErrorF(kOwner, "cannot write the save {0}: {1}", job.path, error.what());
    } catch (...) {
        engine::Log::ErrorF(kOwner, "cannot write the save {0}: unknown exception", job.path);
    }
    return false;
}

void SaveWriter::DeliverAnswers() {
    std::vector<std::pair<std::vector<SaveWriter::Answer>, bool>> finished;
    {
        std::lock_guard lock(_mutex);
        // Swapped out so that the callbacks run without the mutex; an answer that calls Submit
        // would otherwise deadlock.
        finished.swap(_finished);
    }
    for (auto &[answers, written] : finished) {
        for (auto &answer : answers)
            answer(written);
    }
}

} // namespace game
