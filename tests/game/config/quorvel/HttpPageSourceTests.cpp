/*
 * Runs the import queue over real HTTP against a loopback server and checks the table, the error
 * and the log afterwards. The fixture's server holds page texts by page id; Run builds a page
 * source and a queue for the sample table's two sheets and keeps the abort flag and completion
 * count. The cases separate two kinds of failure: an address that is refused or unreachable is
 * logged as a bad URL and aborts, while a download that fails after contact only ends the run with
 * its error. Pages, answers and callbacks are set before Run.
 */
#include "game/config/quorvel/HttpPageSource.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/quorvel/RowsJson.h"
#include "game/config/quorvel/SampleTable.h"

#include "platform/net/CurlHttpClient.h"
#include "platform/net/LoopbackServer.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>

namespace {

using quorvel::ImportQueue;

using sample::Row;
using sample::Table;

std::string RowsOf(const Table &table) {
    return nlohmann::json{quorvel::WriteRows(Table::First(), table), quorvel::WriteRows(Table::Second(), table)}.dump();
}

// Serves the pages of one document by page id and notes every request.
class HttpPageSourceTest : public testing::Test {
protected:
    void SetUp() override {
        table.SetDocumentId("doc-1_A");
        // Each list starts with one default row whose id reads unset, so a test can tell an
        // untouched list from an imported one.
        table.first = {Row{}};
        table.second = {Row{}};
        pages["101"] = "id,count\na,1\nb,2\n";
        // The columns are swapped compared with page 101, so getting c as the id shows that
        // columns are matched by header name.
        pages["102"] = "count,id\n3,c\n";
        server.Http().Get(R"(/spreadsheets/d/([^/]+)/export)",
                          [this](const httplib::Request &req, httplib::Response &res) {
                              {
                                  // The handler runs on a server thread while the test thread
                                  // reads the list through Requests(), so both take the lock.
                                  // Noting comes first, so requests that end in an error are
                                  // listed too.
                                  std::lock_guard lock(mutex);
                                  requests.push_back(req.target);
                              }
                              if (answer) {
                                  answer(res);
                                  return;
                              }
                              auto page = pages.find(req.get_param_value("gid"));
                              // The document id occurs in the path and again in the query. Both
                              // must agree, the format must be csv and the page must be known, or
                              // the answer is 404, so a wrongly built address fails the import
                              // instead of passing unnoticed.
                              if (req.matches[1] != req.get_param_value("id") ||
                                  req.get_param_value("format") != "csv" || page == pages.end()) {
                                  res.status = 404;
                                  return;
                              }
                              res.set_content(page->second, "text/csv");
                          });
    }

    quorvel::ImportResult Run(const std::string &host) {
        quorvel::HttpPageSource source(*client, host, "http");
        ImportQueue queue(table, {&Table::First(), &Table::Second()});
        queue.onComplete = [&](quorvel::DataContainerBase &) { ++completions; };
        queue.onOutputChanged = [&] {
            if (onOutput)
                onOutput(queue.Output());
        };
        quorvel::ImportResult result = queue.Run(source);
        // The queue is local to this call, so its abort flag has to be copied out for the test.
        aborted = queue.abort;
        return result;
    }

    std::string PageUrl(const std::string &host, const std::string &page) const {
        return "http://" + host + "/spreadsheets/d/doc-1_A/export?format=csv&id=doc-1_A&gid=" + page;
    }

    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }

    testnet::LoopbackServer server;
    std::map<std::string, std::string> pages;
    std::mutex mutex;
    std::vector<std::string> requests;
    // The NeverAnswers case runs into this one-second limit, and its expected error text quotes
    // the 1000 ms.
    std::unique_ptr<platform::CurlHttpClient> client =
        platform::CurlHttpClient::ForLoopbackTests({std::chrono::milliseconds(1000)});
    Table table;
    std::function<void(const std::string &)> onOutput;
    std::function<void(httplib::Response &)> answer; // replaces every page's answer when set
    int completions = 0;
    bool aborted = false;
    engine::LogCapture log;
};

