// The service's answers: checking a post, storing it with its replay's verdict, the rankings.
#include "ranking/ranking_service.h"

#include <cstdio>

#include "ranking/pages.h"
#include "ranking/sha256.h"

namespace nova::ranking {

const char* const BUSY = "リプレイの検証が混み合っています. しばらくしてからもう一度登録してください.";

namespace {

const char* const DAMAGED = "リプレイファイルが壊れているか, 途中で切れています.";
const char* const DUPLICATE = "このリプレイはすでに登録されています. 同じリプレイは一度だけ登録できます.";
const char* const UNVERIFIED_REFUSED =
    "リプレイで確かめられたスコアだけを登録しています. リプレイを付けて, そのスコアのまま登録してください.";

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

}  // namespace

Answer refusal(const std::string& client, int status, const std::string& reason, int retry_after) {
  std::fprintf(stderr, "nova-ranking: %s: refused (%d): %s\n", client.c_str(), status, reason.c_str());
  return Answer{status, refusal_page(reason), retry_after};
}

RankingService::Checked RankingService::check(const std::string& content_type, const std::string& body,
                                              const std::string& client) {
  Checked c;
  c.post.client = client;
  // The form's own encoding; a parameter after it (such as a charset) is allowed.
  const std::string form_type = "application/x-www-form-urlencoded";
  if (content_type.compare(0, form_type.size(), form_type) != 0 ||
      (content_type.size() > form_type.size() && content_type[form_type.size()] != ';')) {
    c.answer = refusal(client, 400, "フォームの項目が正しくありません.");
    return c;
  }
  CheckedSubmission checked = check_submission(body, settings_.rules);
  if (!checked.submission) {
    c.answer = refusal(client, checked.refusal.status, checked.refusal.reason);
    return c;
  }
  c.post.submission = std::move(*checked.submission);
  const Submission& s = c.post.submission;
  if (!s.replay) {
    c.answer = settings_.refuse_unverified ? refusal(client, 403, UNVERIFIED_REFUSED) : add(entry_of(s), client);
    return c;
  }
  c.post.replay_sha256 = sha256_hex(*s.replay);
  // Stored already: refused before it takes a verifier (the store refuses it again, should two
  // such posts be verified at the same time).
  if (store_.has_replay(c.post.replay_sha256)) c.answer = refusal(client, 409, DUPLICATE);
  return c;
}

Answer RankingService::store(const PendingPost& post, const Verification& v) {
  const Submission& s = post.submission;
  Entry e = entry_of(s);
  e.replay_sha256 = post.replay_sha256;
  switch (v.outcome) {
    case Verification::DAMAGED:
      return refusal(post.client, 400, DAMAGED);
    case Verification::FAILED:
      std::fprintf(stderr, "nova-ranking: %s: verification failed: %s\n", post.client.c_str(), v.detail.c_str());
      return refusal(post.client, 503, BUSY, 30);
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
  if (!e.verified && settings_.refuse_unverified) return refusal(post.client, 403, UNVERIFIED_REFUSED);
  return add(e, post.client);
}

Answer RankingService::add(const Entry& e, const std::string& client) {
  const Added added = store_.add(e);
  if (added.duplicate) return refusal(client, 409, DUPLICATE);
  if (added.id == 0) {
    std::fprintf(stderr, "nova-ranking: cannot store an entry: %s\n", store_.error().c_str());
    return Answer{500, refusal_page("登録を保存できませんでした. しばらくしてからもう一度登録してください."), 0};
  }
  {
    const std::lock_guard<std::mutex> lock(cache_mutex_);
    cached_[e.verified ? 0 : 1].fresh = false;
  }
  std::fprintf(stderr, "nova-ranking: %s: entry %lld stored, score %d, %s\n", client.c_str(),
               static_cast<long long>(added.id), e.score,
               e.verified ? "verified"
               : e.replay ? "not verified"
                          : "without replay");
  ListedEntry shown;
  shown.id = added.id;
  shown.name = e.name;
  shown.score = e.score;
  shown.verified = e.verified;
  shown.has_replay = e.replay.has_value();
  shown.replay_score = e.replay_score;
  shown.note = e.note;
  return Answer{200, stored_page(shown), 0};
}

Answer RankingService::listing(Listing which) {
  Cached& c = cached_[which == Listing::VERIFIED ? 0 : 1];
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard<std::mutex> lock(cache_mutex_);
  // A page is made again a quarter of a second after an entry was stored (a burst of posts
  // makes it once, not once each), and at least every second.
  const auto age = now - c.made;
  if ((!c.fresh && age > std::chrono::milliseconds(250)) || age > std::chrono::seconds(1)) {
    const Listing other = which == Listing::VERIFIED ? Listing::UNVERIFIED : Listing::VERIFIED;
    c.page = which == Listing::VERIFIED
                 ? ranking_page(store_.best(which, LISTED_ENTRIES), store_.count(which), store_.count(other))
                 : unverified_page(store_.best(which, LISTED_ENTRIES), store_.count(which));
    c.made = now;
    c.fresh = true;
  }
  return Answer{200, c.page, 0};
}

}  // namespace nova::ranking
