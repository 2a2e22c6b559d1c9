#include "terminal/capture.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "screen/panels.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

Screen sample() {
  Screen s;
  selectPanel(s, Panel::ClockField);
  s.write("05.03.2027/07:08:09");
  selectPanel(s, Panel::PromptLine);
  s.write("  Phase angle (\xF8) = <&>");
  return s;
}

TEST(Capture, TwoCapturesInOneSecondKeepBothAndSayWhichFilesTheyWrote) {
  const fs::path dir = fs::temp_directory_path() / ("zv-cap-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string m1 = captureScreen(sample(), dir.string());
  const std::string m2 = captureScreen(sample(), dir.string());
  // "Screen saved: zarvolin-YYYYMMDD-HHMMSS[-n] (.txt .html)"
  auto said = [](const std::string& m) {
    const std::string head = "Screen saved: zarvolin-";
    if (m.rfind(head, 0) != 0) return false;
    const std::string base = m.substr(head.size() - 9, m.find(" (") - (head.size() - 9));
    return m == "Screen saved: " + base + " (.txt .html)" && base.size() >= 24 &&
           std::all_of(base.begin() + 9, base.begin() + 17, ::isdigit) && base[17] == '-';
  };
  EXPECT_TRUE(said(m1)) << m1;
  EXPECT_TRUE(said(m2)) << m2;
  EXPECT_NE(m1, m2);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    ++files;
    std::ifstream in(e.path());
    const std::string body((std::istreambuf_iterator<char>(in)), {});
    if (e.path().extension() == ".txt") {
      EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 25);
      EXPECT_NE(body.find("Phase angle (\u00B0) = <&>"), std::string::npos);
    } else {
      EXPECT_NE(body.find("Phase angle (\u00B0) = &lt;&amp;&gt;"), std::string::npos);
      EXPECT_NE(body.find("background:#AAAAAA"), std::string::npos);  // the grey prompt line
      EXPECT_EQ(body.find("<script"), std::string::npos);
    }
  }
  EXPECT_EQ(files, 4);
  fs::remove_all(dir);
}

// A capture that cannot be written whole (here a file-size limit of 2 KiB,
// below the page and report sizes) leaves no file behind and says why.
TEST(Capture, AWriteFailingPartWayLeavesNoFile) {
  const fs::path dir = fs::temp_directory_path() / ("zv-capfail-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {
      2048, 2048
    };
    ::setrlimit(RLIMIT_FSIZE, &lim);
    const CaptureComposer big = [](const std::string&, const std::string&) {
      return std::optional<CaptureFiles>(
          CaptureFiles{std::string(1000, 'h'), {{"cir", std::string(5000, 'c')}}});
    };
    const bool ok =
        captureScreen(sample(), dir.string(), big).find("File too large") != std::string::npos &&
        captureScreen(sample(), dir.string()).rfind("Print-screen failed: ", 0) == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

// The message names the stem once and the extensions after it, so a
// design's five files fit the 80 columns of the message line, with room for
// a number far past a second's first capture.
TEST(Capture, TheMessageNamesTheStemOnceAndFitsOneLine) {
  const fs::path dir = fs::temp_directory_path() / ("zv-capmsg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string stamp = "zarvolin-20270305-070809";
  const CaptureComposer design = [](const std::string&, const std::string&) {
    return std::optional<CaptureFiles>(
        CaptureFiles{"<html>", {{"cir", "*"}, {"s2p", "!"}, {"json", "{}"}}});
  };
  const CaptureResult r = captureFilesAs(sample(), dir.string(), stamp, design);
  EXPECT_EQ(r.message, "Screen saved: " + stamp + " (.txt .html .cir .s2p .json)");
  EXPECT_LE(r.message.size() + std::string("-99999").size(), 80u);
  fs::remove_all(dir);
}

// A full disk, met by the first file of a capture or by any later one, leaves
// none of its files behind and says why. The disk is a small memory file
// system mounted in a private mount namespace of a child (skipped where the
// test may not mount one).
TEST(Capture, AFullDiskAtAnyFileLeavesNoFile) {
  const fs::path dir = fs::temp_directory_path() / ("zv-capfull-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(77);
    const CaptureComposer design = [](const std::string&, const std::string&) {
      return std::optional<CaptureFiles>(CaptureFiles{
          std::string(8192, 'h'),
          {{"cir", std::string(8192, 'c')}, {"s2p", std::string(8192, 's')}, {"json", "{}"}}});
    };
    // The files take 1 + 2 + 2 + 2 + 1 pages of 4 KiB: the free space
    // runs out at the .txt, the .html, the .cir, the .s2p or the .json.
    for (std::size_t freePages : {0, 1, 3, 5, 7}) {
      std::ofstream(dir / "filler") << std::string((16 - freePages) * 4096, 'f');
      const std::string said = captureScreen(sample(), dir.string(), design);
      const bool none = std::distance(fs::directory_iterator(dir), fs::directory_iterator()) == 1;
      if (said.find("No space left on device") == std::string::npos || !none)
        ::_exit(static_cast<int>(freePages) + 1);
    }
    // With room for all of them, all five are written.
    std::ofstream(dir / "filler") << std::string(7 * 4096, 'f');
    if (!captureFiles(sample(), dir.string(), design).written) ::_exit(20);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  fs::remove_all(dir);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a small disk";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Capture, AFolderThatCannotBeWrittenIsReported) {
  const std::string m = captureScreen(sample(), "/nonexistent/folder");
  EXPECT_EQ(m.rfind("Print-screen failed: ", 0), 0u) << m;
  EXPECT_NE(m.find("No such file"), std::string::npos) << m;
  EXPECT_FALSE(captureFiles(sample(), "/nonexistent/folder").written);
}

// Hundreds of captures stamped with the same second each keep their files,
// numbered on past -99, also around a name another program has taken.
TEST(Capture, CapturesInOneSecondAreNumberedWithoutALimit) {
  const fs::path dir = fs::temp_directory_path() / ("zv-capn-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string stamp = "zarvolin-20270305-070809";
  std::ofstream(dir / (stamp + "-150.txt")) << "someone else's";
  CaptureNumbering numbering;
  for (int k = 1; k <= 250; ++k) {
    const CaptureResult r = captureFilesAs(sample(), dir.string(), stamp, {}, &numbering);
    ASSERT_TRUE(r.written) << k << ": " << r.message;
    const std::string base = k == 1 ? stamp : stamp + "-" + std::to_string(k < 150 ? k : k + 1);
    ASSERT_EQ(r.message, "Screen saved: " + base + " (.txt .html)") << k;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 501);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv
