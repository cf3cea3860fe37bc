// The ranking's entries: in an SQLite file (the default, nothing to set up) or in a PostgreSQL
// database that several instances share. Every statement is prepared or sent with its values
// apart.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nova::ranking {

// One stored entry. verified is 1 only with a replay that scored exactly the entry's score
// (the table refuses anything else).
struct Entry {
  std::string name, mail, comment;
  std::int32_t score = 0, salt = 0, check = 0;
  std::string device;
  bool verified = false;
  std::optional<std::vector<std::uint8_t>> replay;
  std::string replay_sha256;                 // the replay file's SHA-256; one entry per replay
  std::optional<std::int32_t> replay_score;  // what the replay played to, when it was played
  std::optional<long> replay_frames;
  std::string replay_hash;
  std::string note;  // why an entry with a replay is not verified: "log_ran_out", "no_game_over"
};

// What the ranking page shows of an entry: never the mail address.
struct ListedEntry {
  std::int64_t id = 0;
  std::string submitted_at;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::string name, comment, device, note;
  std::int32_t score = 0;
  bool verified = false, has_replay = false;
  std::optional<std::int32_t> replay_score;
};

// The public ranking lists verified entries; the others are kept apart.
enum class Listing { VERIFIED, UNVERIFIED };

struct Added {
  std::int64_t id = 0;     // 0: not stored
  bool duplicate = false;  // not stored: its replay is stored already
};

class RankingStore {
 public:
  virtual ~RankingStore() = default;
  virtual bool ok() const = 0;
  virtual std::string error() const = 0;

  virtual Added add(const Entry& e) = 0;
  // The best entries first (then the earlier), at most limit of them.
  virtual std::vector<ListedEntry> best(Listing which, int limit) = 0;
  virtual std::int64_t count(Listing which) = 0;
  virtual bool has_replay(const std::string& sha256) = 0;
  // The replay file of a verified entry, byte for byte as posted.
  virtual std::optional<std::vector<std::uint8_t>> verified_replay(std::int64_t id) = 0;
};

// Opens the file, creating it and its table when missing; ok() is false when that failed.
std::unique_ptr<RankingStore> open_sqlite_store(const std::string& path);
// Connects with a libpq connection string (never logged: it may hold a password) and creates
// the table when missing; nullptr when this build has no PostgreSQL.
std::unique_ptr<RankingStore> open_postgres_store(const std::string& conninfo);

// A consistent copy of a live SQLite file (SQLite's online backup) written beside `to` and
// renamed over it; the error's text when it failed, else empty.
std::string backup_sqlite(const std::string& db, const std::string& to);

}  // namespace nova::ranking
