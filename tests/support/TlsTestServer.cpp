/*
 * Answers HTTPS requests from a table of canned responses. start() opens the listening socket and
 * starts a thread in run(), which accepts one connection after another and passes each to serve()
 * for a single request and answer. The test's thread and the server's share the response table and
 * the request record under mutex_, while stop_ asks the server's thread to finish.
 */
#include "support/TlsTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxHeader = size_t{64} * 1024;
constexpr size_t kMaxBody = size_t{1024} * 1024;

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

TlsTestServer::TlsTestServer(std::string certFile, std::string keyFile)
    : certFile_(std::move(certFile)), keyFile_(std::move(keyFile)) {}

TlsTestServer::~TlsTestServer() {
    stop();
}

void TlsTestServer::setResponse(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[path] = std::move(response);
}

std::string TlsTestServer::baseUrl() const {
    return "https://localhost:" + std::to_string(port_);
}

// A copy, since the server's thread may append while the caller reads.
std::vector<TlsTestServer::Request> TlsTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool TlsTestServer::start() {
    std::signal(SIGPIPE, SIG_IGN); // a client that hangs up must not kill the test
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx)
        return false;
    if (SSL_CTX_use_certificate_file(ctx, certFile_.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile_.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(ctx);
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname() then reads back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        SSL_CTX_free(ctx);
        return false;
    }
    // Members are set only once everything has succeeded, and before the thread that reads them
    // starts.
    ctx_ = ctx;
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

// Joins before closing, since run() still uses the socket and context. Resetting the fields makes
// a second call, such as the destructor's, do nothing more.
void TlsTestServer::stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
    if (ctx_)
        SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    ctx_ = nullptr;
}

void TlsTestServer::run() {
    using Clock = std::chrono::steady_clock;
    auto lastActivity = Clock::now();
    int connections = 0;
    while (!stop_ && connections < kMaxConnections) {
        if (Clock::now() - lastActivity > std::chrono::seconds(kIdleSeconds))
            break;
        pollfd p{listenFd_, POLLIN, 0};
        // The short wait bounds how long a stop request goes unseen between connections.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Failed handshakes count towards the limit too.
        ++connections;
        serve(fd);
        ::close(fd);
        lastActivity = Clock::now();
    }
}

void TlsTestServer::serve(int fd) {
    // Without a limit a silent client would hold the thread, and a stop() that joins it, forever.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    if (!ssl)
        return;
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        ++handshakeFailures_;
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string in;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos && in.size() < kMaxHeader) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0)
            break;
        in.append(buf, static_cast<size_t>(n));
    }
    // Such a connection is closed unanswered and leaves no entry in requests_.
    if (headerEnd == std::string::npos) {
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    Request req;
    const std::string head = in.substr(0, headerEnd);
    // "POST /V/login HTTP/1.1" has its spaces at 4 and 13, giving a path of 13 - 4 - 1 = 8
    // characters.
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 != std::string::npos && sp2 != std::string::npos) {
        req.method = head.substr(0, sp1);
        req.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    }
    size_t contentLength = 0;
    for (size_t pos = head.find("\r\n"); pos != std::string::npos; pos = head.find("\r\n", pos + 2)) {
        // pos is the line break before the header. After the last one find() gives npos, and
        // substr() cuts the oversized count at the end.
        const std::string line = head.substr(pos + 2, head.find("\r\n", pos + 2) - pos - 2);
        req.headers.push_back(line);
        if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
            contentLength =
                std::min(kMaxBody, static_cast<size_t>(std::strtoul(line.c_str() + 15, nullptr, 10)));
    }
    // The last read may have taken in part of the body already.
    req.body = in.substr(headerEnd + 4);
    while (req.body.size() < contentLength) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0)
            break;
        req.body.append(buf, static_cast<size_t>(n));
    }
    // Drops bytes beyond the declared length; without a Content-Length the body ends up empty.
    req.body.resize(std::min(req.body.size(), contentLength));

    Response res{404, "not found", 0};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the delay, so a test can see the request while its answer is pending.
        requests_.push_back(req);
        auto it = responses_.find(req.path);
        // The full path wins; "/V/list?page=2" falls back to "/V/list".
        if (it == responses_.end())
            it = responses_.find(req.path.substr(0, req.path.find('?')));
        // Copied out so that the lock is not held through the delay.
        if (it != responses_.end() && (req.method == "GET" || req.method == "POST"))
            res = it->second;
    }
    // Waits in steps of 10 ms to notice stop_; a delay of 25 takes three steps.
    for (int waited = 0; waited < res.delayMs && !stop_; waited += 10)
        ::usleep(10000);
    if (!stop_) {
        std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) +
                          "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          std::to_string(res.body.size()) + "\r\nConnection: close\r\n\r\n" + res.body;
        SSL_write(ssl, out.data(), static_cast<int>(out.size()));
        SSL_shutdown(ssl);
    }
    ERR_clear_error();
    SSL_free(ssl);
}
