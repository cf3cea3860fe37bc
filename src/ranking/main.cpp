// nova-ranking: the ranking service. It takes the launcher's form at the form's address, checks
// each score by playing its replay with the verifier, keeps the entries in SQLite (or
// PostgreSQL) and shows them.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/user_folder.h"
#include "ranking/http_server.h"
#include "ranking/ranking_service.h"
#include "ranking/settings.h"
#include "ranking/verification_pool.h"

namespace {

using namespace nova::ranking;

// Refusing to start: one line on standard error, status 2.
int refuse(const std::string& why) {
  std::fprintf(stderr, "nova-ranking: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  // An installed service uses the game installed with it, a built one the verifier of its build.
  const std::string installed = nova::platform::program_folder() + "/" NOVA_INSTALLED_GAME;
  char real[PATH_MAX];
  s.verifier.program =
      ::access(installed.c_str(), X_OK) == 0 && ::realpath(installed.c_str(), real) ? real : NOVA_VERIFIER_BINARY;
  s.pool.workers = 0;  // one per core unless set
  if (const int r = read_settings(argc, argv, s)) return r == 1 ? 0 : 2;

  if (!s.backup.empty()) {
    if (s.store != "sqlite") return refuse("--backup copies an SQLite file; back PostgreSQL up with its own tools");
    const std::string error = backup_sqlite(s.db, s.backup);
    if (!error.empty()) return refuse("backup failed: " + error), 1;
    std::printf("nova-ranking: %s copied to %s\n", s.db.c_str(), s.backup.c_str());
    return 0;
  }

  if (!verifier_runnable(s.verifier.program))
    return refuse("the verifier '" + s.verifier.program + "' is missing or cannot be run");
  std::unique_ptr<RankingStore> store =
      s.store == "postgres" ? open_postgres_store(s.postgres) : open_sqlite_store(s.db);
  if (!store) return refuse("this build has no PostgreSQL store");
  // The connection string may hold a password: it is never printed.
  if (!store->ok())
    return refuse("cannot open the database " +
                  (s.store == "postgres" ? std::string("(PostgreSQL)") : "'" + s.db + "'") + ": " + store->error());
  std::string error;
  int port = 0;
  const int listen_fd = listen_on(s.host, static_cast<int>(s.port), error, port);
  if (listen_fd < 0) return refuse("cannot listen on " + s.host + ":" + std::to_string(s.port) + ": " + error);

  // SIGINT and SIGTERM are taken by the main thread alone; every other thread has them blocked
  // (the mask is inherited).
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  remove_stale_scratch(s.verifier.scratch_dir);
  RankingService service(*store, s.service);
  VerificationPool pool(s.verifier, s.pool);
  ServerSettings http;
  http.threads = static_cast<int>(s.http_threads);
  http.connections = static_cast<int>(s.connections);
  http.connections_per_address = static_cast<int>(s.connections_per_address);
  http.request_seconds = static_cast<int>(s.request_seconds);
  http.posts_per_minute = static_cast<int>(s.posts_per_minute);
  http.trusted_proxies = s.trusted_proxies;
  HttpServer server(service, pool, http);
  error = server.start(listen_fd);
  if (!error.empty()) return refuse(error);
  std::printf("nova-ranking: listening on http://%s:%d/ (%s, verifier %s, %d workers)\n", s.host.c_str(), port,
              s.store == "postgres" ? "PostgreSQL" : ("database " + s.db).c_str(), s.verifier.program.c_str(),
              s.pool.workers);
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stop_signals, &sig);
  // Stopping: no new posts; those in flight get their verdict within the bound or a refusal.
  std::fprintf(stderr, "nova-ranking: stopping\n");
  server.stop_taking_posts();
  pool.stop(std::chrono::seconds(s.stop_seconds));
  server.stop(std::chrono::seconds(2));
  std::fprintf(stderr, "nova-ranking: stopped\n");
  return 0;
}
