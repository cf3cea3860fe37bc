// nova-ranking: the ranking service. It takes the launcher's form at the form's address, checks
// each score by playing its replay with the game, keeps the entries in SQLite and shows them.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/user_folder.h"
#include "ranking/pages.h"
#include "ranking/ranking_service.h"

namespace {

using namespace nova::ranking;

const char kUsage[] =
    "usage: nova-ranking [options]\n"
    "  --host ADDR          address to listen on (default 127.0.0.1)\n"
    "  --port N             port (default 8080; 0: one the system chooses, printed at start)\n"
    "  --db FILE            the SQLite file of the entries, created when missing (default ranking.db)\n"
    "  --game FILE          the nova that verifies the replays (default: the one installed with\n"
    "                       this program, else the one built with it)\n"
    "  --verify-seconds N   time limit of one verification (default 60)\n"
    "  --min-score N        a score must be greater to be stored (default 150000, as the launcher)\n"
    "  --threads N          HTTP workers (default 8, at least 3)\n"
    "  --scratch DIR        where each verification's folder is made (default: the system's)\n";

struct Options {
  std::string host = "127.0.0.1";
  long port = 8080;
  std::string db = "ranking.db";
  long threads = 8;
  ServiceSettings service;
};

bool number(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// 0: run; 1: exit 0 (help); 2: a bad option (named on standard error).
int parse(int argc, char** argv, Options& o) {
  // An installed service uses the game installed with it, a built one the game of its build.
  const std::string installed = nova::platform::program_folder() + "/" NOVA_INSTALLED_GAME;
  char real[PATH_MAX];
  o.service.verifier.game =
      ::access(installed.c_str(), X_OK) == 0 && ::realpath(installed.c_str(), real) ? real : NOVA_GAME_BINARY;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 1;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "nova-ranking: unknown option or missing value: '%s' (see --help)\n", arg.c_str());
      return 2;
    }
    const char* v = argv[++i];
    long seconds = o.service.verifier.time_limit_seconds, min_score = o.service.rules.min_score;
    bool ok = true;
    if (arg == "--host")
      o.host = v;
    else if (arg == "--db")
      o.db = v;
    else if (arg == "--game")
      o.service.verifier.game = v;
    else if (arg == "--scratch")
      o.service.verifier.scratch_dir = v;
    else if (arg == "--port")
      ok = number(v, 0, 65535, o.port);
    else if (arg == "--threads")
      ok = number(v, 3, 256, o.threads);
    else if (arg == "--verify-seconds")
      ok = number(v, 1, 3600, seconds);
    else if (arg == "--min-score")
      ok = number(v, INT_MIN, INT_MAX, min_score);
    else
      ok = false;
    o.service.verifier.time_limit_seconds = static_cast<int>(seconds);
    o.service.rules.min_score = static_cast<std::int32_t>(min_score);
    if (!ok) {
      std::fprintf(stderr, "nova-ranking: bad option '%s %s' (see --help)\n", arg.c_str(), v);
      return 2;
    }
  }
  // Two workers always stay free of verifications for the ranking page.
  o.service.max_waiting = static_cast<int>(o.threads) - 2;
  return 0;
}

const char* const TOO_LARGE = "送信されたデータが大きすぎます.";

void answer(httplib::Response& res, const Answer& a) {
  res.status = a.status;
  res.set_content(a.page, "text/html; charset=utf-8");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const int r = parse(argc, argv, o)) return r == 1 ? 0 : 2;
  RankingStore store(o.db);
  if (!store.ok()) {
    std::fprintf(stderr, "nova-ranking: cannot open the database '%s': %s\n", o.db.c_str(), store.error().c_str());
    return 1;
  }
  RankingService service(store, o.service);

  // SIGINT and SIGTERM stop the server from a thread of their own; every other thread has them
  // blocked (the mask is inherited).
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  const std::size_t threads = static_cast<std::size_t>(o.threads);
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_payload_max_length(MAX_BODY_BYTES);
  server.set_keep_alive_timeout(2);
  auto list = [&service](const httplib::Request&, httplib::Response& res) { answer(res, service.listing()); };
  server.Get("/", list);
  server.Get(LIST_PATH, list);
  // The body is read here, not by the library, whose own reading refuses form bodies over 8 KB.
  server.Post(R"(/~lumbra/nova-sa/add\.cgi)",
              [&service](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                std::string body;
                bool too_large = false;
                const bool whole = read([&](const char* data, std::size_t n) {
                  too_large = body.size() + n > MAX_BODY_BYTES;
                  if (!too_large) body.append(data, n);
                  return !too_large;
                });
                // The library refuses a declared length over the limit before reading any of it.
                if (too_large || res.status == 413)
                  answer(res, Answer{413, refusal_page(TOO_LARGE)});
                else if (!whole)
                  answer(res, Answer{400, refusal_page("リクエストを最後まで受け取れませんでした.")});
                else
                  answer(res, service.submit(req.get_header_value("Content-Type"), body));
              });
  // Failures the library answers itself (a body over the limit, an unknown address) get a page.
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const char* reason = res.status == 413   ? TOO_LARGE
                         : res.status == 404 ? "このアドレスにはページがありません."
                                             : "リクエストを受け付けられませんでした.";
    res.set_content(refusal_page(reason), "text/html; charset=utf-8");
  });

  const int port = o.port == 0
                       ? server.bind_to_any_port(o.host)
                       : (server.bind_to_port(o.host, static_cast<int>(o.port)) ? static_cast<int>(o.port) : -1);
  if (port <= 0) {
    std::fprintf(stderr, "nova-ranking: cannot listen on %s:%ld\n", o.host.c_str(), o.port);
    return 1;
  }
  std::printf("nova-ranking: listening on http://%s:%d/ (database %s, game %s)\n", o.host.c_str(), port, o.db.c_str(),
              o.service.verifier.game.c_str());
  std::fflush(stdout);

  std::thread stopper([&server, &stop_signals] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });
  const bool listened = server.listen_after_bind();
  // A server that ended by itself wakes the stopper with the signal it waits for.
  if (stopper.joinable()) {
    ::kill(::getpid(), SIGTERM);
    stopper.join();
  }
  std::fprintf(stderr, "nova-ranking: stopped\n");
  return listened ? 0 : 1;
}
