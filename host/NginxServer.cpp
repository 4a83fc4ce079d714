#include "NginxServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string nginxBinary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"})
        if (::access(path, X_OK) == 0)
            return path;
    return "nginx";
}

} // namespace

NginxServer::NginxServer(const std::string& docRoot, Options options)
    : docRoot_(docRoot), options_(std::move(options)) {
    char pattern[] = "/tmp/orv-nginx-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::create_directories(docRoot_);
    std::filesystem::create_directories(dir_ + "/tmp");
    // A free port can still be taken by another process between our check and nginx's bind; nginx
    // then logs the clash and gives up, and another port is tried.
    for (int attempt = 1;; ++attempt) {
        port_ = freeLoopbackPort();
        writeConfig();
        try {
            start();
            return;
        } catch (const std::runtime_error&) {
            if (attempt == 5 || !portClashed())
                throw;
        }
    }
}

bool NginxServer::portClashed() const {
    std::ifstream log(dir_ + "/error.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    return text.find("Address already in use") != std::string::npos;
}

NginxServer::~NginxServer() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string NginxServer::base() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

void NginxServer::writeConfig() const {
    std::ofstream conf(dir_ + "/nginx.conf");
    conf << "daemon off;\n"
         << "master_process off;\n"
         << "worker_processes 1;\n"
         << "pid " << dir_ << "/nginx.pid;\n"
         << "error_log " << dir_ << "/error.log warn;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  access_log off;\n"
         << "  client_body_temp_path " << dir_ << "/tmp/body;\n"
         << "  proxy_temp_path " << dir_ << "/tmp/proxy;\n"
         << "  fastcgi_temp_path " << dir_ << "/tmp/fastcgi;\n"
         << "  uwsgi_temp_path " << dir_ << "/tmp/uwsgi;\n"
         << "  scgi_temp_path " << dir_ << "/tmp/scgi;\n"
         << "  types { application/json json; }\n"
         << "  default_type application/octet-stream;\n"
         << "  sendfile on;\n"
         << "  keepalive_timeout 30;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << " ssl;\n"
         << "    ssl_certificate " << options_.certFile << ";\n"
         << "    ssl_certificate_key " << options_.keyFile << ";\n"
         << "    root " << docRoot_ << ";\n";
    if (options_.ratePerSecond > 0)
        conf << "    limit_rate_after " << options_.rateAfter << ";\n"
             << "    limit_rate " << options_.ratePerSecond << ";\n";
    conf << "  }\n"
         << "}\n";
}

void NginxServer::start() {
    if (pid_ > 0)
        return;
    const std::string binary = nginxBinary();
    const std::string conf = dir_ + "/nginx.conf";
    const std::string errorLog = dir_ + "/error.log";
    // nginx writes its pid file only once its listening socket is bound; a stale one is dropped.
    std::error_code ec;
    std::filesystem::remove(dir_ + "/nginx.pid", ec);
    std::filesystem::remove(errorLog, ec);
    // Everything the child needs is made before the fork: a threaded process's child may not allocate.
    // A preload of the test run itself (a sanitizer's, say) is not handed on to nginx.
    const std::string prefix = dir_ + "/";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LD_PRELOAD=", 0) != 0)
            env.emplace_back(*e);
    if (!options_.preload.empty())
        env.push_back("LD_PRELOAD=" + options_.preload);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* argv[] = {binary.c_str(), "-p", prefix.c_str(),   "-c",
                          conf.c_str(),   "-e", errorLog.c_str(), nullptr};
    pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Gone with the test process, and never holding its output open.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(binary.c_str(), const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    pid_ = pid;
    if (!waitListening(5000)) {
        kill();
        throw std::runtime_error("nginx did not start; see " + errorLog);
    }
}

bool NginxServer::waitListening(int timeoutMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_)
            return false;
        // Until nginx has bound the port, a connection could reach another process listening there.
        if (!std::filesystem::exists(dir_ + "/nginx.pid")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (ok)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool NginxServer::stop() {
    if (pid_ <= 0)
        return false;
    // Without a master process nginx checks its signal flags only between waits for events, so a
    // SIGTERM landing just before a wait goes unseen while the server is idle: it is sent again until
    // nginx is gone. A few seconds at most; then the server is killed.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(5);
    auto nextSignal = start;
    int status = 0;
    bool clean = true;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now > until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            clean = false;
            break;
        }
        if (now >= nextSignal) {
            ::kill(pid_, SIGTERM);
            nextSignal = now + std::chrono::milliseconds(100);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return clean;
}

void NginxServer::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}
