// The ranking's entries in an SQLite file, created on first use; every statement is prepared.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace nova::ranking {

// One stored entry. verified is 1 only with a replay that scored exactly the entry's score
// (the table refuses anything else).
struct Entry {
  std::string name, mail, comment;
  std::int32_t score = 0, salt = 0, check = 0;
  std::string device;
  bool verified = false;
  std::optional<std::vector<std::uint8_t>> replay;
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

class RankingStore {
 public:
  // Opens the file, creating it and its table when missing; ok() is false when that failed.
  explicit RankingStore(const std::string& path);
  ~RankingStore();
  RankingStore(const RankingStore&) = delete;
  RankingStore& operator=(const RankingStore&) = delete;

  bool ok() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

  // The new entry's id, or 0 when it could not be stored.
  std::int64_t add(const Entry& e);
  // The best entries first (then the earlier), at most limit of them.
  std::vector<ListedEntry> best(int limit);
  std::int64_t count();

 private:
  bool exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::string error_;
  std::mutex mutex_;  // one statement at a time; none of them waits on a verification
};

}  // namespace nova::ranking
