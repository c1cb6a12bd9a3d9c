// The API's handlers served over HTTP with cpp-httplib: a pool of threads
// answers requests concurrently, each through App::handle.
#pragma once

#include <memory>
#include <string>

#include "web/web_api.h"

namespace orifice::web {

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds to the address and port (0: a free port). False with the reason in error.
  bool bind(const std::string& address, int port, std::string& error);
  int port() const;
  // Serves the app until stop(); returns once the requests under way are
  // answered. The app outlives the call.
  void serve(const App& app);
  // Ends serve(); from any thread, any number of times.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The Host values a server bound to the address and port answers at: the
// address itself ("[::1]" for IPv6), 127.0.0.1 and localhost, each with the port.
std::vector<std::string> servedHosts(const std::string& address, int port);
// The address to open in a browser for a server bound to the address.
std::string urlHost(const std::string& address);

}  // namespace orifice::web