TEST_F(HttpPageSourceTest, PagesImportInOrderAndEqualTheFolderImportOfTheSameText) {
    ASSERT_TRUE(Run(server.Host()).ok);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/spreadsheets/d/doc-1_A/export?format=csv&id=doc-1_A&gid=101",
                                                    "/spreadsheets/d/doc-1_A/export?format=csv&id=doc-1_A&gid=102"}));
    auto folder = std::filesystem::temp_directory_path() /
                  ("quorvel_http_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // Binary mode keeps the line ends as the server sends them. Each temporary stream closes at
    // the end of its statement, so the files are complete before the folder import reads them.
    for (const auto &[id, text] : pages)
        std::ofstream(folder / (id + ".csv"), std::ios::binary) << text;
    Table fromFolder;
    quorvel::FolderPageSource folderSource(folder.string());
    ASSERT_TRUE(ImportQueue(fromFolder, {&Table::First(), &Table::Second()}).Run(folderSource).ok);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(RowsOf(table), RowsOf(fromFolder));
    EXPECT_EQ(table.second.at(0).id, "c");
}

TEST_F(HttpPageSourceTest, ServerGoneBeforeTheSecondPageIsABadUrlAndKeepsTheFirst) {
    // The queue announces a page before downloading it, so stopping the server inside this
    // callback falls exactly between the two downloads: page 101 is already in the table and page
    // 102 finds nobody listening.
    onOutput = [&](const std::string &output) {
        if (output == "Downloading page '102'...")
            server.Stop();
    };

    quorvel::ImportResult result = Run(server.Host());

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.Contains("[ImportQueue] Bad URL '" + PageUrl(server.Host(), "102") + "'")) << result.error;
    EXPECT_EQ(table.first.size(), 2u) << "the page imported before stays";
    EXPECT_EQ(table.second.at(0).id, "unset");
}

struct FailureCase {
    const char *name;
    std::function<void(httplib::Response &)> answer; // the first page's answer; none: a port that never answers
    const char *error;                               // part of the run's error
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << c.name;
}

class HttpPageFailureTest : public HttpPageSourceTest, public testing::WithParamInterface<FailureCase> {};

