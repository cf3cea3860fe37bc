// The verification pool's turns: a client with many posts queued does not keep another's single
// post waiting behind all of them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <mutex>

#include "ranking/verification_pool.h"
#include "support/temp_folder.h"

namespace nova::ranking {
namespace {

namespace fs = std::filesystem;

TEST(VerificationPool, ClientsTakeTurnsAndEachPostIsAnsweredOnce) {
  nova::test::TempFolder folder{"nova-pool"};
  const fs::path verifier = folder / "nova";
  // The game's command line: --data FOLDER --verify r.dat; the replay names its post.
  nova::test::write_bytes(verifier,
                          "#!/bin/sh\n"
                          "cat \"$2/r.dat\" >> \"$NOVA_POOL_LOG\" && echo >> \"$NOVA_POOL_LOG\"\n"
                          "sleep 0.1\n"
                          "echo 'verified score=1600 frames=10 game_over=1 log_ran_out=0 hash=0'\n");
  fs::permissions(verifier, fs::perms::owner_all);
  ::setenv("NOVA_POOL_LOG", (folder / "order").c_str(), 1);
  VerifierSettings v;
  v.program = verifier.string();
  v.scratch_dir = folder.path().string();
  std::mutex m;
  std::condition_variable cv;
  int answered = 0;
  {
    VerificationPool pool(v, PoolSettings{1, 16, 8});
    auto post = [&](const std::string& client, const std::string& tag) {
      return pool.submit(client, std::vector<std::uint8_t>(tag.begin(), tag.end()), [&](const Verification& r) {
        EXPECT_EQ(r.outcome, Verification::VERIFIED) << r.detail;
        const std::lock_guard<std::mutex> lock(m);
        ++answered;
        cv.notify_all();
      });
    };
    for (const char* tag : {"A1", "A2", "A3", "A4", "A5"}) EXPECT_EQ(post("a", tag), VerificationPool::Queued::YES);
    EXPECT_EQ(post("b", "B1"), VerificationPool::Queued::YES);
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return answered == 6; }));
  }
  const std::string order = nova::test::read_bytes(folder / "order");
  // B1 is played after at most two of A's posts (the one running when it came, and the one
  // whose turn came first), not after all five.
  EXPECT_LE(order.find("B1"), std::string("A1\nA2\n").size()) << order;
  // Nothing is left of the verifications' folders.
  for (const auto& e : fs::directory_iterator(folder.path()))
    EXPECT_NE(e.path().filename().string().rfind("nova-verify-", 0), 0u) << e.path();
}

TEST(VerificationPool, AFullQueueAndAFullClientAreTurnedAway) {
  nova::test::TempFolder folder{"nova-pool"};
  nova::test::write_bytes(folder / "nova", "#!/bin/sh\nsleep 1\n");
  fs::permissions(folder / "nova", fs::perms::owner_all);
  VerifierSettings v;
  v.program = (folder / "nova").string();
  v.scratch_dir = folder.path().string();
  int answered = 0;
  {
    VerificationPool pool(v, PoolSettings{1, 2, 2});
    auto post = [&](const std::string& client) {
      return pool.submit(client, {'x'}, [&](const Verification&) { ++answered; });
    };
    EXPECT_EQ(post("a"), VerificationPool::Queued::YES);          // runs
    EXPECT_EQ(post("a"), VerificationPool::Queued::YES);          // waits
    EXPECT_EQ(post("a"), VerificationPool::Queued::CLIENT_FULL);  // a has its two
    EXPECT_EQ(post("b"), VerificationPool::Queued::YES);          // waits
    EXPECT_EQ(post("c"), VerificationPool::Queued::FULL);         // two wait already
    pool.stop(std::chrono::milliseconds(0));
    EXPECT_EQ(post("d"), VerificationPool::Queued::STOPPING);
  }
  EXPECT_EQ(answered, 3);  // every accepted post answered, the stopped ones as failed
}

}  // namespace
}  // namespace nova::ranking
