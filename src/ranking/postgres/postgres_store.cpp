// The entries table in PostgreSQL, for several instances serving one ranking. Values always go
// apart from the statement (PQexecParams); the replay travels as binary.
#include <libpq-fe.h>

#include <mutex>

#include "ranking/ranking_store.h"

namespace nova::ranking {

namespace {

const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS entries ("
    " id BIGSERIAL PRIMARY KEY,"
    " submitted_at TIMESTAMP NOT NULL DEFAULT (now() AT TIME ZONE 'UTC'),"
    " name TEXT NOT NULL, mail TEXT NOT NULL, comment TEXT NOT NULL,"
    " score INTEGER NOT NULL, salt INTEGER NOT NULL, score_check INTEGER NOT NULL,"
    " device TEXT NOT NULL CHECK (device IN ('pad', 'key', '')),"
    " verified SMALLINT NOT NULL CHECK (verified IN (0, 1)),"
    " replay BYTEA, replay_score INTEGER, replay_frames BIGINT, replay_hash TEXT NOT NULL DEFAULT '',"
    " note TEXT NOT NULL DEFAULT '', replay_sha256 TEXT UNIQUE,"
    " CHECK (verified = 0 OR (replay IS NOT NULL AND replay_score = score)));"
    "CREATE INDEX IF NOT EXISTS entries_by_verified_score ON entries (verified, score DESC, id);";

// Any fixed number: instances that start together create the table one after the other.
const char* const SCHEMA_LOCK = "SELECT pg_advisory_lock(4823501)";
const char* const SCHEMA_UNLOCK = "SELECT pg_advisory_unlock(4823501)";

class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return r_; }
  ExecStatusType status() const { return PQresultStatus(r_); }
  std::string text(int row, int col) const {
    return PQgetisnull(r_, row, col) ? "" : std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col));
  }

 private:
  PGresult* r_;
};

// Values of one statement: texts, or bytes sent as binary.
struct Params {
  std::vector<std::string> values;
  std::vector<bool> null, binary;
  void text(const std::string& v) { add(v, false, false); }
  void number(long long v) { add(std::to_string(v), false, false); }
  void bytes(const std::vector<std::uint8_t>& v) { add(std::string(v.begin(), v.end()), false, true); }
  void none() { add("", true, false); }
  void add(std::string v, bool is_null, bool is_binary) {
    values.push_back(std::move(v));
    null.push_back(is_null);
    binary.push_back(is_binary);
  }
};

