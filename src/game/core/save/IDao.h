#pragma once
// Storage of one record type. Load answers before it returns; a save's answer
// may come later, on the caller's thread, and at the latest from Flush.

#include <functional>
#include <memory>
#include <string>

namespace game {

class JsonSerializerSettings;

template <class T> class IDao {
public:
    using SaveResponse = std::function<void(bool success, int code)>;
    using LoadResponse = std::function<void(bool success, std::shared_ptr<T> record, int code)>;

    virtual ~IDao() = default;

    // Takes the record as it is now; the write itself may finish later.
    virtual void Save(const T &vo, SaveResponse response = {}) = 0;
    // Returns once every save handed over is on disk or has failed, and answered.
    virtual void Flush() = 0;
    // No file answers success with no record.
    virtual void Load(LoadResponse response = {}) = 0;
    // The record in the file format at a full path; false (logged) on failure.
    virtual bool Export(const T &vo, const std::string &path) = 0;
    // The record read from a full path; null (logged) when it cannot be read.
    virtual std::shared_ptr<T> Import(const std::string &path) = 0;
    // Deletes the file when it exists.
    virtual void Remove() = 0;
};

template <class T> class ILocalStorageDao : public IDao<T> {
public:
    // The record's JSON text, neither compressed nor Base64-encoded.
    virtual std::string GetJson(const T &vo) = 0;
    virtual const game::JsonSerializerSettings &JsonSerializerSettings() const = 0;
};

} // namespace game
