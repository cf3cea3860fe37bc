// The service's two answers: storing a checked post with its replay's verdict, and the ranking.
#include "ranking/ranking_service.h"

#include <cstdio>

#include "ranking/pages.h"

namespace nova::ranking {

namespace {

Answer refusal(int status, const std::string& reason) {
  std::fprintf(stderr, "nova-ranking: refused (%d): %s\n", status, reason.c_str());
  return Answer{status, refusal_page(reason)};
}

const char* const BUSY = "リプレイの検証が混み合っています. しばらくしてからもう一度登録してください.";
const char* const DAMAGED = "リプレイファイルが壊れているか, 途中で切れています.";

Entry entry_of(const Submission& s) {
  Entry e;
  e.name = s.name;
  e.mail = s.mail;
  e.comment = s.comment;
  e.score = s.score;
  e.salt = s.salt;
  e.check = s.check;
  e.device = s.device;
  e.replay = s.replay;
  return e;
}

// A post that holds a worker while it waits; it lets go however the post ends.
class Waiting {
 public:
  explicit Waiting(std::atomic<int>& count) : count_(count) { ++count_; }
  ~Waiting() { --count_; }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  std::atomic<int>& count_;
};

}  // namespace

Answer RankingService::submit(const std::string& content_type, const std::string& body) {
  // The form's own encoding; a parameter after it (such as a charset) is allowed.
  const std::string form_type = "application/x-www-form-urlencoded";
  if (content_type.compare(0, form_type.size(), form_type) != 0 ||
      (content_type.size() > form_type.size() && content_type[form_type.size()] != ';'))
    return refusal(400, "フォームの項目が正しくありません.");
  const CheckedSubmission checked = check_submission(body, settings_.rules);
  if (!checked.submission) return refusal(checked.refusal.status, checked.refusal.reason);
  return verify_and_store(*checked.submission);
}

Answer RankingService::verify_and_store(const Submission& s) {
  Entry e = entry_of(s);
  if (s.replay) {
    const Waiting waiting(waiting_);
    if (waiting_ > settings_.max_waiting) return refusal(503, BUSY);
    Verification v;
    {
      const std::lock_guard<std::mutex> one_at_a_time(verifying_);
      v = verify_replay(settings_.verifier, *s.replay);
    }
    switch (v.outcome) {
      case Verification::DAMAGED:
        return refusal(400, DAMAGED);
      case Verification::FAILED:
        std::fprintf(stderr, "nova-ranking: verification failed: %s\n", v.detail.c_str());
        return refusal(503, BUSY);
      case Verification::VERIFIED:
        e.replay_score = v.score;
        e.verified = v.score == s.score;
        break;
      case Verification::UNVERIFIED:
        e.note = v.log_ran_out ? "log_ran_out" : "no_game_over";
        break;
    }
    e.replay_frames = v.frames;
    e.replay_hash = v.hash;
  }
  const std::int64_t id = store_.add(e);
  if (id == 0) {
    std::fprintf(stderr, "nova-ranking: cannot store an entry: %s\n", store_.error().c_str());
    return Answer{500, refusal_page("登録を保存できませんでした. しばらくしてからもう一度登録してください.")};
  }
  std::fprintf(stderr, "nova-ranking: entry %lld stored, score %d, %s\n", static_cast<long long>(id), e.score,
               e.verified ? "verified"
               : s.replay ? "not verified"
                          : "without replay");
  ListedEntry shown;
  shown.id = id;
  shown.name = e.name;
  shown.score = e.score;
  shown.verified = e.verified;
  shown.has_replay = e.replay.has_value();
  shown.replay_score = e.replay_score;
  shown.note = e.note;
  return Answer{200, stored_page(shown)};
}

Answer RankingService::listing() { return Answer{200, ranking_page(store_.best(LISTED_ENTRIES), store_.count())}; }

}  // namespace nova::ranking