class PostgresStore final : public RankingStore {
 public:
  explicit PostgresStore(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
      error_ = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      return;
    }
    const Result lock(PQexec(conn_, SCHEMA_LOCK));
    const Result made(PQexec(conn_, SCHEMA));
    const Result unlock(PQexec(conn_, SCHEMA_UNLOCK));
    if (made.status() != PGRES_COMMAND_OK) {
      error_ = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
    }
  }
  ~PostgresStore() override { PQfinish(conn_); }

  bool ok() const override { return conn_ != nullptr; }
  std::string error() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

  Added add(const Entry& e) override {
    Params p;
    p.text(e.name);
    p.text(e.mail);
    p.text(e.comment);
    p.number(e.score);
    p.number(e.salt);
    p.number(e.check);
    p.text(e.device);
    p.number(e.verified ? 1 : 0);
    if (e.replay)
      p.bytes(*e.replay);
    else
      p.none();
    if (e.replay_score)
      p.number(*e.replay_score);
    else
      p.none();
    if (e.replay_frames)
      p.number(*e.replay_frames);
    else
      p.none();
    p.text(e.replay_hash);
    p.text(e.note);
    if (e.replay_sha256.empty())
      p.none();
    else
      p.text(e.replay_sha256);
    std::lock_guard<std::mutex> lock(mutex_);
    const Result r(run(
        "INSERT INTO entries (name, mail, comment, score, salt, score_check, device, verified, replay, replay_score,"
        " replay_frames, replay_hash, note, replay_sha256) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11,"
        " $12, $13, $14) RETURNING id",
        p));
    if (r.status() == PGRES_TUPLES_OK && PQntuples(r.get()) == 1) return Added{std::stoll(r.text(0, 0)), false};
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    if (state && std::string(state) == "23505") return Added{0, true};  // unique_violation
    error_ = PQerrorMessage(conn_);
    return Added{};
  }

  std::vector<ListedEntry> best(Listing which, int limit) override {
    Params p;
    p.number(which == Listing::VERIFIED ? 1 : 0);
    p.number(limit);
    std::vector<ListedEntry> out;
    std::lock_guard<std::mutex> lock(mutex_);
    const Result r(
        run("SELECT id, to_char(submitted_at, 'YYYY-MM-DD HH24:MI:SS'), name, comment, device, note, score, verified,"
            " replay IS NOT NULL, replay_score FROM entries WHERE verified = $1 ORDER BY score DESC, id LIMIT $2",
            p));
    if (r.status() != PGRES_TUPLES_OK) return out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      ListedEntry e;
      e.id = std::stoll(r.text(i, 0));
      e.submitted_at = r.text(i, 1);
      e.name = r.text(i, 2);
      e.comment = r.text(i, 3);
      e.device = r.text(i, 4);
      e.note = r.text(i, 5);
      e.score = std::stoi(r.text(i, 6));
      e.verified = r.text(i, 7) == "1";
      e.has_replay = r.text(i, 8) == "t";
      if (!PQgetisnull(r.get(), i, 9)) e.replay_score = std::stoi(r.text(i, 9));
      out.push_back(std::move(e));
    }
    return out;
  }

  std::int64_t count(Listing which) override {
    Params p;
    p.number(which == Listing::VERIFIED ? 1 : 0);
    std::lock_guard<std::mutex> lock(mutex_);
    const Result r(run("SELECT COUNT(*) FROM entries WHERE verified = $1", p));
    return r.status() == PGRES_TUPLES_OK ? std::stoll(r.text(0, 0)) : 0;
  }

  bool has_replay(const std::string& sha256) override {
    Params p;
    p.text(sha256);
    std::lock_guard<std::mutex> lock(mutex_);
    const Result r(run("SELECT 1 FROM entries WHERE replay_sha256 = $1", p));
    return r.status() == PGRES_TUPLES_OK && PQntuples(r.get()) > 0;
  }

  std::optional<std::vector<std::uint8_t>> verified_replay(std::int64_t id) override {
    Params p;
    p.number(id);
    std::lock_guard<std::mutex> lock(mutex_);
    const Result r(run("SELECT replay FROM entries WHERE id = $1 AND verified = 1 AND replay IS NOT NULL", p, 1));
    if (r.status() != PGRES_TUPLES_OK || PQntuples(r.get()) != 1) return std::nullopt;
    const auto* data = reinterpret_cast<const std::uint8_t*>(PQgetvalue(r.get(), 0, 0));
    return std::vector<std::uint8_t>(data, data + PQgetlength(r.get(), 0, 0));
  }

 private:
  // One statement. A connection found lost is opened again before it is sent, never after: a
  // statement is sent once, so an insert whose answer was lost is never made twice.
  PGresult* run(const char* sql, const Params& p, int result_format = 0) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (std::size_t i = 0; i < p.values.size(); ++i) {
      values.push_back(p.null[i] ? nullptr : p.values[i].data());
      lengths.push_back(static_cast<int>(p.values[i].size()));
      formats.push_back(p.binary[i] ? 1 : 0);
    }
    if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
    return PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                        formats.data(), result_format);
  }

  PGconn* conn_ = nullptr;
  std::string error_;
  mutable std::mutex mutex_;  // one statement at a time on the one connection
};

}  // namespace

std::unique_ptr<RankingStore> open_postgres_store(const std::string& conninfo) {
  return std::make_unique<PostgresStore>(conninfo);
}

}  // namespace nova::ranking
