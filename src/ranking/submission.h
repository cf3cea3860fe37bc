// A posted score: the fields of the ranking form in their order, decoded and checked.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/limits.h"

namespace nova::ranking {

struct SubmissionRules {
  std::int32_t min_score = RANKING_MIN_SCORE;  // a score must be greater (the launcher's threshold)
};

struct Submission {
  std::string name, mail, comment;                  // UTF-8
  std::int32_t score = 0, salt = 0, check = 0;      // the score file's first three numbers
  std::string device;                               // "pad", "key" or empty
  std::optional<std::vector<std::uint8_t>> replay;  // the whole replay file, when sent
};

// Why a post is refused: the HTTP status and the sentence the refusal page shows.
struct Refusal {
  int status = 400;
  std::string reason;
};

struct CheckedSubmission {
  std::optional<Submission> submission;  // set when nothing is refused
  Refusal refusal;
};

// The fields "name", "mail", "comment", "score", "device" and, with an uploaded replay,
// "replay", in this order and each once; the texts in CP932, at most 30, 40 and 50 characters;
// the score field " A, B, C" as the launcher writes it, with a check value that holds and a
// score above the threshold; the device "pad", "key" or empty; the replay as hex lines.
CheckedSubmission check_submission(const std::string& body, const SubmissionRules& rules);

}  // namespace nova::ranking
