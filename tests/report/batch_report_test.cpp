// Batch use through the real binary: a print-screen byte after a design
// writes the screen, the design report and the netlist into the current
// folder, and says so on standard error; standard output keeps its pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

struct BatchRun {
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // extension -> contents
};

BatchRun runIn(const std::string& keys, const std::string& tag) {
  const fs::path dir =
      fs::temp_directory_path() / ("zv-batchrep-" + tag + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "keys") << keys;
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + std::string(ZV_BINARY) + "' < keys 2> err";
  BatchRun r;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    ::pclose(p);
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), {});
    if (e.path().filename() == "err")
      r.err = body;
    else if (e.path().filename() != "keys")
      r.files[e.path().extension().string()] = body;
  }
  fs::remove_all(dir);
  return r;
}

TEST(BatchReport, PrintScreenAfterADesignWritesReportAndNetlist) {
  const BatchRun r = runIn(" 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n\x10", "a");
  ASSERT_EQ(r.files.size(), 5u) << r.err;
  EXPECT_NE(r.files.at(".html").find("Design record"), std::string::npos);
  EXPECT_NE(r.files.at(".html").find("Network A"), std::string::npos);
  EXPECT_NE(r.files.at(".cir").find("\nlet rl_f0 = -gam_f0\n"), std::string::npos);
  EXPECT_NE(r.files.at(".txt").find("Working Frequency = 100.000 MHz"), std::string::npos);
  EXPECT_NE(r.err.find("Screen saved: zarvolin-"), std::string::npos) << r.err;
  for (const char* ext : {".cir", ".s2p", ".json"})
    EXPECT_NE(r.err.find(ext), std::string::npos) << ext << "\n" << r.err;
  // The page printed at the byte is the screen the text file holds.
  EXPECT_NE(r.out.find("Working Frequency = 100.000 MHz"), std::string::npos);
}

TEST(BatchReport, PrintScreenWithoutADesignWritesTheScreenOnly) {
  const BatchRun r = runIn(" \x10", "t");
  ASSERT_EQ(r.files.size(), 2u) << r.err;
  EXPECT_TRUE(r.files.count(".txt") && r.files.count(".html"));
  EXPECT_EQ(r.files.at(".html").find("Design record"), std::string::npos);
}

// A print-screen whose files cannot be written (here the current folder has
// been removed) is said on standard error and the run ends with 73, not 0;
// the same run with its files written ends with 0.
TEST(BatchReport, ARunThatLostAPrintScreenEndsWithItsOwnCode) {
  const fs::path dir = fs::temp_directory_path() / ("zv-batchlost-" + std::to_string(::getpid()));
  fs::create_directories(dir / "kept");
  fs::create_directories(dir / "gone");
  // The program's end: past the network's pauses and the side calculators,
  // then 'q' at the final question.
  std::ofstream(dir / "keys") << " 100\nload\nzs30\n40\nnndut\nzs8\n12\nnay1.5\n3\n2\n4\n\x10nnnnn\n\n\nq";
  auto run = [&](const std::string& folder, const std::string& before) {
    const std::string cmd = "cd '" + (dir / folder).string() + "' && " + before + "'" +
                            std::string(ZV_BINARY) + "' < '" + (dir / "keys").string() +
                            "' > /dev/null 2> '" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "err");
    return std::make_pair(WEXITSTATUS(status), std::string((std::istreambuf_iterator<char>(in)), {}));
  };
  const auto [okCode, okErr] = run("kept", "");
  EXPECT_EQ(okCode, 0) << okErr;
  EXPECT_NE(okErr.find("Screen saved: "), std::string::npos) << okErr;
  const auto [code, err] = run("gone", "rmdir '" + (dir / "gone").string() + "' && ");
  EXPECT_EQ(code, 73) << err;
  EXPECT_NE(err.find("Print-screen failed: "), std::string::npos) << err;
  EXPECT_NE(err.find("1 print-screen could not be written"), std::string::npos) << err;
  fs::remove_all(dir);
}

}  // namespace
