// What the service answers, apart from the HTTP library: a post to the form's address and the
// ranking page.
#pragma once
#include <atomic>
#include <mutex>
#include <string>

#include "ranking/ranking_store.h"
#include "ranking/replay_verifier.h"
#include "ranking/submission.h"

namespace nova::ranking {

constexpr const char* SUBMIT_PATH = "/~lumbra/nova-sa/add.cgi";
constexpr const char* LIST_PATH = "/~lumbra/nova-sa/";
// The largest body the form can post: a replay field of 52 100 bytes as hex lines, each line
// end sent as "%0D%0A", and the short fields, with room to spare.
constexpr std::size_t MAX_BODY_BYTES = 128 * 1024;
constexpr int LISTED_ENTRIES = 500;

struct Answer {
  int status = 200;
  std::string page;
};

struct ServiceSettings {
  SubmissionRules rules;
  VerifierSettings verifier;
  // Posts waiting for or in verification; more are turned away, so the HTTP workers they hold
  // never leave none for the ranking page.
  int max_waiting = 6;
};

class RankingService {
 public:
  RankingService(RankingStore& store, ServiceSettings settings) : store_(store), settings_(std::move(settings)) {}

  // A post to SUBMIT_PATH: checked, its replay verified (one at a time), stored, answered.
  Answer submit(const std::string& content_type, const std::string& body);
  // The ranking page; it reads the store only, never waiting on a verification.
  Answer listing();

 private:
  Answer verify_and_store(const Submission& s);

  RankingStore& store_;
  ServiceSettings settings_;
  std::mutex verifying_;         // one verification at a time
  std::atomic<int> waiting_{0};  // posts holding a worker for a verification
};

}  // namespace nova::ranking
