/*
 * Checks the blocking HTTP client's rules on addresses, redirects, body size and time against a
 * server on this machine. A client built directly speaks HTTPS only, while one from
 * ForLoopbackTests also accepts plain HTTP to 127.0.0.1. The fixture counts the requests that
 * reach its server, so a test can show that a refused address was not contacted. Results separate
 * an address turned down up front (NotStarted) from a request that went wrong later (Failed).
 */
#include "platform/net/CurlHttpClient.h"

#include "platform/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>

namespace {

using engine::HttpOutcome;
using platform::CurlHttpClient;
using platform::CurlHttpOptions;

class CurlHttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        // Runs ahead of routing for each request, so requests to unknown paths are counted too.
        // Returning Unhandled lets the normal routes answer.
        server.Http().set_pre_routing_handler([this](const httplib::Request &, httplib::Response &) {
            ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.Http().Get(
            "/page", [](const httplib::Request &, httplib::Response &res) { res.set_content("id\na\n", "text/csv"); });
    }

    // One second is plenty for a local server and keeps a request that hangs from stalling the
    // whole run.
    CurlHttpOptions Quick() const {
        CurlHttpOptions options;
        options.timeout = std::chrono::milliseconds(1000);
        return options;
    }

    testnet::LoopbackServer server;
    // Raised on the server's threads and read on the test's thread, hence atomic.
    std::atomic<int> requests{0};
};

struct RedirectCase {
    const char *name;
    std::string location; // "{host}" is the loopback server's
    HttpOutcome outcome;
    const char *error; // part of the error, when not Ok
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RedirectCase &c, std::ostream *os) {
    *os << c.name;
}

class CurlRedirectTest : public CurlHttpClientTest, public testing::WithParamInterface<RedirectCase> {};

TEST_P(CurlRedirectTest, FollowsOnlyWithinTheSchemeAndTheAllowedHosts) {
    const RedirectCase &c = GetParam();
    // The port is known only once the server runs, after the table of cases was written, so the
    // placeholder is filled in here. The 6 is the length of "{host}".
    std::string location = c.location;
    if (auto at = location.find("{host}"); at != std::string::npos)
        location.replace(at, 6, server.Host());
    // Holding location by reference works because Get blocks until the exchange is over. In the
    // ToItself case the target is /hop again, so the client goes round until it reaches its
    // redirect limit.
    server.Http().Get("/hop", [&](const httplib::Request &, httplib::Response &res) { res.set_redirect(location); });
    auto client = CurlHttpClient::ForLoopbackTests(Quick());

    engine::HttpResponse response = client->Get(server.Url("/hop"));

    EXPECT_EQ(response.outcome, c.outcome) << response.error;
    if (c.outcome == HttpOutcome::Ok) {
        EXPECT_EQ(response.body, "id\na\n");
    } else {
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        // A refused redirect must not hand over the body of any answer on the way.
        EXPECT_TRUE(response.body.empty());
    }
}

// The last argument turns each case's name into the test's name, so names have to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Redirects, CurlRedirectTest,
                         testing::Values(RedirectCase{"SameSchemeAndHost", "http://{host}/page", HttpOutcome::Ok, ""},
                                         RedirectCase{"RelativeLocation", "/page", HttpOutcome::Ok, ""},
                                         RedirectCase{"ToAnotherScheme", "https://{host}/page", HttpOutcome::Failed,
                                                      "redirect from http to https refused"},
                                         // Refused before any connection: plain HTTP goes to 127.0.0.1 only.
                                         RedirectCase{"PlainHttpElsewhere", "http://192.0.2.1/page",
                                                      HttpOutcome::Failed, "only https is allowed"},
                                         RedirectCase{"ToItself", "/hop", HttpOutcome::Failed, "too many redirects"}),
                         [](const testing::TestParamInfo<RedirectCase> &info) { return std::string(info.param.name); });

