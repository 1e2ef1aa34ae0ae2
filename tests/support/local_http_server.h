#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a free port picked by the system. Routes are
// set up before start(); the server thread stops when the object goes away.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        int delayMs = 0;               // wait this long before answering
        std::size_t chunkedBytes = 0;  // > 0: answer this many bytes, chunked, no length
        std::string redirectTo;        // answer 302 to this path
    };

    LocalHttpServer() = default;
    ~LocalHttpServer() { stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void route(const std::string& path, Route r) { routes_[path] = std::move(r); }
    void serve(const std::string& path, int status, const std::string& body) {
        Route r;
        r.status = status;
        r.body = body;
        route(path, r);
    }

    void start() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() {
        if (!thread_.joinable()) return;
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The raw request targets in arrival order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(req.target);
        }
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
            res.status = 404;
            res.set_content("not here", "text/plain");
            return;
        }
        const Route& r = it->second;
        // A slow answer that still lets the server stop at the end of the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.delayMs);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!r.redirectTo.empty()) {
            res.set_redirect(r.redirectTo);
            return;
        }
        res.status = r.status;
        if (r.chunkedBytes > 0) {
            const std::size_t total = r.chunkedBytes;
            res.set_chunked_content_provider(
                "application/xml", [total](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(std::min<std::size_t>(16384, total - offset), 'x');
                    return sink.write(chunk.data(), chunk.size());
                });
            return;
        }
        res.set_content(r.body, "application/xml");
    }

    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::map<std::string, Route> routes_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};
