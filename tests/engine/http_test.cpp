/*
 * Runs HttpRequest against a server on the loopback address and checks what a caller reads once a
 * request has ended: succeeded(), status(), body() and error(). Each test that needs a server
 * registers its routes before start(), and declares the server before the request, so the request
 * is destroyed first. The limits in quick() tie the cases together: route delays and body sizes
 * are chosen to fall on one side or the other of 400 ms and 64 KiB. The last test checks
 * percentEncode on its own, without a server.
 */
#include "engine/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/local_http_server.h"

namespace {

// Polls the way a routine does once a frame, for a bounded number of rounds.
bool pollUntilDone(engine::HttpRequest& request, int rounds = 5000) {
    // 5000 rounds with a sleep of at least 1 ms each give a request 5 seconds or more, well past
    // the 400 ms of quick(). A false result therefore means that the request did not end, not that
    // it timed out.
    for (int i = 0; i < rounds; ++i) {
        if (request.poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

engine::HttpOptions quick() {
    engine::HttpOptions o;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 400;
    o.maxBodyBytes = 64 * 1024;
    return o;
}

// A port on 127.0.0.1 that nothing listens on: bound by the system, then released.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port. getsockname then reads back which one it was,
    // which has to happen while the socket is still open.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The address holds the port in network byte order; the URL built from it needs the host's
    // number.
    return ntohs(address.sin_port);
}

}  // namespace

TEST(HttpRequest, ReturnsTheBodyOfA200Answer) {
    LocalHttpServer server;
    server.serve("/doc.xml", 200, "<root/>");
    server.start();
    auto request = engine::HttpRequest::get(server.base() + "/doc.xml", quick());
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), "<root/>");
    EXPECT_EQ(request->error(), "");
    EXPECT_TRUE(request->poll());  // stays done
}

TEST(HttpRequest, DoesNotBlockWhileTheServerIsSlow) {
    LocalHttpServer server;
    LocalHttpServer::Route slow;
    slow.body = "late";
    slow.delayMs = 200;
    server.route("/slow", slow);
    server.start();
    engine::HttpOptions o = quick();
    // The delay alone takes half of quick()'s 400 ms, so a wider limit keeps a loaded machine from
    // turning this into a timeout.
    o.totalTimeoutMs = 5000;
    auto request = engine::HttpRequest::get(server.base() + "/slow", o);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(request->poll());
    // The bound lies below the route's 200 ms delay, so a poll that waited for the answer would
    // exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(150));
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->body(), "late");
}

TEST(HttpRequest, FollowsRedirects) {
    LocalHttpServer server;
    LocalHttpServer::Route moved;
    moved.redirectTo = "/new.xml";
    server.route("/old.xml", moved);
    server.serve("/new.xml", 200, "<moved/>");
    server.start();
    auto request = engine::HttpRequest::get(server.base() + "/old.xml", quick());
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    // Only /new.xml serves this body, so a match shows that the redirect was followed to its
    // target.
    EXPECT_EQ(request->body(), "<moved/>");
}

TEST(HttpRequest, FailuresCarryAClearReason) {
    LocalHttpServer server;
    server.serve("/missing-on-purpose", 404, "gone");
    server.serve("/broken", 500, "oops");
    server.serve("/unavailable", 503, "");
    LocalHttpServer::Route slow;
    slow.body = "too late";
    // Far beyond the 400 ms total limit, so the request ends by timeout with no status to report.
    slow.delayMs = 3000;
    server.route("/slow", slow);
    LocalHttpServer::Route big;
    big.body = std::string(100 * 1024, 'x');  // announced by Content-Length
    server.route("/big", big);
    LocalHttpServer::Route chunked;
    chunked.chunkedBytes = 200 * 1024;  // no length announced: the write callback must cut it
    server.route("/chunked", chunked);
    server.start();
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";

    // A status of 0 means that the status is not checked. The reason is searched for as a
    // substring, so an empty one matches any text and leaves only the demand that the error is not
    // empty.
    struct Case {
        std::string url;
        long status;
        std::string reason;  // a part of the error text
    };
    // The two oversized answers expect status 200 and still a failure: a good status alone does
    // not make a request succeed.
    const Case cases[] = {
        {server.base() + "/missing-on-purpose", 404, "HTTP status 404"},
        {server.base() + "/broken", 500, "HTTP status 500"},
        {server.base() + "/unavailable", 503, "HTTP status 503"},
        {server.base() + "/slow", 0, "Timeout"},
        {server.base() + "/big", 200, "larger than 65536 bytes"},
        {server.base() + "/chunked", 200, "larger than 65536 bytes"},
        {refused, 0, "connect"},
        {"", 0, "no address"},
        {"file:///etc/hostname", 0, "Unsupported protocol"},
        {"ftp://127.0.0.1/x", 0, "Unsupported protocol"},
        {"not an address", 0, ""},
        // TLS towards a plain HTTP server fails in the handshake instead of falling back.
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/broken", 0, "SSL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = engine::HttpRequest::get(c.url, quick());
        ASSERT_TRUE(pollUntilDone(*request));
        EXPECT_FALSE(request->succeeded());
        EXPECT_FALSE(request->error().empty());
        EXPECT_NE(request->error().find(c.reason), std::string::npos) << request->error();
        if (c.status) {
            EXPECT_EQ(request->status(), c.status);
        }
        // Holds for failed requests too: the 102400 bytes of /big and the 204800 of /chunked must
        // not leave more than 65536 in the body.
        EXPECT_LE(request->body().size(), quick().maxBodyBytes);
    }
}

TEST(HttpRequest, AnAnswerExactlyAtTheLimitIsAccepted) {
    LocalHttpServer server;
    LocalHttpServer::Route chunked;
    // 65536 bytes, equal to maxBodyBytes: the limit is inclusive, and only a longer body is
    // refused.
    chunked.chunkedBytes = 64 * 1024;
    server.route("/exact", chunked);
    server.start();
    auto request = engine::HttpRequest::get(server.base() + "/exact", quick());
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->body().size(), 64u * 1024u);
}

TEST(HttpRequest, AnEmptyAddressHasFailedAtOnce) {
    auto request = engine::HttpRequest::get("");
    // Checked without a single poll, so a caller may see a finished request straight after get().
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->succeeded());
}

TEST(HttpRequest, DroppingARunningRequestAbandonsIt) {
    LocalHttpServer server;
    LocalHttpServer::Route slow;
    slow.delayMs = 2000;
    server.route("/slow", slow);
    server.start();
    auto request = engine::HttpRequest::get(server.base() + "/slow", quick());
    // The answer is 2 seconds away, so this poll leaves the request unfinished and the reset below
    // drops it in mid-flight.
    EXPECT_FALSE(request->poll());
    request.reset();  // must not hang or crash
    SUCCEED();
}

TEST(PercentEncode, KeepsUnreservedCharactersOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Encoding goes byte by byte with upper-case hex digits, so the two-byte UTF-8 character
    // becomes two escapes. The percent sign is escaped as well, which means that encoding a text
    // twice changes it again: % gives %25, then %2525.
    const Case cases[] = {
        {"com.pembrook.tiltride", "com.pembrook.tiltride"},
        {"A-Z_a~z.0-9", "A-Z_a~z.0-9"},
        {"two words", "two%20words"},
        {"../etc/passwd", "..%2Fetc%2Fpasswd"},
        {"a?b#c&d=e%f", "a%3Fb%23c%26d%3De%25f"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::percentEncode(c.in), c.out) << c.in;
}
