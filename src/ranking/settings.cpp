// Reading the settings from the configuration file and the command line.
#include "ranking/settings.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <type_traits>

namespace nova::ranking {

const char* const USAGE =
    "usage: nova-ranking [options]    (the same settings as NAME = VALUE lines in the configuration file)\n"
    "  --config FILE            settings file (default /etc/nova-ranking.conf, when it exists)\n"
    "  --host ADDR              address to listen on (default 127.0.0.1)\n"
    "  --port N                 port (default 8080; 0: one the system chooses, printed at start)\n"
    "  --store sqlite|postgres  where the entries are kept (default sqlite)\n"
    "  --db FILE                the SQLite file, created when missing (default ranking.db)\n"
    "  --postgres CONNINFO      the PostgreSQL connection string (libpq), for --store postgres\n"
    "  --verifier FILE          the program that plays the replays (default: the one built with this);\n"
    "                           --game FILE is the same\n"
    "  --verify-seconds N       wall-clock and CPU-time limit of one verification (default 60)\n"
    "  --verify-memory-mb N     address-space limit of one verification in MB (default 1024; 0: none)\n"
    "  --workers N              verifications at the same time (default 0: one per core)\n"
    "  --queue N                posts that may wait for a verification (default 64)\n"
    "  --queue-per-client N     posts of one address waiting or in verification (default 2)\n"
    "  --posts-per-minute N     posts of one address a minute, more answered 429 (default 10; 0: no limit)\n"
    "  --unverified list|refuse entries not proven by a replay: on a page of their own, or refused\n"
    "  --min-score N            a score must be greater to be stored (default 150000, as the launcher)\n"
    "  --threads N              HTTP threads (default 4)\n"
    "  --connections N          open connections at most (default 1000)\n"
    "  --connections-per-address N  open connections of one address (default 32; 0: no cap)\n"
    "  --request-seconds N      time for a request's headers and body together (default 10)\n"
    "  --trusted-proxy ADDR[,ADDR...]  peers whose X-Forwarded-For gives the client's address\n"
    "  --stop-seconds N         after SIGTERM, how long posts in flight may finish (default 10)\n"
    "  --scratch DIR            where each verification's folder is made (default: the system's)\n"
    "  --backup FILE            copy the SQLite file (--db) while it is in use, then exit\n";

namespace {

bool number(const std::string& text, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  for (const char c : text + ",") {
    if (c == ',' || c == ' ') {
      if (!item.empty()) out.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  return out;
}

// Sets one setting; false when the name is unknown or the value does not fit it.
bool apply(Settings& s, const std::string& name, const std::string& v) {
  long n = 0;
  auto integer = [&](long lo, long hi, auto& target) {
    if (!number(v, lo, hi, n)) return false;
    target = static_cast<std::remove_reference_t<decltype(target)>>(n);
    return true;
  };
  if (name == "host") return s.host = v, !v.empty();
  if (name == "port") return integer(0, 65535, s.port);
  if (name == "store") return s.store = v, v == "sqlite" || v == "postgres";
  if (name == "db") return s.db = v, !v.empty();
  if (name == "postgres") return s.postgres = v, true;
  if (name == "verifier" || name == "game") return s.verifier.program = v, !v.empty();
  if (name == "verify-seconds") return integer(1, 3600, s.verifier.time_limit_seconds);
  if (name == "verify-memory-mb") return integer(0, 1 << 20, s.verifier.memory_limit_mb);
  if (name == "workers") return integer(0, 1024, s.pool.workers);
  if (name == "queue") return integer(0, 100000, s.pool.queue_limit);
  if (name == "queue-per-client") return integer(1, 100000, s.pool.per_client_limit);
  if (name == "posts-per-minute") return integer(0, 1000000, s.posts_per_minute);
  if (name == "unverified") return s.service.refuse_unverified = v == "refuse", v == "list" || v == "refuse";
  if (name == "min-score") return integer(INT_MIN, INT_MAX, s.service.rules.min_score);
  if (name == "threads") return integer(1, 256, s.http_threads);
  if (name == "connections") return integer(1, 1000000, s.connections);
  if (name == "connections-per-address") return integer(0, 1000000, s.connections_per_address);
  if (name == "request-seconds") return integer(1, 3600, s.request_seconds);
  if (name == "trusted-proxy") return s.trusted_proxies = split_list(v), true;
  if (name == "stop-seconds") return integer(0, 3600, s.stop_seconds);
  if (name == "scratch") return s.verifier.scratch_dir = v, true;
  if (name == "backup") return s.backup = v, !v.empty();
  return false;
}

std::string trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

bool read_file(Settings& s) {
  std::ifstream in(s.config);
  if (!in) {
    if (!s.config_given && ::access(s.config.c_str(), F_OK) != 0) return true;
    std::fprintf(stderr, "nova-ranking: cannot read the configuration file '%s'\n", s.config.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t eq = line.find('=');
    const std::string name = eq == std::string::npos ? line : trimmed(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : trimmed(line.substr(eq + 1));
    if (eq == std::string::npos || name == "config" || !apply(s, name, value)) {
      std::fprintf(stderr, "nova-ranking: %s:%d: unknown setting or bad value: '%s'\n", s.config.c_str(), number,
                   line.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int read_settings(int argc, char** argv, Settings& s) {
  // The file first, wherever --config stands, so that the command line overrides it.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(USAGE, stdout);
      return 1;
    }
    if (arg == "--config" && i + 1 < argc) {
      s.config = argv[i + 1];
      s.config_given = true;
    }
  }
  if (!read_file(s)) return 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || i + 1 >= argc) {
      std::fprintf(stderr, "nova-ranking: unknown option or missing value: '%s' (see --help)\n", arg.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    if (arg == "--config") continue;
    if (!apply(s, arg.substr(2), v)) {
      std::fprintf(stderr, "nova-ranking: bad option '%s %s' (see --help)\n", arg.c_str(), v.c_str());
      return 2;
    }
  }
  if (s.pool.workers == 0) {
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    s.pool.workers = cores > 0 ? static_cast<int>(cores) : 1;
  }
  if (s.store == "postgres" && s.postgres.empty()) {
    std::fprintf(stderr, "nova-ranking: --store postgres needs --postgres CONNINFO\n");
    return 2;
  }
  return 0;
}

}  // namespace nova::ranking
