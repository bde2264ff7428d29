/*
 * Fills the row lists of one data container from CSV page texts. Run takes the lists in order, and
 * PopulateList carries each one through fetching, DecodeUtf8, SplitLines, header matching and cell
 * parsing into a RowBuffer. The buffer is moved into the container only after the whole page has
 * passed, so a failing page leaves its own list as it was while lists done earlier keep their new
 * rows. SetOutput and SetProgress call their listeners directly, in the middle of the run; a
 * listener may set abort, which Run looks at before the next list.
 */
#include "game/config/quorvel/ImportQueue.h"

#include "game/config/quorvel/FieldTable.h"
#include "game/config/quorvel/Utilities.h"

#include "engine/kernel/InvariantText.h"
#include "engine/kernel/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quorvel {
namespace {

constexpr const char *kOwner = "ImportQueue";

bool IsIdHeader(const std::string &header) {
    return engine::EqualsIgnoreCaseAscii(header, "id");
}

// Logs before the move, because the moved-from string may no longer hold the message.
ImportResult Fail(std::string error) {
    engine::Log::Error(kOwner, error);
    return {false, std::move(error)};
}

} // namespace

// Yields at least one line, even for empty text, so PopulateList can take front() unchecked. A
// text of two lines that ends in a newline gives three entries, the last one empty.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Steps over the second half of a "\r\n" pair, which would otherwise add an empty line
            // and shift the line numbers given in errors.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

std::string DecodeUtf8(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    if (bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    std::string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += bytes[i++];
            continue;
        }
        // Trailing bytes needed and the range of the first one (Unicode table 3-7).
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 could only begin overlong forms and 80 to BF are trailing bytes, so these
        // leads fall to the last branch and are replaced one byte at a time.
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            // Narrowing the first trailing byte shuts out overlong forms after E0 and surrogates
            // after ED.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            // Here the narrowing shuts out overlong forms after F0 and code points above U+10FFFF
            // after F4.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            text += kReplacement;
            ++i;
            continue;
        }
        size_t end = i + 1;
        int read = 0;
        for (; read < trailing && end < bytes.size(); ++read, ++end) {
            auto next = static_cast<unsigned char>(bytes[end]);
            if (next < low || next > high)
                break;
            // Only the first trailing byte has a special range; the later ones take 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        // A cut-off sequence is replaced once, as far as it was well-formed.
        if (read == trailing)
            text.append(bytes.substr(i, end - i));
        else
            text += kReplacement;
        // Resumes at the byte that broke the sequence, so that byte is read afresh: E2 82 41 gives
        // one U+FFFD and then "A".
        i = end;
    }
    return text;
}

std::string FolderPageSource::Address(const std::string &, const std::string &pageId) const {
    return _folder + "/" + pageId + ".csv";
}

// A file that cannot be opened counts as not started, which makes PopulateList set abort and
// report the address. Binary mode keeps the bytes as stored and leaves line ends to SplitLines.
PageText FolderPageSource::Fetch(const std::string &documentId, const std::string &pageId) {
    std::string path = Address(documentId, pageId);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {PageText::Status::NotStarted, {}, "cannot open " + path};
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        return {PageText::Status::Failed, {}, "cannot read " + path};
    return {PageText::Status::Ok, text.str(), {}};
}

ImportQueue::ImportQueue(DataContainerBase &container, std::vector<const RowListField *> listsInfos)
    : _container(container), _listsInfos(std::move(listsInfos)), _documentId(container.DocumentId()) {}

void ImportQueue::SetOutput(std::string text) {
    _output = std::move(text);
    if (onOutputChanged)
        onOutputChanged();
}

void ImportQueue::SetProgress(float value) {
    _progress = std::clamp(value, 0.0f, 1.0f);
    if (onProgressChanged)
        onProgressChanged();
}

float ImportQueue::ProgressElementDelta() const {
    return 1.0f / static_cast<float>(_listsInfos.size());
}

void ImportQueue::AdvanceThird() {
    // Counted in whole thirds so the last step lands on exactly 1.
    ++_thirdsDone;
    // With two lists there are six steps, so the fourth gives 4 / 6, about 0.67, and the sixth
    // exactly 1.
    SetProgress(static_cast<float>(static_cast<double>(_thirdsDone) / (3.0 * static_cast<double>(_listsInfos.size()))));
}

ImportResult ImportQueue::Run(IPageSource &source) {
    // Clears a request left from earlier, so only an abort raised during this run counts.
    abort = false;
    for (const RowListField *list : _listsInfos) {
        if (abort)
            break;
        ImportResult page = PopulateList(*list, source);
        if (!page.ok)
            return page;
    }
    // Also reached, with an ok result, when abort stopped the loop between pages; only a failing
    // page returns before it.
    if (onComplete)
        onComplete(_container);
    return {};
}

