#include "web/http_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <exception>

#include <httplib.h>

namespace orifice::web {
namespace {

// Enough threads that every keep-alive connection of a few browsers and
// clients has its own.
constexpr std::size_t kThreads = 64;
constexpr std::size_t kKeepAliveRequests = 100000;

Request requestOf(const httplib::Request& req) {
  Request r;
  r.method = req.method;
  r.path = req.path;
  for (const auto& [key, value] : req.params) r.query.emplace_back(key, value);
  r.host = req.get_header_value("Host");
  if (req.has_header("Origin")) r.origin = req.get_header_value("Origin");
  r.cookie = req.get_header_value("Cookie");
  r.authorization = req.get_header_value("Authorization");
  r.body = req.body;
  return r;
}

void answer(const Response& from, httplib::Response& res) {
  res.status = from.status;
  for (const auto& [name, value] : from.headers) res.set_header(name, value);
  res.set_content(from.body, from.contentType);
}

}  // namespace

struct HttpServer::Impl {
  httplib::Server server;
  std::atomic<bool> stopped{false};
  int port = 0;
};

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {}
HttpServer::~HttpServer() = default;

bool HttpServer::bind(const std::string& address, int port, std::string& error) {
  httplib::Server& s = impl_->server;
  // The address alone, without SO_REUSEPORT: a port another server holds is
  // refused, not shared.
  int listening = -1;
  s.set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = sock;
  });
  const int got = port == 0 ? s.bind_to_any_port(address) : (s.bind_to_port(address, port) ? port : -1);
  if (got <= 0) {
    error = "cannot listen on " + address + (port == 0 ? std::string() : " port " + std::to_string(port));
    return false;
  }
  // The library listens with a queue of 5 connections; clients that connect
  // faster than they are accepted would be dropped. Listening again sets the
  // queue's length.
  if (listening >= 0) ::listen(listening, SOMAXCONN);
  s.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Answers go out at once: a response written as its headers and then its
  // body must not wait for the client's delayed acknowledgement (Nagle).
  if (listening >= 0) {
    int yes = 1;
    ::setsockopt(listening, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  }
  impl_->port = got;
  return true;
}

int HttpServer::port() const { return impl_->port; }

void HttpServer::serve(const App& app) {
  httplib::Server& s = impl_->server;
  s.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  s.set_keep_alive_max_count(kKeepAliveRequests);
  s.set_payload_max_length(kListBodyLimit);
  const auto handler = [&app](const httplib::Request& req, httplib::Response& res) {
    answer(app.handle(requestOf(req)), res);
  };
  // Answers go uncompressed. The library would compress every text and JSON
  // answer for a browser, with brotli at its slowest setting: 55 ms for the
  // 28 KB page, where sending it over loopback takes 1 ms. The request is the
  // server's own object, handed over as const.
  s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  for (const char* pattern : {".*"}) {
    s.Get(pattern, handler);
    s.Post(pattern, handler);
    s.Put(pattern, handler);
    s.Delete(pattern, handler);
    s.Patch(pattern, handler);
    s.Options(pattern, handler);
  }
  // What the library answers itself (a body beyond the limit, a request it
  // cannot read) is JSON too.
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    Response e = res.status == 413 ? errorResponse(413, "too_large", "a body is at most 33554432 bytes")
                                   : errorResponse(res.status, "bad_request", "the request could not be read");
    res.set_content(e.body, e.contentType);
  });
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    const Response e = errorResponse(500, "internal", "the request could not be answered");
    res.status = 500;
    res.set_content(e.body, e.contentType);
  });
  if (impl_->stopped) return;
  s.listen_after_bind();
}

void HttpServer::stop() {
  impl_->stopped = true;
  impl_->server.stop();
}

std::vector<std::string> servedHosts(const std::string& address, int port) {
  const std::string p = ":" + std::to_string(port);
  std::vector<std::string> hosts{"127.0.0.1" + p, "localhost" + p};
  const std::string own = urlHost(address) + p;
  if (own != hosts[0]) hosts.insert(hosts.begin(), own);
  return hosts;
}

std::string urlHost(const std::string& address) {
  if (address == "0.0.0.0" || address.empty()) return "127.0.0.1";
  if (address == "::") return "[::1]";
  if (address.find(':') != std::string::npos) return "[" + address + "]";
  return address;
}

}  // namespace orifice::web
