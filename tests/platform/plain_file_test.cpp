/*
 * Checks how text is shortened for display and how a file is read under a size limit. Both tests
 * walk a table of cases, so a new rule usually needs just a new row. The reading test first builds
 * real entries in a temporary folder, then compares the status and either the bytes or the problem
 * text.
 */
#include "platform/system/plain_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace upshot {
namespace {

namespace fs = std::filesystem;

TEST(Excerpt, EscapesControlCharactersAndCutsAtWhatIsPrinted) {
  struct Case {
    std::string text;
    // Limits printed characters, with the dots added on top: each \x7f prints as four, so 8 keeps
    // two of the ten.
    std::size_t max;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", 80, "plain"},
      {"two\nlines\tand\r\x01", 80, "two\\nlines\\tand\\r\\x01"},
      {std::string(100, 'k'), 80, std::string(80, 'k') + "..."},
      // An escape counts for what it prints: ten control characters are not "ten characters".
      {std::string(10, '\x7f'), 8, "\\x7f\\x7f..."},
      // A UTF-8 letter is one character and never cut in two; a stray byte is shown escaped.
      {"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", 3, "\xd9\x85\xd8\xb1\xd8\xad..."},
      {"a\xff"
       "b",
       80, "a\\xffb"},
  };
  for (const Case& c : cases) EXPECT_EQ(Excerpt(c.text, c.max), c.shown) << c.text;
}

TEST(ReadPlainFile, ReadsOnlyARegularFileOfItsSize) {
  // The process id keeps simultaneous runs apart; leftovers under a reused id are removed next.
  const fs::path dir = fs::temp_directory_path() / ("upshot-plain-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  // The temporary stream closes at the end of this statement, so all ten bytes are written before
  // any read.
  std::ofstream(dir / "small") << "0123456789";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  using S = PlainFile::Status;
  struct Case {
    const char* name;
    std::size_t max;
    // When true, a longer file yields its first max bytes instead of kTooLarge.
    bool prefix;
    S status;
    std::string bytesOrProblem;
  };
  const Case cases[] = {
      {"small", 10, false, S::kRead, "0123456789"},
      {"small", 9, false, S::kTooLarge, "is larger than 9 bytes"},
      {"small", 4, true, S::kRead, "0123"},
      {"missing", 10, false, S::kMissing, "does not exist"},
      {"folder", 10, false, S::kNotAFile, "is a directory, not a file"},
      {"fifo", 10, false, S::kNotAFile, "is a FIFO, not a file"},  // returns at once: no writer needed
      {"zero", 10, true, S::kNotAFile, "is a device, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainFile read = ReadPlainFile(dir / c.name, c.max, c.prefix);
    EXPECT_EQ(read.status, c.status);
    // One column serves both outcomes: bytes on kRead, otherwise the problem text.
    EXPECT_EQ(read.status == S::kRead ? read.bytes : read.problem, c.bytesOrProblem);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace upshot