ImportResult ImportQueue::PopulateList(const RowListField &listInfo, IPageSource &source) {
    const FieldTableBase *fields = listInfo.Fields();
    // Counts as success so that Run goes on to the next list; nothing is fetched and the rows in
    // the container stay.
    if (fields == nullptr) {
        engine::Log::Error(kOwner, "Could not identify type of defs stored in " + listInfo.Name());
        return {};
    }
    const std::string &pageId = listInfo.PageName();
    SetOutput("Downloading page '" + pageId + "'...");
    PageText page = source.Fetch(_documentId, pageId);
    if (page.status == PageText::Status::NotStarted) {
        std::string error = "Bad URL '" + source.Address(_documentId, pageId) + "'";
        engine::Log::Error(kOwner, error);
        abort = true;
        return {false, error + ": " + page.error};
    }
    // A page that failed later ends the run with its own error; the tool reports it.
    if (page.status == PageText::Status::Failed)
        return {false, page.error};
    std::vector<std::string> lines = SplitLines(DecodeUtf8(page.text));
    AdvanceThird();

    SetOutput("Analysing headers...");
    std::vector<std::string> headerCells = Utilities::Split(lines.front());
    std::vector<std::string> headers;
    std::vector<size_t> headerColumns; // position of each kept header among all header cells
    std::optional<size_t> idColumn;
    // A blank header cell drops its whole column: "id,,Value" gives the headers id and Value with
    // headerColumns 0 and 2.
    for (size_t col = 0; col < headerCells.size(); ++col) {
        if (headerCells[col].empty())
            continue;
        if (!idColumn && IsIdHeader(headerCells[col]))
            idColumn = col;
        headers.push_back(headerCells[col]);
        headerColumns.push_back(col);
    }

    struct KeptLine {
        // Counted from 1 with the header line included; kept separately because skipped lines make
        // the index in `kept` differ from it.
        size_t lineNumber;
        std::vector<std::string> cells;
    };
    std::vector<KeptLine> kept;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The file's trailing newline leaves an empty last line; it is no row.
        if (lines[i].empty())
            continue;
        std::vector<std::string> cells = Utilities::Split(lines[i]);
        // idColumn counts from 0. With the id in the third column it is 2, and a line of two cells
        // is an error rather than a row without an id.
        if (idColumn && cells.size() <= *idColumn) {
            return Fail("Page '" + pageId + "' line " + std::to_string(i + 1) + ": " + std::to_string(cells.size()) +
                        " cells, the id column is " + std::to_string(*idColumn + 1));
        }
        // A row with an empty id is passed over silently. On a page without an id column every
        // non-empty line is kept.
        if (idColumn && cells[*idColumn].empty())
            continue;
        KeptLine line{i + 1, {}};
        // headerColumns is ascending, so a short line loses cells only at its end and
        // line.cells[j] still belongs to headers[j].
        for (size_t col : headerColumns) {
            if (col < cells.size())
                line.cells.push_back(std::move(cells[col]));
        }
        kept.push_back(std::move(line));
    }
    AdvanceThird();
    SetOutput("Populating list of defs '" + listInfo.Name() + "'<" + fields->TypeName() + ">...");

    std::vector<int> fieldOfHeader(headers.size(), -1);
    size_t cellsNeeded = 0;
    for (size_t j = 0; j < headers.size(); ++j) {
        int field = fields->Find(headers[j]);
        if (field < 0)
            continue;
        // Unmatched headers hold -1 and `field` is at least 0 here, so only a second column for
        // the same field is found.
        if (std::find(fieldOfHeader.begin(), fieldOfHeader.end(), field) != fieldOfHeader.end()) {
            return Fail("Page '" + pageId + "': two columns name the field " + headers[j]);
        }
        fieldOfHeader[j] = field;
        // Ends as one past the last matched header, so unmatched columns after it may be missing:
        // for id, Value, Note with no field Note, two cells are enough.
        cellsNeeded = j + 1;
    }

    std::unique_ptr<RowBuffer> rows = listInfo.NewRows();
    for (const KeptLine &line : kept) {
        // This check is what lets the loop below index line.cells for every matched header.
        if (line.cells.size() < cellsNeeded) {
            return Fail("Page '" + pageId + "' line " + std::to_string(line.lineNumber) + ": " +
                        std::to_string(line.cells.size()) + " cells, " + std::to_string(cellsNeeded) + " needed");
        }
        void *row = rows->Append();
        for (size_t j = 0; j < headers.size(); ++j) {
            if (fieldOfHeader[j] < 0)
                continue;
            auto index = static_cast<size_t>(fieldOfHeader[j]);
            const FieldInfo &info = fields->Info(index);
            // A cell that parses to nothing, such as an unknown enumeration name, leaves the field
            // as Append made it; an unreadable number still writes 0.
            if (auto value = Utilities::Parse(line.cells[j], info.kind, info.enumType)) {
                fields->SetErased(row, index, *value);
            }
        }
    }
    rows->MoveInto(_container);
    AdvanceThird();
    return {};
}

} // namespace quorvel