// A download that fails once the server was reached ends the run with its
// error; the queue adds no message and marks no abort of its own.
TEST_P(HttpPageFailureTest, EndsTheRunWithTheDownloadsError) {
    const FailureCase &c = GetParam();
    testnet::RawPort silent(testnet::RawPort::Mode::NeverAnswers);
    std::string host = silent.Host();
    if (c.answer) {
        answer = c.answer;
        host = server.Host();
    }
    auto started = std::chrono::steady_clock::now();

    quorvel::ImportResult result = Run(host);

    // Ten seconds is far above the one-second client limit, so this catches a download that hangs
    // without tripping on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // A backward search from position 0 can match only at the very start, so the error has to
    // begin with the page's name.
    EXPECT_EQ(result.error.rfind("page '101': ", 0), 0u) << result.error;
    EXPECT_FALSE(aborted);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // The answer with status 500 carries a well-formed page, so an untouched first row shows that
    // a failed download's body is not imported.
    EXPECT_EQ(table.first.at(0).id, "unset");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, HttpPageFailureTest,
    testing::Values(FailureCase{"Status500",
                                [](httplib::Response &res) {
                                    res.status = 500;
                                    res.set_content("id\nbroken\n", "text/csv");
                                },
                                "HTTP status 500"},
                    FailureCase{"DroppedMidBody",
                                [](httplib::Response &res) {
                                    // The announced length is 1000 bytes, but only 5 are written
                                    // (id, a line break, a, a line break) before the connection
                                    // closes, so the client sees a transfer cut short.
                                    res.set_content_provider(1000, "text/csv",
                                                             [](size_t, size_t, httplib::DataSink &sink) {
                                                                 sink.write("id\na\n", 5);
                                                                 return false; // closes the connection
                                                             });
                                },
                                "transfer closed"},
                    FailureCase{"BodyOverLimit",
                                [](httplib::Response &res) {
                                    // One byte past the limit, the smallest body that has to be
                                    // refused.
                                    res.set_content(std::string(platform::CurlHttpOptions::kMaxBodyBytes + 1, 'x'),
                                                    "text/csv");
                                },
                                "body over"},
                    FailureCase{"NeverAnswers", nullptr, "no answer within 1000 ms"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

struct TextCase {
    const char *name;
    std::string body;
    std::vector<std::string> ids;
};

void PrintTo(const TextCase &c, std::ostream *os) {
    *os << c.name;
}

class HttpPageTextTest : public HttpPageSourceTest, public testing::WithParamInterface<TextCase> {};

// The blank-id line shows the id column was found in the first header.
TEST_P(HttpPageTextTest, BodyIsReadAsUtf8Lines) {
    pages["101"] = GetParam().body;

    ASSERT_TRUE(Run(server.Host()).ok);

    std::vector<std::string> ids;
    for (const Row &row : table.first)
        ids.push_back(row.id);
    EXPECT_EQ(ids, GetParam().ids);
}

// The CR text ends without a line break, so its row b checks that an unterminated last line is
// still read. In NotUtf8 the lone byte E9 becomes the replacement character U+FFFD, bytes EF BF
// BD, while the valid pair C3 A9 is kept. Getting two ids there also shows that the line break
// after the bad byte survives.
INSTANTIATE_TEST_SUITE_P(
    Texts, HttpPageTextTest,
    testing::Values(TextCase{"LF", "id,count\n,9\na,1\nb,2\n", {"a", "b"}},
                    TextCase{"CRLF", "id,count\r\n,9\r\na,1\r\nb,2\r\n", {"a", "b"}},
                    TextCase{"CR", "id,count\r,9\ra,1\rb,2", {"a", "b"}},
                    TextCase{"ByteOrderMark", "\xEF\xBB\xBFid,count\r\n,9\r\na,1\r\n", {"a"}},
                    TextCase{"NotUtf8", "id\ncaf\xE9\n\xC3\xA9t\xE9\n", {"caf\xEF\xBF\xBD", "\xC3\xA9t\xEF\xBF\xBD"}}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

struct IdentifierCase {
    const char *name;
    std::string documentId;
    // Empty means the fixture's server is used, which leaves the document id as the only thing
    // under test.
    std::string host;
};

void PrintTo(const IdentifierCase &c, std::ostream *os) {
    *os << c.name;
}

class HttpPageIdentifierTest : public HttpPageSourceTest, public testing::WithParamInterface<IdentifierCase> {};

// Identifiers come from the asset, so none may reach another path or query;
// the host is the tool's but is checked all the same.
TEST_P(HttpPageIdentifierTest, UnsafeAddressPartsAreABadUrlWithoutARequest) {
    const IdentifierCase &c = GetParam();
    table.SetDocumentId(c.documentId);

    quorvel::ImportResult result = Run(c.host.empty() ? server.Host() : c.host);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(log.Contains("[ImportQueue] Bad URL '")) << result.error;
    // For the cases that use the fixture's server, an empty list shows that the address was
    // refused before anything was sent, not turned down by the server.
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(table.first.at(0).id, "unset");
}

// The first seven cases vary the document id. The last two keep the plain id doc and put the extra
// part in the host, a path in one and a user name in the other.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, HttpPageIdentifierTest,
    testing::Values(IdentifierCase{"Empty", "", ""}, IdentifierCase{"DotSegments", "../..", ""},
                    IdentifierCase{"Slash", "doc/export", ""}, IdentifierCase{"Query", "doc?format=csv&gid=7", ""},
                    IdentifierCase{"Fragment", "doc#x", ""}, IdentifierCase{"Escaped", "doc%2F", ""},
                    IdentifierCase{"Space", "doc 1", ""}, IdentifierCase{"HostWithPath", "doc", "127.0.0.1/evil"},
                    IdentifierCase{"HostWithUser", "doc", "user@127.0.0.1"}),
    [](const testing::TestParamInfo<IdentifierCase> &info) { return std::string(info.param.name); });

} // namespace
