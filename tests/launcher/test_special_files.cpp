// Every file the launcher reads, replaced by something that is no file: each reader returns at
// once and takes it as a damaged file of its kind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "launcher/prepare_images.h"
#include "launcher/ranking_host.h"
#include "launcher/submission_inputs.h"
#include "launcher_folder.h"
#include "support/special_files.h"

namespace nova::launcher {
namespace {

TEST(LauncherReaders, SpecialFilesReadAsDamagedOnes) {
  ::unsetenv(RANKING_HOST_VARIABLE);
  for (const nova::test::SpecialKind& kind : nova::test::special_kinds()) {
    test::LauncherFolder folder;
    const LauncherPaths& paths = folder.paths();
    {
      const nova::test::SpecialFile special(paths.score_file, kind.name);
      ASSERT_TRUE(special.made()) << kind.name;
      EXPECT_FALSE(read_score_numbers(paths.score_file)) << kind.name;
    }
    {
      const nova::test::SpecialFile special(paths.replay_file, kind.name);
      ASSERT_TRUE(special.made()) << kind.name;
      EXPECT_FALSE(read_replay(paths.replay_file)) << kind.name;
    }
    {
      const nova::test::SpecialFile special(paths.folder + "/" + SETTINGS_FILE, kind.name);
      ASSERT_TRUE(special.made()) << kind.name;
      const RankingHost host = ranking_host_setting(paths.folder);
      EXPECT_EQ(host.host, DEFAULT_RANKING_HOST) << kind.name;
      EXPECT_TRUE(host.valid) << kind.name;
    }
    {
      const nova::test::SpecialFile special(folder.graph("b05.gfz"), kind.name);
      ASSERT_TRUE(special.made()) << kind.name;
      EXPECT_EQ(prepare_image(paths, "b05"), PrepareFault::Undecodable) << kind.name;
    }
  }
}

}  // namespace
}  // namespace nova::launcher
