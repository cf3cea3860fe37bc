// Requests through libmicrohttpd: routing, the deadline sweeper, the client's address.
#include "ranking/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ranking/pages.h"

namespace nova::ranking {

namespace {

const char* const TOO_LARGE = "送信されたデータが大きすぎます.";
const char* const STOPPING = "サービスを止めています. しばらくしてからもう一度登録してください.";
const char* const TOO_MANY = "登録が多すぎます. しばらくしてからもう一度登録してください.";

std::string address_text(const sockaddr* a) {
  char text[INET6_ADDRSTRLEN] = "";
  if (!a) return "";
  if (a->sa_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  else if (a->sa_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  return text;
}

bool is_address(const std::string& text) {
  unsigned char buffer[sizeof(in6_addr)];
  return ::inet_pton(AF_INET, text.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace

// One connection as the sweeper sees it: when it began, and whether its request was read.
struct HttpServer::Connection {
  int fd = -1;
  std::chrono::steady_clock::time_point began;
  std::atomic<bool> read{false};
};

// One request: its body as it comes, then the answer (at once, or from a verification).
struct HttpServer::Request {
  std::string client;
  bool post = false;
  bool too_large = false;
  std::string body;
  std::mutex mutex;
  bool suspended = false;
  bool answered = false;
  Answer answer;
};

struct Handlers {
  static MHD_Result respond(MHD_Connection* c, const Answer& a, const char* type = "text/html; charset=utf-8",
                            const char* disposition = nullptr) {
    MHD_Response* r =
        MHD_create_response_from_buffer(a.page.size(), const_cast<char*>(a.page.data()), MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    // One request a connection: its deadline is the connection's.
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
    if (disposition) MHD_add_response_header(r, "Content-Disposition", disposition);
    if (a.retry_after > 0)
      MHD_add_response_header(r, MHD_HTTP_HEADER_RETRY_AFTER, std::to_string(a.retry_after).c_str());
    const MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(a.status), r);
    MHD_destroy_response(r);
    return queued;
  }

  static void mark_read(HttpServer* s, MHD_Connection* c) {
    const std::lock_guard<std::mutex> lock(s->connections_mutex_);
    const auto it = s->connections_.find(c);
    if (it != s->connections_.end()) it->second->read = true;
  }

  static std::string client_of(HttpServer* s, MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    std::string peer = address_text(info ? info->client_addr : nullptr);
    bool trusted = false;
    for (const std::string& p : s->settings_.trusted_proxies) trusted = trusted || p == peer;
    if (!trusted) return peer;
    // The proxy adds the address it saw last; anything before it the client may have written.
    const char* forwarded = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Forwarded-For");
    if (!forwarded) return peer;
    std::string last = forwarded;
    const std::size_t comma = last.rfind(',');
    if (comma != std::string::npos) last = last.substr(comma + 1);
    const std::size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
    last = a == std::string::npos ? "" : last.substr(a, b - a + 1);
    return is_address(last) ? last : peer;
  }

  static MHD_Result get(HttpServer* s, MHD_Connection* c, const std::string& url) {
    RankingService& service = s->service_;
    if (url == "/" || url == LIST_PATH) return respond(c, service.listing(Listing::VERIFIED));
    if (url == UNVERIFIED_PATH) return respond(c, service.listing(Listing::UNVERIFIED));
    if (url == "/healthz") {
      const bool up = !s->draining_;
      return respond(c,
                     Answer{up ? 200 : 503,
                            std::string(up ? "ok" : "stopping") + " waiting=" + std::to_string(s->pool_.waiting()) +
                                " verifying=" + std::to_string(s->pool_.running()) + "\n",
                            0},
                     "text/plain; charset=utf-8");
    }
    const std::string replay_path = REPLAY_PATH;
    if (url.rfind(replay_path, 0) == 0) {
      const std::string id_text = url.substr(replay_path.size());
      char* end = nullptr;
      const long long id = std::strtoll(id_text.c_str(), &end, 10);
      if (!id_text.empty() && *end == '\0' && id > 0 && id_text.size() < 19) {
        if (const auto replay = service.replay(id)) {
          // The file as the game wrote it, under the name the game reads a replay by.
          return respond(c, Answer{200, std::string(replay->begin(), replay->end()), 0}, "application/octet-stream",
                         "attachment; filename=\"rd2.dat\"");
        }
      }
    }
    return respond(c, Answer{404, refusal_page("このアドレスにはページがありません."), 0});
  }

  static MHD_Result access(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                           const char* upload, size_t* upload_size, void** state) {
    auto* s = static_cast<HttpServer*>(cls);
    auto* r = static_cast<HttpServer::Request*>(*state);
    if (!r) {
      r = new HttpServer::Request;
      *state = r;
      ++s->in_flight_;
      r->client = client_of(s, c);
      const std::string path = url;
      if (std::strcmp(method, "GET") == 0 || std::strcmp(method, "HEAD") == 0) {
        mark_read(s, c);
        return get(s, c, path);
      }
      if (std::strcmp(method, "POST") != 0 || path != SUBMIT_PATH) {
        mark_read(s, c);
        return respond(c,
                       Answer{path == SUBMIT_PATH ? 405 : 404, refusal_page("このアドレスにはページがありません."), 0});
      }
      r->post = true;
      // Refused from the declared length, before any of the body is read.
      const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
      if (length && std::strtoull(length, nullptr, 10) > MAX_BODY_BYTES) {
        mark_read(s, c);
        return respond(c, refusal(r->client, 413, TOO_LARGE));
      }
      if (s->draining_) {
        mark_read(s, c);
        return respond(c, refusal(r->client, 503, STOPPING, 30));
      }
      if (const int wait = s->rate_.take(r->client)) {
        mark_read(s, c);
        return respond(c, refusal(r->client, 429, TOO_MANY, wait));
      }
      return MHD_YES;
    }
    if (!r->post) return MHD_YES;
    if (*upload_size > 0) {
      if (r->body.size() + *upload_size > MAX_BODY_BYTES)
        r->too_large = true;
      else if (!r->too_large)
        r->body.append(upload, *upload_size);
      *upload_size = 0;
      return MHD_YES;
    }
    mark_read(s, c);
    {
      const std::lock_guard<std::mutex> lock(r->mutex);
      if (r->answered) return respond(c, r->answer);
      if (r->suspended) return MHD_YES;
    }
    if (r->too_large) return respond(c, refusal(r->client, 413, TOO_LARGE));
    const char* type = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
    RankingService::Checked checked = s->service_.check(type ? type : "", r->body, r->client);
    if (checked.answer) return respond(c, *checked.answer);
    // Suspended before the pool has it, so that its answer can never come first.
    r->suspended = true;
    MHD_suspend_connection(c);
    auto post = std::make_shared<PendingPost>(std::move(checked.post));
    std::vector<std::uint8_t> replay = *post->submission.replay;
    const auto queued = s->pool_.submit(r->client, std::move(replay), [s, c, r, post](const Verification& v) {
      Answer a = s->service_.store(*post, v);
      {
        const std::lock_guard<std::mutex> lock(r->mutex);
        r->answer = std::move(a);
        r->answered = true;
      }
      MHD_resume_connection(c);
    });
    if (queued != VerificationPool::Queued::YES) {
      {
        const std::lock_guard<std::mutex> lock(r->mutex);
        r->answer = queued == VerificationPool::Queued::STOPPING ? refusal(r->client, 503, STOPPING, 30)
                                                                 : refusal(r->client, 503, BUSY, 10);
        r->answered = true;
      }
      MHD_resume_connection(c);
    }
    return MHD_YES;
  }

  static void completed(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    auto* r = static_cast<HttpServer::Request*>(*state);
    if (!r) return;
    --static_cast<HttpServer*>(cls)->in_flight_;
    delete r;
    *state = nullptr;
  }

  static void notify(void* cls, MHD_Connection* c, void** socket_state, MHD_ConnectionNotificationCode code) {
    auto* s = static_cast<HttpServer*>(cls);
    const std::lock_guard<std::mutex> lock(s->connections_mutex_);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* k = new HttpServer::Connection;
      const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
      k->fd = info ? info->connect_fd : -1;
      k->began = std::chrono::steady_clock::now();
      s->connections_[c] = k;
      *socket_state = k;
    } else {
      // Called before the socket is closed: the sweeper never sees a number used again.
      s->connections_.erase(c);
      delete static_cast<HttpServer::Connection*>(*socket_state);
      *socket_state = nullptr;
    }
  }
};

HttpServer::HttpServer(RankingService& service, VerificationPool& pool, ServerSettings settings)
    : service_(service), pool_(pool), settings_(std::move(settings)), rate_(settings_.posts_per_minute) {}

HttpServer::~HttpServer() { stop(std::chrono::milliseconds(0)); }

std::string HttpServer::start(int listen_fd) {
  // Without the library's own error log: every slow client cut at its deadline would add a line,
  // and a flood of them would bury the posts' lines.
  const unsigned flags = MHD_USE_EPOLL | MHD_USE_INTERNAL_POLLING_THREAD | MHD_ALLOW_SUSPEND_RESUME;
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Handlers::access, this, MHD_OPTION_LISTEN_SOCKET, listen_fd,
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(settings_.threads), MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned>(settings_.connections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
      static_cast<unsigned>(settings_.connections_per_address), MHD_OPTION_CONNECTION_TIMEOUT,
      static_cast<unsigned>(settings_.request_seconds), MHD_OPTION_NOTIFY_COMPLETED, &Handlers::completed, this,
      MHD_OPTION_NOTIFY_CONNECTION, &Handlers::notify, this, MHD_OPTION_END);
  if (!daemon_) return "the HTTP server did not start";
  sweeper_ = std::thread([this] { sweep(); });
  return "";
}

// A connection whose request is not all in when its time is up is shut down: the server sees
// it end and closes it. (The library's own timeout counts from the last byte, which a client
// sending one byte at a time would keep renewing.)
void HttpServer::sweep() {
  while (sweeping_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto limit = std::chrono::steady_clock::now() - std::chrono::seconds(settings_.request_seconds);
    const std::lock_guard<std::mutex> lock(connections_mutex_);
    for (auto& [connection, k] : connections_)
      if (!k->read && k->began < limit && k->fd >= 0) ::shutdown(k->fd, SHUT_RDWR);
  }
}

void HttpServer::stop(std::chrono::milliseconds bound) {
  if (!daemon_) return;
  draining_ = true;
  const int listen_fd = MHD_quiesce_daemon(daemon_);
  if (listen_fd >= 0) ::close(listen_fd);
  const auto until = std::chrono::steady_clock::now() + bound;
  while (in_flight_ > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  sweeping_ = false;
  sweeper_.join();
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

int listen_on(const std::string& host, int port, std::string& error, int& bound_port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    error = ::gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR lets a restart bind while old connections linger in TIME_WAIT; it never lets
    // two listeners share the port (SO_REUSEPORT would, and is not set).
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 512) != 0) {
      error = std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  bound_port = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                                 : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
  return fd;
}

}  // namespace nova::ranking
