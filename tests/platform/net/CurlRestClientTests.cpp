/*
 * Tests the asynchronous REST client, whose Get and Put return at once with a request that takes a
 * continuation. The network work runs off the main thread, and answers are delivered while the
 * scheduler updates, so the tests pump the scheduler until something arrives or a time bound
 * passes. Failed requests do not run their continuation; they are logged as errors, which the
 * tests read through a LogCapture. To show that nothing more arrives, a test pumps for a short
 * while longer and checks its flags.
 */
#include "platform/net/CurlRestClient.h"

#include "platform/net/LoopbackServer.h"
#include "platform/net/TlsLoopbackServer.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>

namespace {

using engine::LogLevel;
using engine::RestResponse;
using platform::CurlRestClient;
using platform::CurlRestOptions;
using Clock = std::chrono::steady_clock;

class CurlRestClientTest : public testing::Test {
protected:
    void SetUp() override {
        server.Http().set_pre_routing_handler([this](const httplib::Request &, httplib::Response &) {
            ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }

    // The timeout is well below the 5 s bound of PumpUntil, so a request that hangs is logged as
    // failed before the pump gives up.
    static CurlRestOptions Quick() {
        CurlRestOptions options;
        options.timeout = std::chrono::milliseconds(1500);
        return options;
    }

    // Runs main-thread updates until `done` holds or the bound passes.
    template <class Done> bool PumpUntil(Done done, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
        // The condition is tested before the first update, so one that already holds costs no
        // pumping. A condition that is always false turns this into a pump for a fixed time, which
        // is how the tests look for late arrivals.
        const auto until = Clock::now() + bound;
        while (!done()) {
            if (Clock::now() > until)
                return false;
            scheduler.RunUpdate();
            // Leaves time to the client's and the server's threads instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Pumps until the client logged an error for the request, and returns that line.
    std::string PumpUntilError(engine::LogCapture &log) {
        // The result is ignored on purpose: if no error came in time, the loop below finds no line
        // and the empty string fails the caller's checks.
        PumpUntil([&] { return log.Count(LogLevel::Error) > 0; });
        for (const engine::LogLine &line : log.Lines()) {
            if (line.level == LogLevel::Error)
                return line.text;
        }
        return {};
    }

    // Time comes before the scheduler, which is built from it. Clients are locals of the test
    // bodies, so they are destroyed before the scheduler they post to.
    engine::Time time;
    engine::Scheduler scheduler{time, "CurlRestClientTest"};
    testnet::LoopbackServer server;
    std::atomic<int> requests{0};
};

TEST_F(CurlRestClientTest, PutSendsTheJsonBodyAndEveryAnswerReachesTheContinuationOnTheMainThread) {
    // Filled in on a server thread. The main thread reads them only after the answer has arrived,
    // by which time the handler is done with them.
    std::string method, path, body, type;
    server.Http().Put("/DebugSaves/a.json", [&](const httplib::Request &req, httplib::Response &res) {
        method = req.method;
        path = req.path;
        body = req.body;
        type = req.get_header_value("Content-Type");
        res.set_content("{\"ok\":true}", "application/json");
    });
    server.Http().Get("/broken", [](const httplib::Request &, httplib::Response &res) {
        res.status = 500;
        res.set_content("boom", "text/plain");
    });
    CurlRestClient client(scheduler, Quick());
    const auto mainThread = std::this_thread::get_id();
    std::optional<RestResponse> put, broken;
    bool onMainThread = true;

    client.Put(server.Url("/DebugSaves/a.json"), "{\"Id\":\"a\"}").Then([&](const RestResponse &r) {
        // Combined with the earlier value, so a single continuation on the wrong thread keeps the
        // flag false.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        put = r;
    });
    client.Get(server.Url("/broken")).Then([&](const RestResponse &r) {
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        broken = r;
    });
    // Waits for both answers without assuming which comes first.
    ASSERT_TRUE(PumpUntil([&] { return put && broken; }));

    EXPECT_EQ(method, "PUT");
    EXPECT_EQ(path, "/DebugSaves/a.json");
    // The body must arrive byte for byte; the caller sets no content type, so the JSON type
    // checked next comes from the client.
    EXPECT_EQ(body, "{\"Id\":\"a\"}");
    EXPECT_EQ(type, "application/json");
    EXPECT_EQ(put->status, 200);
    EXPECT_EQ(put->body, "{\"ok\":true}");
    EXPECT_EQ(broken->status, 500) << "a status the server chose is an answer, not a client failure";
    EXPECT_EQ(broken->body, "boom");
    EXPECT_TRUE(onMainThread);
}

// One way for a request to fail, with a piece of the text the log must contain. The paths silent
// and closed are not routes but markers that the test replaces with a raw port's address.
struct FailureCase {
    const char *name;
    const char *path; // served as set up in the test
    const char *error;
};

// Lets GoogleTest show the case by name when a test fails.
void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << c.name;
}

class CurlRestFailureTest : public CurlRestClientTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CurlRestFailureTest, FailedRequestsRunNoContinuationAndLogWhy) {
    const FailureCase &c = GetParam();
    server.Http().Get("/hop", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/page"); });
    // The redirect's target exists and would answer normally, so a client that followed the
    // redirect would run the continuation and fail the test.
    server.Http().Get("/page", [](const httplib::Request &, httplib::Response &res) { res.set_content("{}", "a/b"); });
    server.Http().Get("/big", [](const httplib::Request &, httplib::Response &res) {
        // One byte over the limit of 1000 set below, sent with a length header.
        res.set_content(std::string(1001, 'x'), "application/json");
    });
    server.Http().Get("/big-chunked", [](const httplib::Request &, httplib::Response &res) {
        res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink &sink) {
            // Without a length header the overrun shows only while reading: ten chunks of 100
            // bytes reach the limit exactly, and the one byte sent at offset 1000 crosses it.
            if (offset >= 1001) {
                sink.done();
                return true;
            }
            // The temporary string lives until the end of this statement, so its data is valid for
            // the whole write.
            sink.write(std::string(100, 'x').data(), std::min<size_t>(100, 1001 - offset));
            return true;
        });
    });
    testnet::RawPort silent(testnet::RawPort::Mode::NeverAnswers);
    testnet::RawPort closed(testnet::RawPort::Mode::Refuses);
    std::string url = server.Url(c.path);
    // The raw ports get their addresses at run time, which is why the table can only name them by
    // a word.
    if (std::string(c.path) == "silent")
        url = "http://" + silent.Host() + "/x";
    if (std::string(c.path) == "closed")
        url = "http://" + closed.Host() + "/x";
    CurlRestOptions options = Quick();
    options.timeout = std::chrono::milliseconds(300);
    options.maxBodyBytes = 1000;
    CurlRestClient client(scheduler, options);
    // Set up before the request is made, so that no line logged for it is missed.
    engine::LogCapture log;
    bool answered = false;

    client.Get(url).Then([&](const RestResponse &) { answered = true; });
    std::string error = PumpUntilError(log);
    // A few more updates: nothing may arrive after the failure.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));

    EXPECT_FALSE(answered);
    // The line must name the method and the full address, so a failure in the log can be traced to
    // its request.
    EXPECT_NE(error.find("[CurlRestClient] GET " + url + " failed: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Failures, CurlRestFailureTest,
                         testing::Values(FailureCase{"Redirect", "/hop", "redirect (status 302) refused"},
                                         FailureCase{"BodyOverLimit", "/big", "body over 1000 bytes"},
                                         FailureCase{"ChunkedBodyOverLimit", "/big-chunked", "body over 1000 bytes"},
                                         FailureCase{"SilentServer", "silent", "no answer within 300 ms"},
                                         FailureCase{"ConnectionRefused", "closed", ""}),
                         [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(CurlRestClientTest, AddressesOutsideTheRulesSendNothing) {
    CurlRestClient client(scheduler, Quick());
    // Keeps the colon, so it can be put directly after a host.
    const std::string port = server.Host().substr(server.Host().find(':'));
    const std::string refused[] = {
        "http://192.0.2.1" + port + "/x.json", // plain http leaves the machine
        "ftp://127.0.0.1" + port + "/x.json",  "file:///etc/passwd", "not an address", "",
    };
    bool answered = false;
    for (const std::string &url : refused) {
        // A new capture for each address, so a line logged for an earlier one cannot satisfy this
        // check.
        engine::LogCapture log;
        client.Put(url, "{}").Then([&](const RestResponse &) { answered = true; });
        // Nothing has been pumped yet: the refusal must be logged inside the Put call itself.
        EXPECT_TRUE(log.Contains("[CurlRestClient] PUT " + url + " not sent: ")) << url;
    }
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(answered);
    // Stays at zero even after the pump above gave a request sent by mistake time to arrive.
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(CurlRestClientTest, ADisposedRequestDropsItsContinuation) {
    server.Http().Get("/a", [](const httplib::Request &, httplib::Response &res) { res.set_content("1", "a/b"); });
    server.Http().Get("/b", [](const httplib::Request &, httplib::Response &res) { res.set_content("2", "a/b"); });
    CurlRestClient client(scheduler, Quick());
    bool droppedRan = false;
    std::optional<RestResponse> kept;

    engine::RestRequest dropped = client.Get(server.Url("/a"));
    dropped.Then([&](const RestResponse &) { droppedRan = true; });
    // Disposed before any update has run, so even an answer that is already in cannot have been
    // delivered.
    dropped.Dispose();
    client.Get(server.Url("/b")).Then([&](const RestResponse &r) { kept = r; });
    // The second request acts as a clock: it was made later, so its arrival gives the first answer
    // a fair chance to show up wrongly. It also proves that disposing one request leaves the
    // others working.
    ASSERT_TRUE(PumpUntil([&] { return kept.has_value(); }));

    EXPECT_FALSE(droppedRan);
    EXPECT_EQ(kept->body, "2");
}

TEST_F(CurlRestClientTest, DisposalAbortsTheRunningRequestAndJoins) {
    testnet::RawPort silent(testnet::RawPort::Mode::NeverAnswers);
    CurlRestOptions options;
    // Far longer than the 30 s checked below, so only a real abort can bring Dispose back in time.
    options.timeout = std::chrono::seconds(60);
    auto client = std::make_unique<CurlRestClient>(scheduler, options);
    bool answered = false;
    client->Get("http://" + silent.Host() + "/x").Then([&](const RestResponse &) { answered = true; });
    client->Get("http://" + silent.Host() + "/y").Then([&](const RestResponse &) { answered = true; });
    // Gives the client time to get a request on its way, so that Dispose has something running to
    // abort.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const auto started = Clock::now();
    client->Dispose();
    const auto took = Clock::now() - started;
    client.reset();
    // Run after the client is gone: whatever it may have left on the scheduler must neither call a
    // continuation nor touch the destroyed client.
    scheduler.RunUpdate();

    EXPECT_FALSE(answered);
    EXPECT_LT(took, std::chrono::seconds(30)) << "disposal waited for the request's own timeout";
}

class CurlRestTlsTest : public CurlRestClientTest {
protected:
    void SetUp() override {
        // The override hides the base version, which has to be called by hand to install the
        // request counter.
        CurlRestClientTest::SetUp();
        tls.Https().Get("/DebugSaves/.json",
                        [](const httplib::Request &, httplib::Response &res) { res.set_content("{}", "a/b"); });
    }
    testnet::TlsLoopbackServer tls;
};

TEST_F(CurlRestTlsTest, AnUnknownCertificateIsRefusedAndNeverRetriedUnverified) {
    // These options name no certificate file of their own, so the test server's certificate is
    // unknown to the client.
    CurlRestClient client(scheduler, Quick());
    engine::LogCapture log;
    bool answered = false;

    client.Get(tls.Url("/DebugSaves/.json")).Then([&](const RestResponse &) { answered = true; });
    std::string error = PumpUntilError(log);
    // A second attempt without verification would show itself in this time, as an answer or as a
    // second error line.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));

    EXPECT_FALSE(answered);
    EXPECT_NE(error.find("failed: "), std::string::npos) << error;
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CurlRestTlsTest, TheSameServerIsReachedWhenItsCertificateIsTheTrustedAuthority) {
    CurlRestOptions options = Quick();
    // The only difference from the refusal test above, so success here shows that the refusal
    // there was about trust and not about a server that does not work.
    options.caFile = tls.CertificatePem();
    CurlRestClient client(scheduler, options);
    std::optional<RestResponse> answer;

    client.Get(tls.Url("/DebugSaves/.json")).Then([&](const RestResponse &r) { answer = r; });

    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{}");
}

} // namespace
