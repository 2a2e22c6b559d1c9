// Whole sessions through the real binary in batch use. Each
// tests/sessions/<name>.keys is fed to standard input; the standard output
// must equal <name>.out, with the clock field's date and time masked; the exit
// code must equal the number in <name>.rc (0 when there is none).
//
// A line of a .keys file that begins with '#' is a comment (which answer goes
// to which question) and is not fed to the program. With ZARVOLIN_UPDATE_GOLDEN=1
// in the environment the test rewrites each .out from what the binary shows,
// so that a deliberate change of the screen is one command; review the diff.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session_frames.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces every "dd.mm.yyyy/hh:mm:ss" of the clock field by a fixed mask.
std::string maskClock(std::string text) {
  const std::string shape = "99.99.9999/99:99:99";
  const std::string mask = "DD.MM.YYYY/hh:mm:ss";
  for (std::size_t i = 0; i + shape.size() <= text.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < shape.size() && match; ++k) {
      const char c = text[i + k];
      match = shape[k] == '9' ? (c >= '0' && c <= '9') : c == shape[k];
    }
    if (match) text.replace(i, shape.size(), mask);
  }
  return text;
}

struct BinaryRun {
  std::string out;
  int rc;
};

BinaryRun runBinary(const fs::path& keys) {
  const fs::path work = fs::temp_directory_path() / ("zv-session-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const fs::path input = work / "keys";
  std::ofstream(input, std::ios::binary) << zv::test::withoutComments(slurp(keys));
  const std::string cmd = "cd '" + work.string() + "' && '" + std::string(ZV_BINARY) + "' < '" +
                          input.string() + "' 2>/dev/null";
  BinaryRun r{{}, -1};
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::remove_all(work);
  return r;
}

class WholeSession : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeSession, FinalScreensMatch) {
  const fs::path dir = zv::test::sessionDir();
  const std::string name = GetParam();
  const BinaryRun r = runBinary(dir / (name + ".keys"));
  const fs::path expected = dir / (name + ".out");
  if (!fs::exists(expected)) {
    // A new session: record what the binary shows, for review.
    std::ofstream(dir / (name + ".out.new"), std::ios::binary) << maskClock(r.out);
    FAIL() << "no " << expected << "; wrote " << name << ".out.new for review";
  }
  const char* update = std::getenv("ZARVOLIN_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expected, std::ios::binary) << maskClock(r.out);
  }
  EXPECT_EQ(maskClock(r.out), maskClock(slurp(expected)));
  int rc = 0;
  if (fs::exists(dir / (name + ".rc"))) rc = std::stoi(slurp(dir / (name + ".rc")));
  EXPECT_EQ(r.rc, rc);
}

TEST(SessionKeys, CommentLinesAreLeftOut) {
  struct Case {
    const char* keys;
    const char* fed;
  };
  const Case cases[] = {
      {"# frequency\n 100\n", " 100\n"},
      {"a\n# note\nb\n", "a\nb\n"},
      {"x#y\n", "x#y\n"},                      // a '#' inside a line is a key
      {"y\x10# trailing", "y\x10# trailing"},  // not at a line's start
      {"#only", ""},
      {"\n#\n\n", "\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(zv::test::withoutComments(c.keys), c.fed) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(Scripts, WholeSession, ::testing::ValuesIn(zv::test::sessionNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           std::string n = p.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
