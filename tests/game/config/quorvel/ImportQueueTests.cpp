/*
 * Runs the import queue on an in-memory page source and a three-list sample table, then checks the
 * rows, callbacks, progress and log lines that come out. The fixture puts one default row with id
 * "unset" in each list, so a list the run did not write can be told from one it replaced. A run
 * takes the lists in the order given and, for each, fetches the page, reads its headers and stores
 * its rows. The last tests leave the queue aside and check reading pages from a folder and
 * decoding UTF-8.
 */
#include "game/config/quorvel/ImportQueue.h"

#include "game/config/quorvel/RowList.h"

#include "game/config/quorvel/SampleTable.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using quorvel::ImportQueue;
using sample::Kind;
using sample::Row;
using sample::Table;

// A row list whose row type cannot be told.
class UntypedList final : public quorvel::RowListField {
public:
    // FakePages has no page "999", and an unreadable page ends a run with an error. The run can
    // therefore end ok only if this list is dropped before its page counts as a failure.
    UntypedList() : RowListField("mystery", "999") {}
    const quorvel::FieldTableBase *Fields() const override { return nullptr; }
    size_t RowCount(const quorvel::DataContainerBase &) const override { return 0; }
    const void *RowAt(const quorvel::DataContainerBase &, size_t) const override { return nullptr; }
    std::unique_ptr<quorvel::RowBuffer> NewRows() const override { return nullptr; }
};

// Serves pages from a map and records each fetch, so tests can check both what was imported and
// how far the run got.
class FakePages final : public quorvel::IPageSource {
public:
    std::map<std::string, std::string> pages; // by page id
    std::vector<std::string> fetched;
    std::function<void()> onFetch;

    std::string Address(const std::string &documentId, const std::string &pageId) const override {
        return documentId + "#" + pageId;
    }
    quorvel::PageText Fetch(const std::string &documentId, const std::string &pageId) override {
        // Recorded before onFetch runs, so a callback that looks at fetched.size() already counts
        // the current page.
        fetched.push_back(Address(documentId, pageId));
        if (onFetch)
            onFetch();
        auto found = pages.find(pageId);
        if (found == pages.end())
            return {quorvel::PageText::Status::NotStarted, {}, "no page " + pageId};
        return {quorvel::PageText::Status::Ok, found->second, {}};
    }
};

class ImportQueueTest : public testing::Test {
protected:
    // The table starts with one default row per list, and the pages hold different ids and counts
    // (a/1, b/2, c/3), so a page stored in the wrong list would show.
    void SetUp() override {
        table.SetDocumentId("doc");
        table.first = {Row{}};
        table.second = {Row{}};
        table.third = {Row{}};
        pages.pages["101"] = "id,count\na,1\n";
        pages.pages["102"] = "id,count\nb,2\n";
        pages.pages["103"] = "id,count\nc,3\n";
    }

    // Imports one page into `first` and returns the run's result.
    quorvel::ImportResult ImportFirst(const std::string &csv) {
        // Only page "101" is replaced. The table lives on between calls in one test, so a second
        // call shows whether the new rows replace the old ones.
        pages.pages["101"] = csv;
        ImportQueue queue(table, {&Table::First()});
        return queue.Run(pages);
    }

    Table table;
    FakePages pages;
    engine::LogCapture log;
};

TEST_F(ImportQueueTest, ThreeListsRaiseProgressInNineEqualStepsToOne) {
    ImportQueue queue(table, table.RowLists());
    std::vector<float> steps;
    // Progress is read inside the callback because the value has moved on by the time Run returns.
    queue.onProgressChanged = [&] { steps.push_back(queue.Progress()); };
    bool completed = false;
    queue.onComplete = [&](quorvel::DataContainerBase &container) { completed = &container == &table; };

    ASSERT_TRUE(queue.Run(pages).ok);

    EXPECT_TRUE(completed);
    ASSERT_EQ(steps.size(), 9u);
    // Three lists with three stages each give nine steps: the first is 1/9, the fourth 4/9, about
    // 0.444. The last must be exactly 1, not merely close to it, hence the separate check below.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], (i + 1) / 9.0f, 1e-6f) << "step " << i;
    EXPECT_EQ(steps.back(), 1.0f);
    EXPECT_EQ(table.first.at(0).id, "a");
    EXPECT_EQ(table.third.at(0).count, 3);
}

TEST_F(ImportQueueTest, OutputNamesEachStage) {
    ImportQueue queue(table, {&Table::First()});
    std::vector<std::string> outputs;
    // One list gives three outputs, one per stage. The text is copied at each change, as the next
    // stage overwrites it.
    queue.onOutputChanged = [&] { outputs.push_back(queue.Output()); };
    queue.Run(pages);
    EXPECT_EQ(outputs, (std::vector<std::string>{"Downloading page '101'...", "Analysing headers...",
                                                 "Populating list of defs 'first'<Row>..."}));
}

