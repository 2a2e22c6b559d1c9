#include "terminal/capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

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
  const std::regex said(R"(Screen saved: zarvolin-\d{8}-\d{6}(-\d+)?\.txt, zarvolin-\d{8}-\d{6}(-\d+)?\.html)");
  EXPECT_TRUE(std::regex_match(m1, said)) << m1;
  EXPECT_TRUE(std::regex_match(m2, said)) << m2;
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

TEST(Capture, AFolderThatCannotBeWrittenIsReported) {
  const std::string m = captureScreen(sample(), "/nonexistent/folder");
  EXPECT_EQ(m.rfind("Print-screen failed: ", 0), 0u) << m;
  EXPECT_NE(m.find("No such file"), std::string::npos) << m;
}

}  // namespace
}  // namespace zv
