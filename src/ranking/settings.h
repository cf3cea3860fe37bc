// The service's settings: the same names on the command line (--name VALUE) and in the
// configuration file (name = VALUE, one a line, # comments), the command line winning.
#pragma once
#include <string>
#include <vector>

#include "ranking/ranking_service.h"
#include "ranking/replay_verifier.h"
#include "ranking/verification_pool.h"

namespace nova::ranking {

struct Settings {
  std::string config = "/etc/nova-ranking.conf";
  bool config_given = false;  // a missing default file is no error; a named one is
  std::string host = "127.0.0.1";
  long port = 8080;
  std::string store = "sqlite";  // or "postgres"
  std::string db = "ranking.db";
  std::string postgres;  // libpq connection string, for store = postgres
  long http_threads = 4;
  long connections_per_address = 32;  // 0: no cap (behind a proxy the proxy's own cap counts)
  long connections = 1000;
  long request_seconds = 10;                 // headers and body of a request, as a whole
  long posts_per_minute = 10;                // of one client address; 0: no limit
  long stop_seconds = 10;                    // after SIGTERM, how long posts in flight may still finish
  std::vector<std::string> trusted_proxies;  // peers whose X-Forwarded-For names the client
  std::string backup;                        // --backup FILE: copy the SQLite file and exit
  ServiceSettings service;
  VerifierSettings verifier;
  PoolSettings pool;
};

// 0: run; 1: done (--help printed); 2: a bad setting, said on standard error in one line.
int read_settings(int argc, char** argv, Settings& s);

extern const char* const USAGE;

}  // namespace nova::ranking
