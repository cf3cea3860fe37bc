// The entries table in SQLite: created when missing, added to and listed through prepared
// statements.
#include "ranking/ranking_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace nova::ranking {

namespace {

// Keeps the entries on one SQLite connection that the HTTP workers share under mutex_. The
// constructor opens the file, sets the journal mode and runs this schema; a failure there leaves
// db_ null, which ok() reports and the public operations test first. Values reach SQL only as
// bound parameters, and each Statement is declared after the lock, so it is finalized before the
// mutex is released.
const char* const SCHEMA =
    "CREATE TABLE IF NOT EXISTS entries ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " submitted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now')),"
    " name TEXT NOT NULL, mail TEXT NOT NULL, comment TEXT NOT NULL,"
    " score INTEGER NOT NULL, salt INTEGER NOT NULL, score_check INTEGER NOT NULL,"
    " device TEXT NOT NULL CHECK (device IN ('pad', 'key', '')),"
    " verified INTEGER NOT NULL CHECK (verified IN (0, 1)),"
    " replay BLOB, replay_score INTEGER, replay_frames INTEGER, replay_hash TEXT NOT NULL DEFAULT '',"
    " note TEXT NOT NULL DEFAULT '',"
    " CHECK (verified = 0 OR (replay IS NOT NULL AND replay_score = score)));"
    "CREATE INDEX IF NOT EXISTS entries_by_score ON entries (score DESC, id);";

// Files made before replays were told apart by their digest get the column; their old rows keep
// NULL there (the unique index ignores NULL).
const char* const REPLAY_DIGEST = "ALTER TABLE entries ADD COLUMN replay_sha256 TEXT;";
const char* const REPLAY_DIGEST_INDEX =
    "CREATE UNIQUE INDEX IF NOT EXISTS entries_by_replay ON entries (replay_sha256);"
    "CREATE INDEX IF NOT EXISTS entries_by_verified_score ON entries (verified, score DESC, id);";

// A prepared statement that is finalized when it goes.
class Statement {
 public:
  // A failed prepare leaves s_ null, which operator bool reports; finalizing null does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

  void text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void integer(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void null(int i) { sqlite3_bind_null(s_, i); }
  void blob(int i, const std::vector<std::uint8_t>& v) {
    sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  std::string column_text(int i) const {
    const unsigned char* t = sqlite3_column_text(s_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, i)))
             : "";
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

class SqliteStore final : public RankingStore {
 public:
  explicit SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_busy_timeout(db_, 5000);
    // The write-ahead log keeps a stored entry safe in a crash and lets readers of the file go on.
    if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=FULL;") || !exec(SCHEMA) ||
        (!has_column("replay_sha256") && !exec(REPLAY_DIGEST)) || !exec(REPLAY_DIGEST_INDEX)) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    // The pages read through a connection of their own: with the write-ahead log a reader never
    // waits for a writer's commit (and its sync to the disk).
    if (sqlite3_open_v2(path.c_str(), &reader_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
      error_ = reader_ ? sqlite3_errmsg(reader_) : "cannot open";
      sqlite3_close(reader_);
      reader_ = nullptr;
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_busy_timeout(reader_, 5000);
  }
  ~SqliteStore() override {
    sqlite3_close(reader_);
    sqlite3_close(db_);
  }

  bool ok() const override { return db_ != nullptr; }
  std::string error() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

  Added add(const Entry& e) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(db_,
                "INSERT INTO entries (name, mail, comment, score, salt, score_check, device, verified, replay,"
                " replay_score, replay_frames, replay_hash, note, replay_sha256) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7,"
                " ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    if (!s) return fail();
    s.text(1, e.name);
    s.text(2, e.mail);
    s.text(3, e.comment);
    s.integer(4, e.score);
    s.integer(5, e.salt);
    s.integer(6, e.check);
    s.text(7, e.device);
    s.integer(8, e.verified ? 1 : 0);
    if (e.replay)
      s.blob(9, *e.replay);
    else
      s.null(9);
    if (e.replay_score)
      s.integer(10, *e.replay_score);
    else
      s.null(10);
    if (e.replay_frames)
      s.integer(11, *e.replay_frames);
    else
      s.null(11);
    s.text(12, e.replay_hash);
    s.text(13, e.note);
    if (e.replay_sha256.empty())
      s.null(14);
    else
      s.text(14, e.replay_sha256);
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_CONSTRAINT && sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE) {
      Added dup;
      dup.duplicate = true;
      return dup;
    }
    if (step != SQLITE_DONE) return fail();
    return Added{sqlite3_last_insert_rowid(db_), false};
  }

  std::vector<ListedEntry> best(Listing which, int limit) override {
    std::vector<ListedEntry> out;
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement s(reader_,
                "SELECT id, submitted_at, name, comment, device, note, score, verified, replay IS NOT NULL,"
                " replay_score FROM entries WHERE verified = ?1 ORDER BY score DESC, id LIMIT ?2");
    if (!s) return out;
    s.integer(1, which == Listing::VERIFIED ? 1 : 0);
    s.integer(2, limit);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
      ListedEntry e;
      e.id = sqlite3_column_int64(s.get(), 0);
      e.submitted_at = s.column_text(1);
      e.name = s.column_text(2);
      e.comment = s.column_text(3);
      e.device = s.column_text(4);
      e.note = s.column_text(5);
      e.score = sqlite3_column_int(s.get(), 6);
      e.verified = sqlite3_column_int(s.get(), 7) != 0;
      e.has_replay = sqlite3_column_int(s.get(), 8) != 0;
      if (sqlite3_column_type(s.get(), 9) != SQLITE_NULL) e.replay_score = sqlite3_column_int(s.get(), 9);
      out.push_back(std::move(e));
    }
    return out;
  }

