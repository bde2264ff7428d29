#pragma once
// Keeps one record as one file in the data folder: compact JSON, raw deflate,
// Base64. The saved game's store is LocalStorageDao<GameDataVo> with the file
// name "/gamedata". A file that exists but cannot be read is moved aside,
// never overwritten, and Load answers failure. Save serialises on the caller's
// thread and leaves the encoding and the write to the store's SaveWriter;
// every other call first waits for that write.

#include "engine/files/DataFile.h"
#include "engine/files/IFileSystem.h"
#include "game/core/save/DataCompressor.h"
#include "game/core/save/FileHandling.h"
#include "game/core/save/IDao.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveRecordJson.h"
#include "game/core/save/SaveWriter.h"

#include "engine/kernel/Log.h"

#include <memory>
#include <string>

namespace game {

// Codes of the store's answers.
enum class SaveStoreCode : int {
    Ok = 0,
    WriteFailed = 1,      // the previous file, if any, is whole
    FileMovedAside = 2,   // the file could not be read and was moved aside
    FileNotMovedAside = 3 // the file could not be read and is still in place: it must not be overwritten
};

template <class T> class LocalStorageDao final : public ILocalStorageDao<T> {
public:
    using typename IDao<T>::SaveResponse;
    using typename IDao<T>::LoadResponse;

    // The file is `dataFolder` followed directly by `fileName` ("/gamedata").
    LocalStorageDao(engine::IFileSystem &files, std::string dataFolder, std::string fileName,
                    std::shared_ptr<const game::JsonSerializerSettings> settings, SaveEncoder encode = {})
        : _files(files), _dataFolder(std::move(dataFolder)), _fileName(std::move(fileName)),
          _jsonSerializerSettings(std::move(settings)), _writer(files, std::move(encode)) {}

    void Save(const T &vo, SaveResponse response = {}) override {
        SaveWriter::Answer answer;
        if (response) {
            answer = [response = std::move(response)](bool written) {
                response(written, written ? 0 : static_cast<int>(SaveStoreCode::WriteFailed));
            };
        }
        _writer.Submit(GetPath(), GetJson(vo), std::move(answer));
    }

    void Flush() override { _writer.Flush(); }

    void Load(LoadResponse response = {}) override {
        _writer.Flush();
        std::string path = GetPath();
        // With no write in flight, a temporary file is what a killed write left.
        _files.RemoveStaleTemporary(path);
        const engine::DataFileKind kind = _files.Kind(path);
        if (kind == engine::DataFileKind::Missing) {
            if (response)
                response(true, nullptr, 0);
            return;
        }
        std::string reason;
        bool isDamaged = kind != engine::DataFileKind::Regular;
        std::shared_ptr<T> record;
        if (isDamaged)
            reason = std::string(engine::UnreadableReason(kind));
        else
            record = Read(path, reason, isDamaged);
        if (record) {
            if (response)
                response(true, std::move(record), 0);
            return;
        }
        // Only content known to be bad is moved; a failed read may succeed later.
        SaveStoreCode code = isDamaged ? MoveAside(path, reason) : KeepInPlace(path, reason);
        if (response)
            response(false, nullptr, static_cast<int>(code));
    }

    // On the caller's thread, after the writer: one write in flight at most.
    bool Export(const T &vo, const std::string &path) override {
        _writer.Flush();
        return _writer.WriteNow(path, GetJson(vo));
    }

    std::shared_ptr<T> Import(const std::string &path) override {
        _writer.Flush();
        std::string reason;
        bool isDamaged = false;
        std::shared_ptr<T> record = Read(path, reason, isDamaged);
        if (!record)
            engine::Log::ErrorF(kOwner, "cannot import {0}: {1}", path, reason);
        return record;
    }

    void Remove() override {
        _writer.Flush();
        FileHandling::DeleteIfExists(_files, GetPath());
    }

    std::string GetJson(const T &vo) override { return SaveRecordJson<T>::ToJson(vo, *_jsonSerializerSettings); }

    const game::JsonSerializerSettings &JsonSerializerSettings() const override { return *_jsonSerializerSettings; }

    std::string GetPath() const { return _dataFolder + _fileName; }
    bool HasFile(const std::string &path) const { return _files.Exists(path); }

private:
    static constexpr std::string_view kOwner = "LocalStorageDao";

    // The record in the file; none with the reason when it cannot be had,
    // and `isDamaged` set when the file was read but its content is bad.
    std::shared_ptr<T> Read(const std::string &path, std::string &reason, bool &isDamaged) const {
        std::string text;
        engine::FileResult read = _files.ReadAllText(path, text);
        if (!read) {
            reason = read.message;
            return nullptr;
        }
        isDamaged = true;
        auto json = DataCompressor::UnzipStr2Str(text, &reason);
        if (!json)
            return nullptr;
        auto record = SaveRecordJson<T>::FromJson(*json, reason);
        isDamaged = record == nullptr;
        return record;
    }

    SaveStoreCode KeepInPlace(const std::string &path, const std::string &reason) {
        engine::Log::ErrorF(kOwner, "cannot read save file {0} ({1}); it stays in place", path, reason);
        return SaveStoreCode::FileNotMovedAside;
    }

    // Keeps an unreadable file under a new name beside it, so that nothing
    // writes over it; the name carries the UTC time of the move.
    SaveStoreCode MoveAside(const std::string &path, const std::string &reason) {
        const std::string aside = engine::SetAsideName(path, "damaged", [this](const std::string &name) {
            return _files.Kind(name) != engine::DataFileKind::Missing;
        });
        engine::FileResult moved = _files.Move(path, aside);
        if (!moved) {
            engine::Log::ErrorF(kOwner,
                                "cannot read save file {0} ({1}) and cannot move it aside to {2} ({3}); it stays "
                                "in place",
                                path, reason, aside, moved.message);
            return SaveStoreCode::FileNotMovedAside;
        }
        engine::Log::ErrorF(kOwner, "cannot read save file {0} ({1}); moved it aside to {2}", path, reason, aside);
        return SaveStoreCode::FileMovedAside;
    }

    engine::IFileSystem &_files;
    std::string _dataFolder;
    std::string _fileName;
    std::shared_ptr<const game::JsonSerializerSettings> _jsonSerializerSettings;
    SaveWriter _writer; // last: its thread ends before the rest goes
};

} // namespace game
