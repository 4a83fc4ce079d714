/*
 * Serves HTTPS on the loopback address, hands each request to one handler and sends its answer
 * back as JSON. open() has to succeed before run(), which blocks in the event loop until a signal,
 * the lifetime timer, the end of standard input or stop() leads to shutdown(). An accepted
 * connection becomes a session that cycles through header, optional interim reply, body, handler
 * and answer until an error or a request without keep-alive ends it. The callbacks hold the
 * session's shared pointer, so it lives as long as an operation is pending.
 */
#include "TlsListener.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <unistd.h>

namespace gamesrv {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// Limits the handshake, the reading of one whole request and the writing of its answer, each
// counted afresh. A kept-alive connection that stays idle this long is closed too.
constexpr auto kIoTimeout = std::chrono::seconds(15);

class Session : public std::enable_shared_from_this<Session> {
public:
    // The context and handler are held by reference and must outlive the session. Callbacks use
    // shared_from_this(), so the object must already be owned by a shared_ptr when start() is
    // called.
    Session(tcp::socket socket, ssl::context& ctx,
            const std::function<HttpResponse(const HttpRequest&)>& handler, std::size_t maxBody)
        : stream_(std::move(socket), ctx), handler_(handler), maxBody_(maxBody) {}

    void start() {
        beast::get_lowest_layer(stream_).expires_after(kIoTimeout);
        // After a failed handshake no further operation holds the session, so it is destroyed and
        // its socket closes with it.
        stream_.async_handshake(ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->read();
        });
    }

private:
    void read() {
        // A parser handles one message only, so each request gets a new one. buffer_ is kept, as
        // it may already hold the first bytes of the next request.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        // A body over the parser's limit ends the connection without an HTTP answer. The extra
        // 1024 bytes let a body slightly over maxBody_ still reach the handler.
        parser_->body_limit(maxBody_ + 1024);
        beast::get_lowest_layer(stream_).expires_after(kIoTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec)
                                        return self->close();
                                    self->readBody();
                                });
    }

    // Clients that send large bodies wait for "100 Continue" before sending them.
    void readBody() {
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                              parser_->get().version());
            // async_write keeps only a reference to the message, so the callback captures interim
            // to keep it alive until the write ends.
            http::async_write(stream_, *interim,
                              [self = shared_from_this(), interim](beast::error_code ec, std::size_t) {
                                  if (ec)
                                      return self->close();
                                  self->finishRead();
                              });
            return;
        }
        finishRead();
    }

    void finishRead() {
        // Continues with the same parser and buffer, under the deadline set in read().
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec)
                                 return self->close();
                             self->respond();
                         });
    }

    void respond() {
        http::request<http::string_body> req = parser_->release();
        HttpRequest request;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        for (const auto& field : req) {
            std::string name(field.name_string());
            // Lower-case names let the handler look headers up without regard to the client's
            // spelling. The unsigned char parameter keeps tolower() within its valid range.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            request.headers.emplace(std::move(name), std::string(field.value()));
        }
        request.body = std::move(req.body());
        // Runs synchronously on the thread that drives the loop, so a slow handler delays other
        // connections.
        HttpResponse answer = handler_(request);

        auto res = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(answer.status), req.version());
        res->set(http::field::content_type, "application/json; charset=utf-8");
        res->keep_alive(req.keep_alive());
        res->body() = std::move(answer.body);
        // Sets Content-Length from the body, so it has to come after the body is in place.
        res->prepare_payload();
        beast::get_lowest_layer(stream_).expires_after(kIoTimeout);
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec || !res->keep_alive())
                return self->close();
            self->read();
        });
    }

    void close() {
        // The TLS shutdown waits for the peer's reply; two seconds bound that wait before the
        // socket is closed regardless of the result.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->stream_).socket().close(ignored);
        });
    }

    beast::ssl_stream<beast::tcp_stream> stream_;
    const std::function<HttpResponse(const HttpRequest&)>& handler_;
    std::size_t maxBody_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

} // namespace

struct TlsListener::Impl {
    Options options;
    std::function<HttpResponse(const HttpRequest&)> handler;
    ssl::context ctx{ssl::context::tls_server};
    // Declared after handler and ctx, so it is destroyed before them, along with pending callbacks
    // and the sessions they hold.
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    asio::signal_set signals{ioc, SIGTERM, SIGINT};
    asio::steady_timer lifetime{ioc};
    std::optional<asio::posix::stream_descriptor> input;
    char inputBuffer[256];

    void accept() {
        acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            // Ends the accept chain after shutdown(); other errors skip one connection and
            // accepting goes on.
            if (ec == asio::error::operation_aborted || !acceptor.is_open())
                return;
            if (!ec) {
                // Answers leave at once instead of waiting on the client's delayed acknowledgement.
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<Session>(std::move(socket), ctx, handler, options.maxBodyBytes)->start();
            }
            accept();
        });
    }

    void watchInput() {
        // The bytes read are discarded. Only end of input or an error matters, for example when a
        // parent process closes the pipe.
        input->async_read_some(asio::buffer(inputBuffer), [this](beast::error_code ec, std::size_t) {
            if (ec == asio::error::operation_aborted)
                return;
            if (ec) {
                shutdown();
                return;
            }
            watchInput();
        });
    }

    void shutdown() {
        beast::error_code ignored;
        acceptor.close(ignored);
        signals.cancel(ignored);
        lifetime.cancel();
        if (input)
            input->cancel(ignored);
        // Makes run() return without waiting for open sessions, so answers still being written are
        // cut off.
        ioc.stop();
    }
};

TlsListener::TlsListener(Options options, std::function<HttpResponse(const HttpRequest&)> handler)
    : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->handler = std::move(handler);
}

TlsListener::~TlsListener() = default;

unsigned short TlsListener::open() {
    Impl& d = *impl_;
    // Leaves TLS 1.2 and newer. The setup calls in this function throw on failure.
    d.ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                      ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    d.ctx.use_certificate_chain_file(d.options.certFile);
    d.ctx.use_private_key_file(d.options.keyFile, ssl::context::pem);

    tcp::endpoint endpoint(asio::ip::address_v4::loopback(), d.options.port);
    d.acceptor.open(endpoint.protocol());
    // Must be set before bind() to have effect; it allows a restart while old connections linger.
    d.acceptor.set_option(asio::socket_base::reuse_address(true));
    d.acceptor.bind(endpoint);
    d.acceptor.listen(asio::socket_base::max_listen_connections);
    // With port 0 the system picks a free port, and this is how the caller learns it.
    return d.acceptor.local_endpoint().port();
}

void TlsListener::run() {
    Impl& d = *impl_;
    d.accept();
    d.signals.async_wait([&d](beast::error_code ec, int) {
        if (!ec)
            d.shutdown();
    });
    // Zero or less means no time limit.
    if (d.options.lifetimeSeconds > 0) {
        d.lifetime.expires_after(std::chrono::seconds(d.options.lifetimeSeconds));
        d.lifetime.async_wait([&d](beast::error_code ec) {
            if (!ec)
                d.shutdown();
        });
    }
    if (d.options.watchStdin) {
        d.input.emplace(d.ioc, ::dup(STDIN_FILENO)); // a copy, so standard input stays open
        d.watchInput();
    }
    d.ioc.run();
}

void TlsListener::stop() {
    Impl& d = *impl_;
    // Posting makes shutdown() run inside the loop rather than on the caller's thread, so it does
    // not race with the callbacks.
    asio::post(d.ioc, [&d] { d.shutdown(); });
}

} // namespace gamesrv
