// What the service answers, apart from the HTTP server: a post to the form's address (checked,
// then stored with its replay's verdict), the rankings and the replay files.
#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "ranking/ranking_store.h"
#include "ranking/replay_verifier.h"
#include "ranking/submission.h"

namespace nova::ranking {

constexpr const char* SUBMIT_PATH = "/~lumbra/nova-sa/add.cgi";
constexpr const char* LIST_PATH = "/~lumbra/nova-sa/";
constexpr const char* UNVERIFIED_PATH = "/~lumbra/nova-sa/unverified";
constexpr const char* REPLAY_PATH = "/~lumbra/nova-sa/replay/";  // then the entry's id
// The largest body the form can post: a replay field of 52 100 bytes as hex lines, each line
// end sent as "%0D%0A", and the short fields, with room to spare.
constexpr std::size_t MAX_BODY_BYTES = 128 * 1024;
constexpr int LISTED_ENTRIES = 500;

struct Answer {
  int status = 200;
  std::string page;
  int retry_after = 0;  // seconds, sent as Retry-After when set
};

struct ServiceSettings {
  SubmissionRules rules;
  // Entries that are not verified (no replay, or a replay that did not prove the score): kept
  // apart on their own page, or refused.
  bool refuse_unverified = false;
};

// A post that passed its checks and waits for its replay's verdict.
struct PendingPost {
  Submission submission;
  std::string replay_sha256;
  std::string client;  // the poster's address, for the log
};

class RankingService {
 public:
  RankingService(RankingStore& store, ServiceSettings settings) : store_(store), settings_(settings) {}

  // The form checked: an answer when it is done with (refused, or stored without a replay),
  // else the post whose replay is to be verified before store().
  struct Checked {
    std::optional<Answer> answer;
    PendingPost post;
  };
  Checked check(const std::string& content_type, const std::string& body, const std::string& client);
  // Stores a checked post with its replay's verdict, and answers.
  Answer store(const PendingPost& post, const Verification& v);

  Answer listing(Listing which);
  std::optional<std::vector<std::uint8_t>> replay(std::int64_t id) { return store_.verified_replay(id); }

 private:
  Answer add(const Entry& e, const std::string& client);

  RankingStore& store_;
  ServiceSettings settings_;
  // The pages as last made: a burst of readers makes them once, not once each; they follow the
  // store within a second (another instance may share it).
  struct Cached {
    std::string page;
    std::chrono::steady_clock::time_point made;
    bool fresh = false;
  };
  std::mutex cache_mutex_;
  Cached cached_[2];
};

// A refusal page, logged with the client's address.
Answer refusal(const std::string& client, int status, const std::string& reason, int retry_after = 0);
extern const char* const BUSY;

}  // namespace nova::ranking