TEST_F(CurlHttpClientTest, AddressesOutsideTheRulesAreRefusedBeforeAnyConnection) {
    CurlHttpClient shipped(Quick());
    auto loopback = CurlHttpClient::ForLoopbackTests(Quick());
    // Cut from the colon on, so the result has the form \":8080\" and can be put straight after
    // another host name.
    const std::string port = server.Host().substr(server.Host().find(':'));
    struct Case {
        // A reference, so the table can hold clients that are owned in different ways; both are
        // declared before it and outlive it.
        engine::IHttpClient &client;
        std::string url;
    };
    const Case cases[] = {
        {shipped, server.Url("/page")},                   // the shipped client speaks HTTPS only
        {*loopback, "http://localhost" + port + "/page"}, // plain HTTP to 127.0.0.1 itself only
        {*loopback, "ftp://127.0.0.1" + port + "/page"},
        {*loopback, "not an address"},
    };
    for (const Case &c : cases) {
        engine::HttpResponse response = c.client.Get(c.url);
        EXPECT_EQ(response.outcome, HttpOutcome::NotStarted) << c.url;
        EXPECT_FALSE(response.error.empty()) << c.url;
    }
    // The first two rows name the live server's own port, so a client that connected before
    // checking the address would be counted here.
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(CurlHttpClientTest, HttpsIsVerifiedSoAPlainServerNeverYieldsABody) {
    CurlHttpClient shipped(Quick());
    // This port speaks plain HTTP, so the TLS handshake cannot succeed. Falling back to plain HTTP
    // would fetch the page, and the checks below would catch that.
    engine::HttpResponse response = shipped.Get("https://" + server.Host() + "/page");
    EXPECT_NE(response.outcome, HttpOutcome::Ok);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlHttpClientTest, BodyLimitHoldsWithAndWithoutALengthHeader) {
    CurlHttpOptions options = Quick();
    options.maxBodyBytes = 1000;
    auto client = CurlHttpClient::ForLoopbackTests(options);
    // One body exactly at the limit and one a single byte over it: 1000 bytes must pass and 1001
    // must fail.
    const std::string fits(1000, 'x');
    const std::string over(1001, 'x');
    server.Http().Get("/fits",
                      [&](const httplib::Request &, httplib::Response &res) { res.set_content(fits, "text/csv"); });
    server.Http().Get("/sized",
                      [&](const httplib::Request &, httplib::Response &res) { res.set_content(over, "text/csv"); });
    // Chunked answers carry no length header, so the client cannot refuse this one up front and
    // has to count the bytes as they come in.
    server.Http().Get("/chunked", [&](const httplib::Request &, httplib::Response &res) {
        res.set_chunked_content_provider("text/csv", [&](size_t offset, httplib::DataSink &sink) {
            if (offset >= over.size()) {
                sink.done();
                return true;
            }
            // The offset is the number of bytes sent so far. Ten calls send 100 bytes each, the
            // eleventh sends min(100, 1001 - 1000) = 1, and the next call finds the offset at 1001
            // and ends the body.
            sink.write(over.data() + offset, std::min<size_t>(100, over.size() - offset));
            return true;
        });
    });

    EXPECT_EQ(client->Get(server.Url("/fits")).body, fits);
    for (const char *path : {"/sized", "/chunked"}) {
        engine::HttpResponse response = client->Get(server.Url(path));
        EXPECT_EQ(response.outcome, HttpOutcome::Failed) << path;
        EXPECT_NE(response.error.find("body over 1000 bytes"), std::string::npos) << response.error;
    }
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
    // The peer stays silent, so only the client's own timeout can end the request.
    testnet::RawPort silent(testnet::RawPort::Mode::NeverAnswers);
    CurlHttpOptions options = Quick();
    options.timeout = std::chrono::milliseconds(300);
    auto client = CurlHttpClient::ForLoopbackTests(options);

    engine::HttpResponse response = client->Get("http://" + silent.Host() + "/page");

    EXPECT_EQ(response.outcome, HttpOutcome::Failed);
    EXPECT_NE(response.error.find("no answer within 300 ms"), std::string::npos) << response.error;
}

} // namespace
