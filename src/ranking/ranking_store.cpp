// The entries table: created when missing, added to and listed through prepared statements.
#include "ranking/ranking_store.h"

#include <sqlite3.h>

namespace nova::ranking {

namespace {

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

// A prepared statement that is finalized when it goes.
class Statement {
 public:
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

}  // namespace

RankingStore::RankingStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, 5000);
  // The write-ahead log keeps a stored entry safe in a crash and lets readers of the file go on.
  if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=FULL;") || !exec(SCHEMA)) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

RankingStore::~RankingStore() { sqlite3_close(db_); }

bool RankingStore::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = message ? message : "statement failed";
  sqlite3_free(message);
  return false;
}

std::int64_t RankingStore::add(const Entry& e) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return 0;
  Statement s(db_,
              "INSERT INTO entries (name, mail, comment, score, salt, score_check, device, verified, replay,"
              " replay_score, replay_frames, replay_hash, note) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
              "?12, ?13)");
  if (!s) return 0;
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
  if (sqlite3_step(s.get()) != SQLITE_DONE) {
    error_ = sqlite3_errmsg(db_);
    return 0;
  }
  return sqlite3_last_insert_rowid(db_);
}

std::vector<ListedEntry> RankingStore::best(int limit) {
  std::vector<ListedEntry> out;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return out;
  Statement s(db_,
              "SELECT id, submitted_at, name, comment, device, note, score, verified, replay IS NOT NULL, replay_score"
              " FROM entries ORDER BY score DESC, id LIMIT ?1");
  if (!s) return out;
  s.integer(1, limit);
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

std::int64_t RankingStore::count() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return 0;
  Statement s(db_, "SELECT COUNT(*) FROM entries");
  return s && sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

}  // namespace nova::ranking
