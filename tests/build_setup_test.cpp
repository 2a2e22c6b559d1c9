// Setting up from the source tree: the program builds without the test
// libraries (their absence is said at configure time and by the test
// command), and an install holds every file the man page names.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  std::string out;
  int rc;
};

// Runs a shell command, standard error with standard output.
Result shell(const std::string& cmd) {
  Result r{{}, -1};
  if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  return r;
}

// A scratch folder, removed afterwards.
struct Scratch {
  fs::path dir;
  Scratch() {
    std::string t = (fs::temp_directory_path() / "zv-setup-XXXXXX").string();
    dir = ::mkdtemp(t.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

TEST(BuildSetup, WithoutGoogleTestTheTestsAreSkippedAndTheTestCommandSaysWhy) {
  Scratch s;
  const std::string build = (s.dir / "build").string();
  const Result conf = shell("'" ZV_CMAKE "' -S '" ZV_SOURCE_DIR "' -B '" + build +
                            "' -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON");
  ASSERT_EQ(conf.rc, 0) << conf.out;
  // CMake wraps the warning's lines: compare with the blanks run together.
  std::string said;
  for (char c : conf.out)
    if (!(c == '\n' || c == ' ') || (!said.empty() && said.back() != ' '))
      said += c == '\n' ? ' ' : c;
  for (const char* part : {"missing GoogleTest", "libgtest-dev", "libgmock-dev", "libvterm-dev",
                           "libbenchmark-dev", "-DBUILD_TESTING=OFF"})
    EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << conf.out;
  const Result test = shell("'" ZV_CTEST "' --test-dir '" + build + "' --output-on-failure");
  EXPECT_NE(test.rc, 0) << test.out;
  EXPECT_NE(test.out.find("missing GoogleTest"), std::string::npos) << test.out;
}

TEST(BuildSetup, AnInstallHoldsTheProgramItsDataManPageAndRecordSchema) {
  Scratch s;
  const Result inst =
      shell("'" ZV_CMAKE "' --install '" ZV_BUILD_DIR "' --prefix '" + s.dir.string() + "'");
  ASSERT_EQ(inst.rc, 0) << inst.out;
  for (const char* file :
       {"bin/zarvolin", "share/zarvolin/zarvolq.dat", "share/zarvolin/zarvolh.dat",
        "share/zarvolin/design-record.schema.json", "share/man/man1/zarvolin.1"})
    EXPECT_TRUE(fs::is_regular_file(s.dir / file)) << file;
}

TEST(BuildSetup, TheManPageNamesEveryOptionOfTheUsageLine) {
  std::ifstream in(ZV_SOURCE_DIR "/docs/zarvolin.1");
  std::string man((std::istreambuf_iterator<char>(in)), {});
  // roff's \- is a plain hyphen in the text.
  for (std::size_t at; (at = man.find("\\-")) != std::string::npos;) man.replace(at, 2, "-");
  const std::size_t from = man.find(".SH SYNOPSIS"), to = man.find(".SH", from + 1);
  ASSERT_NE(from, std::string::npos);
  const std::string synopsis = man.substr(from, to - from);
  const std::size_t options = man.find(".SH OPTIONS");
  ASSERT_NE(options, std::string::npos);
  const std::string listed = man.substr(options, man.find(".SH", options + 1) - options);
  const Result help = shell("'" ZV_BINARY "' --help");
  const std::string usage = help.out.substr(0, help.out.find('\n', help.out.find("usage:")));
  const std::regex option("-[-a-z]+");
  int count = 0;
  for (std::sregex_iterator i(usage.begin(), usage.end(), option), end; i != end; ++i, ++count) {
    EXPECT_NE(synopsis.find(i->str()), std::string::npos) << i->str();
    EXPECT_NE(listed.find(i->str()), std::string::npos) << i->str();
  }
  EXPECT_GE(count, 3) << usage;
  // The short help and the --option=value form.
  EXPECT_NE(synopsis.find("-h"), std::string::npos);
  EXPECT_NE(listed.find("--power="), std::string::npos);
}

}  // namespace