  std::int64_t count(Listing which) override {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement s(reader_, "SELECT COUNT(*) FROM entries WHERE verified = ?1");
    if (!s) return 0;
    s.integer(1, which == Listing::VERIFIED ? 1 : 0);
    return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
  }

  bool has_replay(const std::string& sha256) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(db_, "SELECT 1 FROM entries WHERE replay_sha256 = ?1");
    if (!s) return false;
    s.text(1, sha256);
    return sqlite3_step(s.get()) == SQLITE_ROW;
  }

  std::optional<std::vector<std::uint8_t>> verified_replay(std::int64_t id) override {
    std::lock_guard<std::mutex> lock(read_mutex_);
    Statement s(reader_, "SELECT replay FROM entries WHERE id = ?1 AND verified = 1 AND replay IS NOT NULL");
    if (!s) return std::nullopt;
    s.integer(1, id);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 0));
    return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(s.get(), 0));
  }

 private:
  bool exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error_ = message ? message : "statement failed";
    sqlite3_free(message);
    return false;
  }
  bool has_column(const char* name) {
    Statement s(db_, "SELECT 1 FROM pragma_table_info('entries') WHERE name = ?1");
    if (!s) return false;
    s.text(1, name);
    return sqlite3_step(s.get()) == SQLITE_ROW;
  }
  Added fail() {
    error_ = sqlite3_errmsg(db_);
    return Added{};
  }

  sqlite3* db_ = nullptr;      // the writer; also the check for a stored replay
  sqlite3* reader_ = nullptr;  // the pages and the downloads
  std::string error_;
  mutable std::mutex mutex_, read_mutex_;  // one statement at a time on each connection
};

}  // namespace

std::unique_ptr<RankingStore> open_sqlite_store(const std::string& path) { return std::make_unique<SqliteStore>(path); }

std::string backup_sqlite(const std::string& db, const std::string& to) {
  sqlite3* from = nullptr;
  sqlite3* copy = nullptr;
  const std::string part = to + ".part";
  std::string error;
  if (sqlite3_open_v2(db.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open '" + db + "': " + (from ? sqlite3_errmsg(from) : "out of memory");
  } else if (::unlink(part.c_str()), sqlite3_open(part.c_str(), &copy) != SQLITE_OK) {
    error = "cannot write '" + part + "'";
  } else if (sqlite3_backup* b = sqlite3_backup_init(copy, "main", from, "main"); !b) {
    error = sqlite3_errmsg(copy);
  } else {
    // Pages in steps, so the service's writers wait a moment at most, never the whole copy.
    int rc = SQLITE_OK;
    do {
      rc = sqlite3_backup_step(b, 64);
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
  }
  sqlite3_close(from);
  if (copy && error.empty() && sqlite3_close(copy) != SQLITE_OK) error = "cannot close the copy";
  if (!error.empty()) {
    sqlite3_close(copy);
    ::unlink(part.c_str());
    return error;
  }
  if (std::rename(part.c_str(), to.c_str()) != 0) {
    ::unlink(part.c_str());
    return "cannot rename the copy to '" + to + "'";
  }
  return "";
}

}  // namespace nova::ranking
