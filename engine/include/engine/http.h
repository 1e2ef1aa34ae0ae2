#pragma once
// HTTP GET for the game's downloads. A request runs asynchronously inside libcurl and advances
// only when it is polled, so it never blocks the frame and needs no thread of ours:
//
//   auto request = engine::HttpRequest::get(url);
//   co_await engine::WaitUntil{[request] { return request->poll(); }};
//   if (request->succeeded()) use(request->body());
//   else Log::line("download failed: ", request->error());
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes text for one path segment or query value of an address: every byte except
// the unreserved characters (letters, digits, "-", ".", "_", "~") becomes %XX.
std::string percentEncode(std::string_view text);

struct HttpOptions {
    long connectTimeoutMs = 10000;           // to reach the server and finish the handshake
    long totalTimeoutMs = 20000;             // the whole transfer, redirects included
    std::size_t maxBodyBytes = 1024 * 1024;  // a longer answer fails the request
    long maxRedirects = 5;
};

class HttpRequest {
public:
    // Starts a GET. Only http and https addresses are fetched (redirects included); TLS
    // certificates and host names are verified. An empty or unusable address gives a request
    // that has already failed, so callers handle it like any other failure.
    static std::shared_ptr<HttpRequest> get(const std::string& url,
                                            const HttpOptions& options = {});

    ~HttpRequest();  // abandons a transfer still running
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Advances the transfer as far as it can go without waiting; true once it has ended.
    bool poll();
    bool done() const { return done_; }
    // Ended with a complete answer of status 2xx. Transfer failures, time-outs, over-large
    // answers and error statuses all count as failures.
    bool succeeded() const { return done_ && error_.empty(); }
    // Why the request failed, in words; empty while running and on success.
    const std::string& error() const { return error_; }
    // The final HTTP status; 0 when no answer came.
    long status() const { return status_; }
    // The answer's bytes as received (a failed request may hold part of one).
    const std::string& body() const { return body_; }
    const std::string& url() const { return url_; }

private:
    struct Transfer;
    HttpRequest(std::string url, const HttpOptions& options);
    void start();
    void finish(int curlCode);
    void fail(std::string why);

    std::string url_;
    HttpOptions options_;
    std::unique_ptr<Transfer> transfer_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
    bool bodyTooLarge_ = false;
};

}  // namespace engine
