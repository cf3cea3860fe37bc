// The HTTP side of the service, on GNU libmicrohttpd: event-driven threads, so a connection
// that sends slowly costs a socket and no thread; a cap of connections per address; one
// deadline for a request's headers and body together; bodies over the limit refused from their
// declared length before any of it is read; posts that wait for a verification suspended
// while their thread serves others.
#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ranking/ranking_service.h"
#include "ranking/rate_limit.h"
#include "ranking/verification_pool.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace nova::ranking {

struct ServerSettings {
  int threads = 4;
  int connections = 1000;
  int connections_per_address = 32;
  int request_seconds = 10;
  int posts_per_minute = 10;
  std::vector<std::string> trusted_proxies;
};

class HttpServer {
 public:
  HttpServer(RankingService& service, VerificationPool& pool, ServerSettings settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Serves on a listening socket (taken over); the error's text when it cannot.
  std::string start(int listen_fd);
  // New posts are answered 503 from now on; the rest goes on.
  void stop_taking_posts() { draining_ = true; }
  // Closes the listening socket, lets the answers in flight go out (at most `bound`), stops.
  void stop(std::chrono::milliseconds bound);

  struct Request;
  struct Connection;

 private:
  friend struct Handlers;
  void sweep();

  RankingService& service_;
  VerificationPool& pool_;
  ServerSettings settings_;
  RateLimit rate_;
  MHD_Daemon* daemon_ = nullptr;
  std::atomic<bool> draining_{false};
  std::atomic<int> in_flight_{0};  // requests begun and not yet answered
  std::mutex connections_mutex_;
  std::map<MHD_Connection*, Connection*> connections_;
  std::atomic<bool> sweeping_{true};
  std::thread sweeper_;
};

// A socket bound and listening on host:port (0: any free port), without SO_REUSEPORT, so a
// second instance cannot share the port; -1 and the reason when it cannot.
int listen_on(const std::string& host, int port, std::string& error, int& bound_port);

}  // namespace nova::ranking
