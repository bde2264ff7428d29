#pragma once
// One authoring-time import run over one table asset: each tagged row list
// is filled from its spreadsheet page, one page after another.

#include "game/config/quorvel/DataContainerBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// Where page texts come from. The game ships no downloader: the tool reads
// exported pages from a folder, tests use a fake.
class IPageSource {
public:
    virtual ~IPageSource() = default;
    // Where the page of a document lives, as shown in errors.
    virtual std::string Address(const std::string &documentId, const std::string &pageId) const = 0;
    // The page's CSV text, or nothing when it cannot be read.
    virtual std::optional<std::string> Fetch(const std::string &address) = 0;
};

// Reads "<folder>/<page id>.csv".
class FolderPageSource final : public IPageSource {
public:
    explicit FolderPageSource(std::string folder) : _folder(std::move(folder)) {}
    std::string Address(const std::string &documentId, const std::string &pageId) const override;
    std::optional<std::string> Fetch(const std::string &address) override;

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

} // namespace quorvel
