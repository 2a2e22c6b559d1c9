// The binary's command line, batch use and data-file errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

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

// Starts the binary in `dir` with standard input from a file of `input` and
// standard output and error into out.txt and err.txt there; `inChild` runs
// in the child before the exec (a resource limit, a descriptor flag).
pid_t start(const fs::path& dir, const std::string& input, void (*inChild)() = nullptr) {
  const fs::path in = dir / "stdin.bin";
  std::ofstream(in, std::ios::binary) << input;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::freopen(in.c_str(), "rb", stdin);
    ::freopen("out.txt", "wb", stdout);
    ::freopen("err.txt", "wb", stderr);
    if (inChild) inChild();
    ::execl(ZV_BINARY, "zarvolin", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int exitCode(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A design whose print-screen writes all five files, and Ctrl-P bytes after
// it: far more print-screens than a run gets through before the signal.
const std::string kDesignThenCaptures =
    "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn" + std::string(100000, '\x10');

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
  for (const char* args : {"--help", "-h"}) {
    Result h = run(args, "", dir);
    EXPECT_EQ(h.rc, 0) << args;
    EXPECT_NE(h.out.find("usage: zarvolin"), std::string::npos) << args;
    EXPECT_NE(h.out.find("Ctrl-P"), std::string::npos) << args;
  }
  Result v = run("--version", "", dir);
  EXPECT_EQ(v.rc, 0);
  EXPECT_EQ(v.out, "zarvolin 2.1.0\n");
}

// --power and --band take their values after a blank or an equals sign.
TEST_F(Cli, ThePowerAndBandOptionsTakeTheirValuesEitherWay) {
  const std::string keys = "x145\nL\nzs50\n0\nnnD\nsfn0.5\n-150\n0.05\n30\n5\n80\n0.4\n-40\niq";
  for (const char* args :
       {"--power 50", "--power=50", "--band 140:150", "--band=140:150 --power 5"}) {
    Result r = run(args, keys, dir);
    EXPECT_EQ(r.rc, 0) << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

TEST_F(Cli, AnyOtherArgumentIsRefusedWithCode64AndSaysWhy) {
  const std::string usage =
      "usage: zarvolin [-h | --help | --version | [--power WATTS] [--tolerance PERCENT] [--band "
      "F1:F2]]\n";
  const std::pair<const char*, const char*> cases[] = {
      {"-x", "unknown option '-x'"},
      {"--bogus", "unknown option '--bogus'"},
      {"--HELP", "unknown option '--HELP'"},
      {"file.txt", "unexpected argument 'file.txt'"},
      {"--help --version", "--help takes no other arguments"},
      {"--version -h", "--help takes no other arguments"},
      {"--help=yes", "--help takes no value"},
      {"--power", "--power needs a positive number of watts"},
      {"--power 0", "--power needs a positive number of watts, not '0'"},
      {"--power -5", "--power needs a positive number of watts, not '-5'"},
      {"--power=-5", "--power needs a positive number of watts, not '-5'"},
      {"--power=", "--power needs a positive number of watts, not ''"},
      {"--power 1e999", "--power needs a positive number of watts, not '1e999'"},
      {"--power 10W", "--power needs a positive number of watts, not '10W'"},
      {"--power 10 -x", "unknown option '-x'"},
      {"--power 10 --power=20", "--power is given twice"},
      {"--tolerance", "--tolerance needs a percentage above 0 and below 100"},
      {"--tolerance 0", "--tolerance needs a percentage above 0 and below 100, not '0'"},
      {"--tolerance=100", "--tolerance needs a percentage above 0 and below 100, not '100'"},
      {"--tolerance 5%", "--tolerance needs a percentage above 0 and below 100, not '5%'"},
      {"--tolerance 5 --tolerance 2", "--tolerance is given twice"},
      {"--tolerance 5 --power", "--power needs a positive number of watts"},
      {"--band", "--band needs two frequencies in MHz, F1:F2"},
      {"--band 144", "--band needs two positive frequencies in MHz as F1:F2, not '144'"},
      {"--band=144:", "--band needs two positive frequencies in MHz as F1:F2, not '144:'"},
      {"--band 0:148", "--band needs two positive frequencies in MHz as F1:F2, not '0:148'"},
      {"--band 144:1e999",
       "--band needs two positive frequencies in MHz as F1:F2, not '144:1e999'"},
      {"--band 144:148MHz",
       "--band needs two positive frequencies in MHz as F1:F2, not '144:148MHz'"},
      {"--band 148:144", "--band needs F1 below F2, not '148:144'"},
      {"--band=144:144", "--band needs F1 below F2, not '144:144'"},
      {"--band 144:148 --band=1:2", "--band is given twice"},
  };
  for (const auto& [args, why] : cases) {
    Result r = run(args, "", dir);
    EXPECT_EQ(r.rc, 64) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, "zarvolin: " + std::string(why) + "\n" + usage) << args;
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

// A signal that ends a batch run while it prints: the print-screen in
// progress is finished, every set of files is whole, and the run ends with
// 128 + the signal's number.
TEST_F(Cli, ASignalEndingABatchRunLeavesEveryCaptureWhole) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const fs::path d = dir / std::to_string(sig);
    fs::create_directories(d);
    const pid_t pid = start(d, kDesignThenCaptures);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ::kill(pid, sig);
    EXPECT_EQ(exitCode(pid), 128 + sig) << sig;
    std::map<std::string, std::vector<std::string>> sets;
    for (const auto& e : fs::directory_iterator(d)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("zarvolin-", 0) == 0) sets[e.path().stem().string()].push_back(name);
    }
    EXPECT_GT(sets.size(), 1u) << sig;
    for (const auto& [stem, files] : sets) {
      ASSERT_EQ(files.size(), 5u) << stem;
      const std::string json = slurp(d / (stem + ".json"));
      const std::string html = slurp(d / (stem + ".html"));
      ASSERT_TRUE(json.size() > 2 && json.substr(json.size() - 2) == "}\n") << stem;
      ASSERT_NE(html.find("</html>"), std::string::npos) << stem;
    }
  }
}

// Over a file-size limit (`ulimit -f`) a print-screen's write fails instead
// of the signal killing the program mid-file: the capture is removed, said,
// and the run ends with the print-screen failure's code.
TEST_F(Cli, AFileSizeLimitFailsThePrintScreenAndRemovesIt) {
  const pid_t pid =
      start(dir, "x145\nANT\nzs50\n0\nnnDEV\nzs10\n-5\nnb4\n0\nn\x10\n\nqqq\n\nq", [] {
        struct rlimit lim {
          16384, 16384
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ::freopen("/dev/null", "wb", stdout);  // the pages are not what is limited here
      });
  EXPECT_EQ(exitCode(pid), 73);
  EXPECT_NE(slurp(dir / "err.txt").find("File too large"), std::string::npos)
      << slurp(dir / "err.txt");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string().rfind("zarvolin-", 0), 0u) << e.path();
}

// Descriptors left non-blocking by the parent are waited for, not taken for
// an end or a failure: keys that come slowly through a non-blocking pipe are
// all read, and pages into a non-blocking pipe whose reader is slow are all
// written.
TEST_F(Cli, NonBlockingStandardInputAndOutputAreWaitedFor) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  for (int fd : {in[0], out[1]}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::freopen("err.txt", "wb", stderr);
    ::close(in[1]);
    ::close(out[0]);
    ::execl(ZV_BINARY, "zarvolin", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // A program that gave up early must fail the test, not end it by SIGPIPE.
  const auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
  // 60 pages (well over a pipe's 64 KiB), the keys in three pieces with
  // pauses, the output read only after a while.
  const std::string pieces[] = {"x14", "5\nL\nzs50\n0\n" + std::string(60, '\x10'),
                                "nnD\nsfn0.5\n-150\n0.05\n30\n5\n80\n0.4\n-40\niq"};
  for (const std::string& p : pieces) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(::write(in[1], p.data(), p.size()), static_cast<ssize_t>(p.size()));
  }
  ::close(in[1]);
  ::signal(SIGPIPE, oldPipe);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got.append(buf, n);
  ::close(out[0]);
  EXPECT_EQ(exitCode(pid), 0) << slurp(dir / "err.txt");
  EXPECT_EQ(slurp(dir / "err.txt").find("temporarily"), std::string::npos);
  std::size_t pages = 0;
  for (std::size_t at = 0; (at = got.find("\f\n", at)) != std::string::npos; at += 2) ++pages;
  EXPECT_EQ(pages, 61u);
}

}  // namespace
