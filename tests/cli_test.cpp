// The binary's command line, batch use and data-file errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  std::string out, err;
  int rc;
};

// Runs the binary in `dir` with `args` and `input` on standard input.
Result run(const std::string& args, const std::string& input, const fs::path& dir) {
  const fs::path in = dir / "stdin.bin", err = dir / "stderr.txt";
  std::ofstream(in, std::ios::binary) << input;
  const std::string cmd = "cd '" + dir.string() + "' && '" + ZV_BINARY + "' " + args + " < '" +
                          in.string() + "' 2> '" + err.string() + "'";
  Result r{{}, {}, -1};
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::ifstream e(err);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zv-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Cli, HelpAndVersionAnswerOnStandardOutput) {
  Result h = run("--help", "", dir);
  EXPECT_EQ(h.rc, 0);
  EXPECT_NE(h.out.find("usage: zarvolin"), std::string::npos);
  EXPECT_NE(h.out.find("Ctrl-P"), std::string::npos);
  Result v = run("--version", "", dir);
  EXPECT_EQ(v.rc, 0);
  EXPECT_EQ(v.out, "zarvolin 2.1.0\n");
}

TEST_F(Cli, AnyOtherArgumentIsRefusedWithCode64) {
  for (const char* args :
       {"-x", "file.txt", "--help --version", "--HELP", "--power", "--power 0", "--power -5",
        "--power 1e999", "--power 10W", "--power 10 -x", "--tolerance", "--tolerance 0",
        "--tolerance 100", "--tolerance 5%", "--power 10 --power 20", "--tolerance 5 --tolerance 2",
        "--tolerance 5 --power"}) {
    Result r = run(args, "", dir);
    EXPECT_EQ(r.rc, 64) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err,
              "usage: zarvolin [--help | --version | [--power WATTS] [--tolerance PERCENT]]\n")
        << args;
  }
}

TEST_F(Cli, BatchPrintsAPageAtEveryCtrlPAndAtTheEnd) {
  // Ctrl-P on the title screen, then a whole run that quits at the
  // amplifier menu.
  Result r = run("", "\x10x145\nL\nzs50\n0\nnnD\nsfn0.5\n-150\n0.05\n30\n5\n80\n0.4\n-40\niq", dir);
  EXPECT_EQ(r.rc, 0);
  const std::string page = "\f\n";
  const auto first = r.out.find(page);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(r.out.find("IMPEDANCE MATCHING NETWORKS PROGRAM"), std::string::npos);
  EXPECT_LT(r.out.find("IMPEDANCE MATCHING"), first);
  EXPECT_EQ(r.out.size() - r.out.rfind(page), page.size());  // the final page ends the output
  // Each page is 25 lines and then the form feed line.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < first; ++i) lines += r.out[i] == '\n';
  EXPECT_EQ(lines, 25u);
  EXPECT_EQ(r.out.find("\x1b"), std::string::npos);  // nothing terminal-specific
}

TEST_F(Cli, InputEndingFirstIsReportedWithCode3) {
  Result r = run("", "x145\n", dir);
  EXPECT_EQ(r.rc, 3);
  EXPECT_NE(r.err.find("input ended"), std::string::npos);
  EXPECT_NE(r.out.find("Load Name Or Type:"), std::string::npos);
}

TEST_F(Cli, ALoneNulByteIsIgnored) {
  Result r = run("",
                 std::string(" 14\0"
                             "5\nL\nzs50\n0\nnnD\nzs0.1\n120\nnan0\n2000\n",
                             39),
                 dir);
  EXPECT_EQ(r.rc, 3);
  EXPECT_NE(r.out.find("145.000 MHz"), std::string::npos) << r.out;
}

TEST_F(Cli, AFailedPageWriteStopsWithCode74AndSaysWhy) {
  Result r = run("> /dev/full", " 145\n\x10\x10", dir);
  EXPECT_EQ(r.rc, 74);
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
}

// Standard output a pipe whose reader has already gone: the run ends at the
// first page, quietly, with code 141.
TEST_F(Cli, AReaderThatGoesAwayEndsTheRunQuietly) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);
  const fs::path in = dir / "keys.bin", err = dir / "err.txt";
  std::ofstream(in, std::ios::binary) << " 145\n\x10\x10\x10";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::freopen(in.c_str(), "rb", stdin);
    ::freopen(err.c_str(), "wb", stderr);
    ::dup2(out[1], 1);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl(ZV_BINARY, "zarvolin", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 141);
  EXPECT_EQ(fs::file_size(err), 0u);
}

// A FIFO under a table's name would block the start for ever if opened
// blocking; it is refused at once, named, with code 100.
TEST_F(Cli, AFifoUnderADataFilesNameIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "zarvolq.dat").c_str(), 0600), 0);
  Result r = run("", "x", dir);
  EXPECT_EQ(r.rc, 100);
  EXPECT_NE(r.err.find("zarvolq.dat is not a regular file"), std::string::npos) << r.err;
}

TEST_F(Cli, AShortDataFileInTheCurrentFolderStopsTheProgram) {
  std::ofstream(dir / "zarvolq.dat", std::ios::binary) << std::string(89, '\x81');
  Result r = run("", "x", dir);
  EXPECT_EQ(r.rc, 100);
  EXPECT_NE(r.err.find("zarvolq.dat"), std::string::npos);
  EXPECT_NE(r.out.find("V 2.1"), std::string::npos);  // stopped at the title screen
  EXPECT_EQ(r.out.find("MATCHING NETWORK TYPES"), std::string::npos);
}

}  // namespace
