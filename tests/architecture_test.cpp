// The include graph of src/ follows the layers: every quoted include names a
// folder its own layer may use, and the folders form no cycle. The CMake
// targets link the same way, so this is what keeps the two in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder's layer: higher numbers may include lower ones; folders of the
// same layer may include each other only where the rules below allow it.
const std::map<std::string, int>& layerOf() {
  static const std::map<std::string, int> layers = {
      {"posix", -1},      {"screen", 0},     {"state", 1},     {"entry", 2},
      {"networks", 2},    {"resonators", 2}, {"amplifier", 2}, {"tube", 2},
      {"calculators", 2}, {"report", 3},     {"control", 3},   {"terminal", 4},
      {"app", 5},         {"", 6},  // main.cpp
  };
  return layers;
}

bool isCalculator(const std::string& folder) { return layerOf().at(folder) == 2; }

struct Edge {
  std::string file;  // path under src/
  std::string included;
};

std::string folderOf(const std::string& path) {
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Everything wrong with the graph, one line a fault; empty when it is sound.
std::vector<std::string> layeringFaults(const std::vector<Edge>& edges) {
  std::vector<std::string> faults;
  std::map<std::string, std::set<std::string>> graph;
  for (const Edge& e : edges) {
    const std::string from = folderOf(e.file), to = folderOf(e.included);
    const auto fromLayer = layerOf().find(from), toLayer = layerOf().find(to);
    if (fromLayer == layerOf().end()) {
      faults.push_back(e.file + ": folder '" + from + "' belongs to no layer");
      continue;
    }
    if (toLayer == layerOf().end()) {
      faults.push_back(e.file + " includes " + e.included + ": no such layer");
      continue;
    }
    if (from == to) continue;
    bool allowed = toLayer->second < fromLayer->second;
    // The terminal and its batch front end stand on the screen alone.
    if (from == "terminal") allowed = to == "screen" || to == "posix";
    // A calculator uses another calculator's pure computations.
    if (isCalculator(from) && isCalculator(to)) allowed = true;
    if (!allowed) faults.push_back(e.file + " includes " + e.included + ": upwards or sideways");
    graph[from].insert(to);
  }
  // Cycles between folders, by depth-first search.
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    mark[f] = 1;
    path.push_back(f);
    for (const std::string& g : graph[f]) {
      if (mark[g] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), g); it != path.end(); ++it)
          cycle += *it + " -> ";
        faults.push_back("include cycle: " + cycle + g);
      } else if (mark[g] == 0) {
        visit(g);
      }
    }
    path.pop_back();
    mark[f] = 2;
  };
  for (const auto& [f, targets] : graph)
    if (mark[f] == 0) visit(f);
  return faults;
}

std::vector<Edge> sourceEdges() {
  const fs::path src = fs::path(ZV_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Edge> edges;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    bool any = false;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, include)) {
        edges.push_back({rel, m[1].str()});
        any = true;
      }
    }
    // A file that includes nothing still has to sit in a layer.
    if (!any) edges.push_back({rel, rel});
  }
  return edges;
}

TEST(Architecture, SourceTreeIncludesOnlyDownwards) {
  const std::vector<Edge> edges = sourceEdges();
  ASSERT_GT(edges.size(), 100u) << "the source tree was not found";
  const std::vector<std::string> faults = layeringFaults(edges);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(Architecture, CheckerFindsWrongWayIncludesAndCycles) {
  struct Case {
    std::vector<Edge> edges;
    const char* fault;  // a piece of the expected fault; nullptr: sound
  };
  const Case cases[] = {
      {{{"networks/a.cpp", "state/session.h"}, {"state/s.h", "screen/console.h"}}, nullptr},
      {{{"app/app.cpp", "terminal/terminal.h"}, {"main.cpp", "app/app.h"}}, nullptr},
      {{{"screen/screen.cpp", "state/session.h"}}, "upwards"},
      {{{"state/design_state.h", "networks/ladder.h"}}, "upwards"},
      {{{"networks/a.cpp", "control/session.h"}}, "upwards"},
      {{{"terminal/front_end.cpp", "control/main_loop.h"}}, "upwards"},
      {{{"terminal/front_end.cpp", "state/session.h"}}, "upwards"},
      {{{"report/r.cpp", "control/main_loop.h"}}, "sideways"},
      {{{"entry/t.cpp", "amplifier/two_port.h"}, {"amplifier/a.cpp", "entry/t.h"}}, "cycle"},
      {{{"widgets/w.cpp", "screen/screen.h"}}, "no layer"},
      {{{"screen/s.cpp", "gadgets/g.h"}}, "no such layer"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = layeringFaults(c.edges);
    const std::string first = c.edges.front().file + " -> " + c.edges.front().included;
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << first << ": " << (faults.empty() ? "" : faults.front());
    } else {
      bool found = false;
      for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
      EXPECT_TRUE(found) << first << " should give a fault with '" << c.fault << "'";
    }
  }
}

}  // namespace
