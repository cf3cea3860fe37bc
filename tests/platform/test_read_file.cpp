// The reader of outside files: regular files only, never a wait, never more than the limit.
#include "platform/read_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "support/special_files.h"
#include "support/temp_folder.h"

namespace nova {
namespace {

TEST(ReadRegularFile, RegularFilesUpToTheLimitAreReadWhole) {
  test::TempFolder folder("nova-read");
  ASSERT_TRUE(folder.made());
  struct Case {
    std::string bytes;
    std::size_t limit;
    bool ok;
  } cases[] = {{"", 4, true}, {"abcd", 4, true}, {"abcde", 4, false}, {std::string(70000, 'x'), 65536, false}};
  for (const Case& c : cases) {
    std::ofstream(folder / "f", std::ios::binary) << c.bytes;
    const platform::FileRead r = platform::read_regular_file((folder / "f").string(), c.limit);
    EXPECT_EQ(r.ok, c.ok) << c.bytes.size();
    EXPECT_EQ(r.unfit, !c.ok) << c.bytes.size();
    if (c.ok) {
      EXPECT_EQ(r.bytes, c.bytes);
    } else {
      EXPECT_EQ(r.reason, "larger than " + platform::size_text(c.limit));
    }
  }
  const platform::FileRead missing = platform::read_regular_file((folder / "none").string(), 10);
  EXPECT_TRUE(missing.missing);
  EXPECT_FALSE(missing.unfit);
  EXPECT_EQ(platform::size_text(65536), "64 KiB");
  EXPECT_EQ(platform::size_text(8u << 20), "8 MiB");
}

// Every kind of thing that is no file is refused at once with its reason, as a stream too.
TEST(ReadRegularFile, AnythingButARegularFileIsRefusedAtOnce) {
  test::TempFolder folder("nova-read");
  ASSERT_TRUE(folder.made());
  for (const test::SpecialKind& kind : test::special_kinds()) {
    const test::SpecialFile special(folder / "f", kind.name);
    ASSERT_TRUE(special.made()) << kind.name;
    const platform::FileRead r = platform::read_regular_file((folder / "f").string(), 1 << 20);
    EXPECT_FALSE(r.ok) << kind.name;
    EXPECT_TRUE(r.unfit) << kind.name;
    EXPECT_EQ(r.reason, kind.reason) << kind.name;
    std::string why;
    EXPECT_EQ(platform::open_regular_file((folder / "f").string(), 1 << 20, &why), nullptr) << kind.name;
    EXPECT_EQ(why, kind.reason) << kind.name;
  }
}

TEST(ReadRegularFile, TheStreamGivesTheBytesAndReportsAMissingFile) {
  test::TempFolder folder("nova-read");
  ASSERT_TRUE(folder.made());
  std::ofstream(folder / "f", std::ios::binary) << "12,34";
  std::FILE* f = platform::open_regular_file((folder / "f").string(), 100);
  ASSERT_NE(f, nullptr);
  int a = 0, b = 0;
  EXPECT_EQ(std::fscanf(f, "%d,%d", &a, &b), 2);
  EXPECT_EQ(a * 100 + b, 1234);
  EXPECT_EQ(std::fgetc(f), EOF);
  EXPECT_EQ(std::fclose(f), 0);
  errno = 0;
  EXPECT_EQ(platform::open_regular_file((folder / "none").string(), 100), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace nova
