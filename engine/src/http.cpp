#include "engine/http.h"

// The calls go through the table below, never through curl's type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string_view>

#include "dynamic_library.h"

namespace engine {
namespace {

// [Library] libcurl is loaded with the first request, not with the program: it brings some
// thirty libraries of its own (TLS, Kerberos, LDAP, SSH, IDN, compression), and their loading
// (and the symbol lookups they add to every library loaded after them) would otherwise come
// before the first frame of a game that fetches nothing until its ad settings are due.
#define TILTRIDE_CURL_FUNCTIONS(X) \
    X(curl_global_init)            \
    X(curl_easy_init)              \
    X(curl_easy_setopt)            \
    X(curl_easy_getinfo)           \
    X(curl_easy_cleanup)           \
    X(curl_easy_strerror)          \
    X(curl_multi_init)             \
    X(curl_multi_add_handle)       \
    X(curl_multi_remove_handle)    \
    X(curl_multi_perform)          \
    X(curl_multi_info_read)        \
    X(curl_multi_strerror)         \
    X(curl_multi_cleanup)

struct CurlApi {
    TILTRIDE_CURL_FUNCTIONS(TILTRIDE_LIBRARY_POINTER)
    std::string error;  // why it could not be loaded; empty when loaded
};

// curl_global_init is not safe to race with other curl calls; the first request does it,
// on the main thread, and it is never undone while the process runs (nor is the library
// unloaded).
const CurlApi& curl() {
    static const CurlApi api = [] {
        CurlApi a;
        const char* shown = "libcurl";
        // The OpenSSL build, or Debian's GnuTLS build of the same library.
        void* lib = openLibrary({"libcurl.so.4", "libcurl-gnutls.so.4"}, shown, a.error);
        if (!lib) return a;
        TILTRIDE_CURL_FUNCTIONS(TILTRIDE_LIBRARY_LOOKUP)
        if (a.error.empty() && a.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            a.error = "libcurl did not start";
        return a;
    }();
    return api;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

struct HttpRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (multi && easy) curl().curl_multi_remove_handle(multi, easy);
        if (easy) curl().curl_easy_cleanup(easy);
        if (multi) curl().curl_multi_cleanup(multi);
    }
};

std::shared_ptr<HttpRequest> HttpRequest::get(const std::string& url, const HttpOptions& options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url, options));
    request->start();
    return request;
}

HttpRequest::HttpRequest(std::string url, const HttpOptions& options)
    : url_(std::move(url)), options_(options) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::start() {
    if (url_.empty()) return fail("no address given");
    const CurlApi& api = curl();
    if (!api.error.empty()) return fail("the HTTP client is not available (" + api.error + ")");
    transfer_ = std::make_unique<Transfer>();
    transfer_->multi = api.curl_multi_init();
    transfer_->easy = api.curl_easy_init();
    CURL* e = transfer_->easy;
    if (!transfer_->multi || !e) return fail("the HTTP client could not be set up");

    // The body is capped here as well as by CURLOPT_MAXFILESIZE: libcurl only enforces that
    // one when the server announces the size, and a chunked answer announces nothing.
    auto onBody = +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<HttpRequest*>(user);
        const size_t n = size * count;
        if (n > self->options_.maxBodyBytes - self->body_.size()) {
            self->bodyTooLarge_ = true;
            return 0;  // anything but n aborts the transfer
        }
        self->body_.append(data, n);
        return n;
    };

    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        if (api.curl_easy_setopt(e, option, value) != CURLE_OK) ok = false;
    };
    set(CURLOPT_URL, url_.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, options_.maxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");  // decoded bytes are what the cap counts
    set(CURLOPT_USERAGENT, "tiltride");
    set(CURLOPT_ERRORBUFFER, transfer_->errorText);
    set(CURLOPT_WRITEFUNCTION, onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (!ok) return fail("the HTTP client does not accept this request");
    if (api.curl_multi_add_handle(transfer_->multi, e) != CURLM_OK)
        return fail("the HTTP client could not start the request");
    poll();  // start connecting now rather than on the next frame
}

bool HttpRequest::poll() {
    if (done_) return true;
    int running = 0;
    if (CURLMcode m = curl().curl_multi_perform(transfer_->multi, &running); m != CURLM_OK) {
        fail(std::string("the HTTP client failed: ") + curl().curl_multi_strerror(m));
        return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl().curl_multi_info_read(transfer_->multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == transfer_->easy) {
            finish(static_cast<int>(msg->data.result));
            return true;
        }
    }
    return false;
}

void HttpRequest::finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl().curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
    status_ = status;
    if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        fail("the answer is larger than " + std::to_string(options_.maxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
        std::string why = curl().curl_easy_strerror(code);
        std::string_view detail = transfer_->errorText;
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r'))
            detail.remove_suffix(1);
        if (!detail.empty() && detail != why) why += " (" + std::string(detail) + ")";
        fail(why);
    } else if (status < 200 || status > 299) {
        fail("the server answered with HTTP status " + std::to_string(status));
    } else {
        done_ = true;
    }
    transfer_.reset();  // the connection is not needed any more
}

void HttpRequest::fail(std::string why) {
    error_ = std::move(why);
    done_ = true;
    transfer_.reset();
}

}  // namespace engine
