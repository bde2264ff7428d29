#pragma once
// One authoring-time import run over one table asset: each tagged row list
// is filled from its spreadsheet page, one page after another.

#include "game/config/quorvel/DataContainerBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// What fetching a page brought back.
struct PageText {
    enum class Status {
        Ok,
        NotStarted, // the page could not be asked for at all (bad address, nothing there to reach)
        Failed,     // asked for, then failed
    };
    Status status = Status::Ok;
    std::string text;  // the page's bytes when Ok
    std::string error; // why not, otherwise
};

// Where page texts come from: exported pages in a folder, or the spreadsheet
// service (HttpPageSource).
class IPageSource {
public:
    virtual ~IPageSource() = default;
    // Where the page of a document lives, as shown in errors.
    virtual std::string Address(const std::string &documentId, const std::string &pageId) const = 0;
    virtual PageText Fetch(const std::string &documentId, const std::string &pageId) = 0;
};

// Reads "<folder>/<page id>.csv".
class FolderPageSource final : public IPageSource {
public:
    explicit FolderPageSource(std::string folder) : _folder(std::move(folder)) {}
    std::string Address(const std::string &documentId, const std::string &pageId) const override;
    PageText Fetch(const std::string &documentId, const std::string &pageId) override;

private:
    std::string _folder;
};

// How a run ended. A failed run leaves the pages imported before it.
struct ImportResult {
    bool ok = true;
    std::string error;
};

class ImportQueue {
public:
    ImportQueue(DataContainerBase &container, std::vector<const RowListField *> listsInfos);

    // Imports every page in order while `abort` is clear, then calls
    // `onComplete`. A failing page ends the run without `onComplete`.
    ImportResult Run(IPageSource &source);

    const std::string &Output() const { return _output; }
    void SetOutput(std::string text);
    float Progress() const { return _progress; }
    void SetProgress(float value);
    // The share of one page: 1 / number of row lists.
    float ProgressElementDelta() const;

    std::function<void(DataContainerBase &)> onComplete;
    std::function<void()> onOutputChanged;
    std::function<void()> onProgressChanged;
    bool abort = false;

private:
    ImportResult PopulateList(const RowListField &listInfo, IPageSource &source);
    // Each page raises the progress by a third of its share three times.
    void AdvanceThird();

    DataContainerBase &_container;
    std::vector<const RowListField *> _listsInfos;
    std::string _documentId;
    std::string _output;
    float _progress = 0.0f;
    int _thirdsDone = 0;
};

// The rows of a text, split at "\r\n", "\r" or "\n".
std::vector<std::string> SplitLines(std::string_view text);

// Page bytes read as UTF-8: a leading byte order mark is dropped and every
// ill-formed sequence becomes U+FFFD, so the rows are valid UTF-8 text.
std::string DecodeUtf8(std::string_view bytes);

} // namespace quorvel