TEST_F(ImportQueueTest, AbortBetweenPagesCompletesWithEarlierPagesOnly) {
    ImportQueue queue(table, table.RowLists());
    // The flag goes up during the first fetch, when fetched.size() is 1. The page in flight is
    // still stored, and the queue stops before it asks for the second.
    pages.onFetch = [&] { queue.abort = pages.fetched.size() == 1; };
    int completions = 0;
    queue.onComplete = [&](quorvel::DataContainerBase &) { ++completions; };

    // A requested abort counts as a normal end: the result is ok and onComplete fires once. A page
    // that cannot be read gives neither.
    EXPECT_TRUE(queue.Run(pages).ok);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(pages.fetched.size(), 1u);
    EXPECT_EQ(table.first.at(0).id, "a");
    EXPECT_EQ(table.second.at(0).id, "unset");
}

TEST_F(ImportQueueTest, UnreadablePageAbortsAndKeepsEarlierPages) {
    // With the middle page gone, the run has one page to keep, one that fails and one it must not
    // reach.
    pages.pages.erase("102");
    ImportQueue queue(table, table.RowLists());
    bool completed = false;
    queue.onComplete = [&](quorvel::DataContainerBase &) { completed = true; };

    auto result = queue.Run(pages);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(completed);
    // The queue raises its own abort flag on failure; this test does not set it.
    EXPECT_TRUE(queue.abort);
    // The text after "Bad URL" is what Address() returns: document id, "#", page id.
    EXPECT_TRUE(log.Contains("[ImportQueue] Bad URL 'doc#102'"));
    EXPECT_EQ(table.first.at(0).id, "a");
    EXPECT_EQ(table.second.at(0).id, "unset");
    EXPECT_EQ(table.third.at(0).id, "unset") << "pages after the failure must not be imported";
}

TEST_F(ImportQueueTest, UntypedListIsSkippedWithErrorAndRunGoesOn) {
    UntypedList mystery;
    // The untyped list comes first, so the second list is filled only if the run goes on past the
    // error.
    ImportQueue queue(table, {&mystery, &Table::Second()});
    bool completed = false;
    queue.onComplete = [&](quorvel::DataContainerBase &) { completed = true; };

    EXPECT_TRUE(queue.Run(pages).ok);

    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains("[ImportQueue] Could not identify type of defs stored in mystery"));
    EXPECT_EQ(table.second.at(0).id, "b");
}

TEST_F(ImportQueueTest, IdColumnIsAnyCaseOfIdOnly) {
    // A blank id skips the line only when the column is the id column.
    ASSERT_TRUE(ImportFirst("count,ID\n1,\n2,x\n").ok);
    // "ID" is taken as the id column, so the line "1," has a blank id and is dropped. The line
    // "2,x" stays and gives count 2.
    ASSERT_EQ(table.first.size(), 1u);
    EXPECT_EQ(table.first[0].count, 2);

    ASSERT_TRUE(ImportFirst("count,BuildingID\n1,\n2,x\n").ok);
    // "BuildingID" is not the id column, so its blank cell drops nothing. The size is 2 and not 3,
    // which also shows that an import replaces the rows of the one before.
    EXPECT_EQ(table.first.size(), 2u);
}

TEST_F(ImportQueueTest, WithoutIdColumnEveryDataLineIsKept) {
    ASSERT_TRUE(ImportFirst("count,rate\n,\n5,0,5\n").ok);
    ASSERT_EQ(table.first.size(), 2u);
    // The line "," has two empty cells. An empty count cell is stored as 0, while a field without
    // a column would keep its default of -1.
    EXPECT_EQ(table.first[0].count, 0);
    EXPECT_EQ(table.first[1].rate, 0.0f) << "cells past the headers are ignored: 0 then 5";
}

TEST_F(ImportQueueTest, EmptyHeaderColumnIsDroppedAndUnknownHeaderImportsNothing) {
    // The second header is empty and "colour" matches no field of Row. Cells are still matched by
    // their original position, so count takes the fourth cell, 4.
    ASSERT_TRUE(ImportFirst("id,,colour,count\na,ignored,red,4\n").ok);
    ASSERT_EQ(table.first.size(), 1u);
    EXPECT_EQ(table.first[0].id, "a");
    EXPECT_EQ(table.first[0].count, 4) << "the dropped column must not shift later cells";
    EXPECT_EQ(table.first[0].rate, -1.0f) << "unmapped fields keep the row's defaults";
}

