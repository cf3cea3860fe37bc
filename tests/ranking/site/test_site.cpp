// The ranking service as a site runs it: Debian's nginx in front of it (the shipped site file,
// on ports of its own), and two instances sharing one real PostgreSQL server, under load.
#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef NOVA_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

#include "http_client.h"
#include "running_service.h"
#include "saved_game.h"

namespace nova::ranking {
namespace {

namespace fs = std::filesystem;
using test::body_of;
using test::form;
using test::Reply;
using test::RunningService;

const char* const SUBMIT = "/~lumbra/nova-sa/add.cgi";
const char* const FORM = "application/x-www-form-urlencoded";

// The first of the paths that exists (patterns allowed), else empty.
std::string find_program(const std::vector<std::string>& patterns) {
  for (const std::string& p : patterns) {
    glob_t found{};
    if (::glob(p.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
      std::string first = found.gl_pathv[0];
      ::globfree(&found);
      return first;
    }
    ::globfree(&found);
  }
  return "";
}

// A server run for one test, without a shell; as the user nobody when the test runs as root
// (PostgreSQL refuses to run as root). Its output goes to a file; it is stopped at the end.
class Server {
 public:
  Server(std::vector<std::string> args, const fs::path& log, bool unprivileged) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      if (unprivileged && ::getuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
          ::_exit(126);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Server() { stop(SIGTERM); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  int stop(int sig) {
    if (pid_ <= 0) return status_;
    ::kill(pid_, sig);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    pid_ = 0;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
  }
  bool running() { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = 0;
  int status_ = -1;
};

// Folders the unprivileged servers write in.
void open_to_all(const fs::path& p) {
  fs::create_directories(p);
  ::chmod(p.c_str(), 0777);
}

int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  socklen_t n = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool wait_for_port(int port) {
  for (int i = 0; i < 500; ++i) {
    const int fd = test::connect_to(port);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The shipped site file on the test's ports, its header deadline shortened to 2 s and its
// posts a minute raised for the load, inside the least nginx.conf that runs it.
fs::path write_nginx(const fs::path& prefix, int port, int service_port) {
  std::string site = nova::test::read_bytes(fs::path(NOVA_SOURCE_DIR) / "deploy" / "nginx-nova-ranking.conf");
  EXPECT_NE(site.find("listen 80;"), std::string::npos);
  site = replace_all(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
  site = replace_all(site, "127.0.0.1:8080", "127.0.0.1:" + std::to_string(service_port));
  site = replace_all(site, "client_header_timeout 10s", "client_header_timeout 2s");
  site = replace_all(site, "rate=10r/m", "rate=60r/m");
  nova::test::write_bytes(prefix / "site.conf", site);
  const std::string p = prefix.string();
  nova::test::write_bytes(prefix / "nginx.conf",
                          "worker_processes 2;\ndaemon off;\nmaster_process on;\npid " + p + "/nginx.pid;\n" +
                              "error_log " + p + "/error.log warn;\nevents { worker_connections 2048; }\nhttp {\n" +
                              "  access_log " + p + "/access.log;\n  client_body_temp_path " + p + "/tmp/body;\n" +
                              "  proxy_temp_path " + p + "/tmp/proxy;\n  fastcgi_temp_path " + p + "/tmp/fastcgi;\n" +
                              "  uwsgi_temp_path " + p + "/tmp/uwsgi;\n  scgi_temp_path " + p + "/tmp/scgi;\n" +
                              "  include " + p + "/site.conf;\n}\n");
  open_to_all(prefix / "tmp");
  return prefix / "nginx.conf";
}

// Posts without a replay, unique names, from `clients` addresses at once; the names answered 200.
std::set<std::string> burst(int port, int clients, int each, const std::string& tag, int first_net = 8) {
  std::vector<std::future<std::vector<std::string>>> runs;
  for (int c = 0; c < clients; ++c)
    runs.push_back(std::async(std::launch::async, [=] {
      std::vector<std::string> stored;
      for (int i = 0; i < each; ++i) {
        const std::string name = tag + std::to_string(c) + "x" + std::to_string(i);
        const Reply r =
            test::request(port, "POST", SUBMIT, body_of(form(name, "", false)), FORM,
                          "127.0." + std::to_string(first_net + c / 200) + "." + std::to_string(1 + c % 200));
        if (r.status == 200) stored.push_back(name);
      }
      return stored;
    }));
  std::set<std::string> all;
  for (auto& r : runs)
    for (const std::string& n : r.get()) all.insert(n);
  return all;
}

std::vector<std::string> sqlite_names(const fs::path& db) {
  std::vector<std::string> out;
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT name FROM entries", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

TEST(RankingSite, BehindNginxTheServiceTakesLoadAndSlowClientsStayAtTheDoor) {
  const std::string nginx = find_program({"/usr/sbin/nginx", "/usr/bin/nginx"});
  if (nginx.empty()) GTEST_SKIP() << "nginx is not installed (scripts/packages.txt)";
  RunningService s({"--game", NOVA_GAME_BINARY, "--min-score", "0", "--posts-per-minute", "0", "--trusted-proxy",
                    "127.0.0.1", "--connections-per-address", "0", "--workers", "2"});
  ASSERT_GT(s.port(), 0) << s.log();
  nova::test::TempFolder prefix{"nova-nginx"};
  ::chmod(prefix.path().c_str(), 0755);
  const int port = free_port();
  const fs::path conf = write_nginx(prefix.path(), port, s.port());
  Server server({nginx, "-p", prefix.path().string(), "-c", conf.string(), "-e", (prefix / "error.log").string()},
                prefix / "nginx.out", false);
  ASSERT_TRUE(wait_for_port(port)) << nova::test::read_bytes(prefix / "error.log")
                                   << nova::test::read_bytes(prefix / "nginx.out");

  // A real game, verified through the proxy, and its replay downloaded through it.
  const Reply verified = test::request(port, "POST", SUBMIT, body_of(form()), FORM, "127.0.7.1");
  EXPECT_EQ(verified.status, 200) << verified.page;
  EXPECT_NE(verified.page.find("検証済み"), std::string::npos);
  const Reply file = test::request(port, "GET", "/~lumbra/nova-sa/replay/1");
  const auto& replay = test::saved_game().replay;
  EXPECT_EQ(file.page, std::string(replay.begin(), replay.end()));

  // 200 slow clients hold nginx's connections, not the service's; the ranking answers, and
  // nginx drops them at its header deadline.
  std::vector<int> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(test::connect_to(port, "127.0." + std::to_string(20 + i / 200) + "." + std::to_string(1 + i % 200)));
    test::send_all(slow.back(), "GET / HTTP/1.1\r\n");
  }
  // 32 clients post at the same time: every post is stored once, under the address nginx saw.
  const std::set<std::string> stored = burst(port, 32, 5, "load");
  EXPECT_EQ(stored.size(), 160u);
  EXPECT_EQ(test::request(port, "GET", "/").status, 200);
  int dropped = 0;
  for (const int fd : slow) {
    pollfd p{fd, POLLIN, 0};
    char c;
    dropped += ::poll(&p, 1, 5000) == 1 && (::recv(fd, &c, 1, 0) <= 0 || test::read_reply(fd, 1).status != 200);
    ::close(fd);
  }
  EXPECT_EQ(dropped, 200);
  const std::vector<std::string> names = sqlite_names(s.db());
  EXPECT_EQ(names.size(), 161u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_NE(s.log().find("127.0.8.1: entry"), std::string::npos);

  // The site file's own posts a minute: one address posting quickly is stopped by nginx.
  int limited = 0;
  for (int i = 0; i < 12; ++i)
    limited +=
        test::request(port, "POST", SUBMIT, body_of(form("fast" + std::to_string(i), "", false)), FORM, "127.0.30.1")
            .status == 429;
  EXPECT_GT(limited, 0);
  EXPECT_EQ(s.stop(), 0) << s.log();
}

#ifdef NOVA_HAVE_LIBPQ
std::vector<std::string> postgres_names(const std::string& conninfo) {
  std::vector<std::string> out;
  PGconn* c = PQconnectdb(conninfo.c_str());
  PGresult* r = PQexec(c, "SELECT name FROM entries");
  for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i) out.emplace_back(PQgetvalue(r, i, 0));
  PQclear(r);
  PQfinish(c);
  return out;
}

TEST(RankingSite, TwoInstancesOnOnePostgresLoseNothingAndDoubleNothing) {
  const std::string initdb = find_program({"/usr/lib/postgresql/*/bin/initdb", "/usr/local/bin/initdb"});
  const std::string postgres = find_program({"/usr/lib/postgresql/*/bin/postgres", "/usr/local/bin/postgres"});
  if (initdb.empty() || postgres.empty()) GTEST_SKIP() << "PostgreSQL is not installed (scripts/packages.txt)";
  nova::test::TempFolder folder{"nova-postgres"};
  open_to_all(folder.path());
  const fs::path data = folder / "data";
  open_to_all(folder / "socket");
  {
    Server init({initdb, "-D", data.string(), "-A", "trust", "-U", "nova", "--no-sync", "-E", "UTF8"},
                folder / "initdb.log", true);
    ASSERT_EQ(init.stop(0), 0) << nova::test::read_bytes(folder / "initdb.log");
  }
  const int port = free_port();
  Server server({postgres, "-D", data.string(), "-k", (folder / "socket").string(), "-p", std::to_string(port), "-c",
                 "listen_addresses=", "-c", "fsync=off"},
                folder / "postgres.log", true);
  const std::string conninfo =
      "host=" + (folder / "socket").string() + " port=" + std::to_string(port) + " dbname=postgres user=nova";
  const fs::path socket_file = folder / "socket" / (".s.PGSQL." + std::to_string(port));
  for (int i = 0; i < 500 && !fs::exists(socket_file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(socket_file)) << nova::test::read_bytes(folder / "postgres.log");

  // Both start at once: the table is made by one of them.
  nova::test::TempFolder marks{"nova-stand-in"};
  const std::vector<std::string> settings = {"--store", "postgres",           "--postgres", conninfo,    "--min-score",
                                             "0",       "--posts-per-minute", "0",          "--workers", "2"};
  auto a_start = std::async(std::launch::async, [&] { return std::make_unique<RunningService>(settings); });
  auto b = std::make_unique<RunningService>(settings);
  auto a = a_start.get();
  ASSERT_GT(a->port(), 0) << a->log();
  ASSERT_GT(b->port(), 0) << b->log();

  // Load on both; the same replay posted to both at once is stored once.
  auto on_a = std::async(std::launch::async, [&] { return burst(a->port(), 16, 10, "a"); });
  auto on_b = std::async(std::launch::async, [&] { return burst(b->port(), 16, 10, "b", 9); });
  auto replay_a = std::async(std::launch::async, [&] {
    return test::request(a->port(), "POST", SUBMIT, body_of(form("ReplayA")), FORM, "127.0.40.1").status;
  });
  const int replay_b = test::request(b->port(), "POST", SUBMIT, body_of(form("ReplayB")), FORM, "127.0.40.2").status;
  std::set<std::string> answered = on_a.get();
  const std::set<std::string> from_b = on_b.get();
  answered.insert(from_b.begin(), from_b.end());
  const int first = replay_a.get();
  EXPECT_TRUE((first == 200 && replay_b == 409) || (first == 409 && replay_b == 200)) << first << " " << replay_b;
  EXPECT_EQ(answered.size(), 320u);

  // Each instance lists what the other stored.
  EXPECT_NE(test::request(a->port(), "GET", "/~lumbra/nova-sa/unverified").page.find("b0x0"), std::string::npos);
  EXPECT_NE(test::request(b->port(), "GET", "/~lumbra/nova-sa/unverified").page.find("a0x0"), std::string::npos);

  std::vector<std::string> names = postgres_names(conninfo);
  const std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());  // nothing doubled
  EXPECT_EQ(names.size(), 321u);
  for (const std::string& n : answered) EXPECT_EQ(unique.count(n), 1u) << n;  // nothing lost
  EXPECT_EQ(a->stop(), 0) << a->log();
  EXPECT_EQ(b->stop(), 0) << b->log();
}
#endif

}  // namespace
}  // namespace nova::ranking