TEST_F(ImportQueueTest, CellsParseByFieldKind) {
    // Quotes keep a comma inside its cell: "x,1" stays one id, and "2,5" reaches the float parser
    // whole, where the comma acts as decimal point. The lines end in CR LF, so a CR left behind
    // would spoil the last header and the enum cell.
    ASSERT_TRUE(ImportFirst("id,count,rate,on,kind\r\n\"x,1\",7,\"2,5\",Yes,fancy\r\n").ok);
    ASSERT_EQ(table.first.size(), 1u);
    const Row &row = table.first[0];
    EXPECT_EQ(row.id, "x,1");
    EXPECT_EQ(row.count, 7);
    EXPECT_EQ(row.rate, 2.5f);
    EXPECT_TRUE(row.on);
    EXPECT_EQ(row.kind, Kind::Fancy);
}

TEST_F(ImportQueueTest, LineBreaksOfEveryKindSplitRows) {
    // The header ends in CR, "a" in CR LF and "b" in LF, while "c" ends with the text. A last line
    // without a break is still a row.
    ASSERT_TRUE(ImportFirst("id\ra\r\nb\nc").ok);
    ASSERT_EQ(table.first.size(), 3u);
    EXPECT_EQ(table.first[2].id, "c");
}

TEST_F(ImportQueueTest, EmptyLinesAreSkipped) {
    // The id is the second column here, so an empty line taken as data would be too short and fail
    // the page. It has to be skipped before that check.
    ASSERT_TRUE(ImportFirst("count,id\n1,a\n\n2,b\n").ok);
    EXPECT_EQ(table.first.size(), 2u);
}

TEST_F(ImportQueueTest, ShortLineFailsThePageWithItsLineNumber) {
    auto result = ImportFirst("id,count,rate\na,1,1\nb,2\n");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("'101' line 3"), std::string::npos) << result.error;
    ASSERT_EQ(table.first.size(), 1u) << "the page stores no row";
    EXPECT_EQ(table.first[0].id, "unset");
}

TEST_F(ImportQueueTest, LineShorterThanIdColumnFails) {
    // The line "2" has no cell where the id should be. That is an error, unlike a blank id cell,
    // which only drops the line.
    auto result = ImportFirst("count,id\n1,a\n2\n");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("line 3"), std::string::npos) << result.error;
    EXPECT_EQ(table.first.at(0).id, "unset");
}

TEST_F(ImportQueueTest, TwoHeadersNamingOneFieldEndTheRun) {
    ImportQueue queue(table, table.RowLists());
    pages.pages["101"] = "id,count,count\na,1,2\n";
    bool completed = false;
    queue.onComplete = [&](quorvel::DataContainerBase &) { completed = true; };

    auto result = queue.Run(pages);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(completed);
    // A single fetch shows that the fault ends the whole run and not just this page.
    EXPECT_EQ(pages.fetched.size(), 1u);
    EXPECT_EQ(table.first.at(0).id, "unset");
}

TEST(FolderPageSource, ReadsPageFileAndReportsMissingOne) {
    auto folder = std::filesystem::temp_directory_path() / "quorvel_pages_test";
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Fetch reads it.
    std::ofstream(folder / "42.csv") << "id\nz\n";
    quorvel::FolderPageSource source(folder.string());

    quorvel::PageText found = source.Fetch("doc", "42");
    EXPECT_EQ(found.status, quorvel::PageText::Status::Ok);
    EXPECT_EQ(found.text, "id\nz\n");
    // A missing file is reported through the status, the same one FakePages gives for an unknown
    // page.
    EXPECT_EQ(source.Fetch("doc", "43").status, quorvel::PageText::Status::NotStarted);
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// The name becomes the test name suffix, so it must be unique and hold only characters GoogleTest
// accepts there.
struct Utf8Case {
    const char *name;
    std::string bytes;
    std::string text;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes.
void PrintTo(const Utf8Case &c, std::ostream *os) {
    *os << c.name;
}

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, KeepsWellFormedTextAndReplacesEachBrokenSequenceOnce) {
    EXPECT_EQ(quorvel::DecodeUtf8(GetParam().bytes), GetParam().text);
}

// U+FFFD, the Unicode replacement character, encoded as UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// A sequence that starts well and is cut off gives one replacement for all its bytes, as in E2 82
// before "x". Where the first bytes can't begin a valid character, each byte is replaced by
// itself: C0 80 gives two and ED A0 80 three. A byte order mark is dropped at the start and kept
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeUtf8Test,
    testing::Values(
        Utf8Case{"WellFormed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        Utf8Case{"ByteOrderMarkAtStartOnly", "\xEF\xBB\xBFx\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
        Utf8Case{"Latin1Byte", "caf\xE9!", "caf" + kReplacement + "!"},
        Utf8Case{"LoneContinuation", "\x80x", kReplacement + "x"},
        Utf8Case{"Overlong", "\xC0\x80", kReplacement + kReplacement},
        Utf8Case{"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        Utf8Case{"CutOffBeforeAscii", "\xE2\x82x", kReplacement + "x"},
        Utf8Case{"CutOffAtEnd", "x\xF0\x9F\x98", "x" + kReplacement}),
    [](const testing::TestParamInfo<Utf8Case> &info) { return std::string(info.param.name); });

} // namespace
