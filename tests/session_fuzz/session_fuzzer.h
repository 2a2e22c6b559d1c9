// A prompt-aware session fuzzer: drives the whole program in-process and
// answers whatever question is on screen, the letters it offers, numbers of
// every size (typical, extreme, hostile) and garbage, through every road.
// After every key the screen is checked, and now and then the print-screen
// report: never nan/inf, never "(?)", never a figure spilling over its field.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "report/report_capture.h"
#include "screen/format.h"
#include "state/session.h"

namespace zv::fuzz {

struct Outcome {
  std::string problem;  // empty: the session was sound
  long keys = 0, prompts = 0, reports = 0;
  std::set<std::string> questions;  // the distinct questions met, for coverage
  std::string typed;                // the keys, to replay a fault in batch use
};

// The first fault a text shows, or empty: "nan"/"inf" as words, the
// formatter's non-finite mark, or a run of `kLongest` or more digits (the
// widest figure a field of the screen holds is a typed 1e12 with a decimal,
// 15 characters; anything longer is a figure spilling over its field).
inline constexpr std::size_t kLongest = 16;
inline std::string faultIn(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto letter = [&](std::size_t i) {
    return i < lower.size() && std::isalpha(static_cast<unsigned char>(lower[i]));
  };
  for (const std::string word : {"nan", "inf"})
    for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
      if ((at == 0 || !letter(at - 1)) && !letter(at + word.size())) return word;
  if (lower.find("(?)") != std::string::npos) return "(?)";
  std::size_t run = 0;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const char c = lower[i];
    run = (std::isdigit(static_cast<unsigned char>(c)) || c == '.') ? run + 1 : 0;
    if (run >= kLongest) {
      const std::size_t from = lower.rfind('\n', i), to = lower.find('\n', i);
      const std::size_t a = from == std::string::npos ? 0 : from + 1;
      return "a figure of 16 or more digits (" +
             text.substr(a, (to == std::string::npos ? text.size() : to) - a) + ")";
    }
  }
  return {};
}

class FuzzKeyboard : public Keyboard {
 public:
  FuzzKeyboard(Session& s, unsigned seed, long maxKeys) : s_(s), rng_(seed), maxKeys_(maxKeys) {}
  int readKey() override {
    check();
    if (!out.problem.empty() || out.keys >= maxKeys_) throw InputExhausted{};
    if (pos_ >= queue_.size()) answer();
    ++out.keys;
    // As batch use reads its bytes: a line feed is Return, DEL Backspace.
    const int k = static_cast<unsigned char>(queue_[pos_++]);
    out.typed += static_cast<char>(k);
    return k == '\n' ? key::kReturn : k == 127 ? key::kBackspace : k;
  }
  Outcome out;

 private:
  // The question on the cursor's row, as far as the cursor.
  std::string question() const {
    return s_.screen.rowText(s_.screen.cursorRow(), 1, std::max(1, s_.screen.cursorCol() - 1));
  }
  void check() {
    if (!out.problem.empty()) return;
    std::string text;
    for (int r = 1; r <= Screen::kRows; ++r)
      if (r != s_.screen.cursorRow())
        text += s_.screen.rowText(r) + "\n";  // typing echoes as typed
    if (std::string f = faultIn(text); !f.empty()) {
      out.problem = f + " on the screen:\n" + s_.screen.text();
      return;
    }
    if (pick(60) == 0) {
      ++out.reports;
      if (auto files = report::designReportFiles(s_, "fuzz", "<pre></pre>")) {
        // The netlist's values are SPICE numbers of any length; the page's
        // table cells have no fixed width: both are checked for non-finite
        // values alone.
        const std::string body = files->html + files->netlist;
        if (std::string f = faultIn(body); !f.empty() && f.find("digits") == std::string::npos)
          out.problem = f + " in the report:\n" + body;
      }
    }
  }
  unsigned pick(unsigned n) { return static_cast<unsigned>(rng_() % n); }
  std::string number() {
    static const char* const kExtreme[] = {
        "0",      "1",      "-1",    "50",    "145",   "3.8",   "0.5",   "1000", "2000",
        "1e-300", "1e300",  "1e-6",  "1e-7",  "1e12",  "-1e12", "1e11",  "-180", "180",
        "100",    "-100",   "99.99", "1e-12", "0.1",   "120",   "-150",  "0.05", "1e6",
        "999999", "1e-200", "7e-5",  "-0.0",  "1e-30", "65535", "4.5e9", "1e-9", "0.999999"};
    switch (pick(4)) {
      case 0:
        return kExtreme[pick(sizeof kExtreme / sizeof *kExtreme)];
      case 1: {  // log-uniform over the whole range the prompts allow
        std::uniform_real_distribution<double> e(-13, 13);
        const double v = std::pow(10.0, e(rng_)) * (pick(4) == 0 ? -1 : 1);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*g", 1 + static_cast<int>(pick(8)), v);
        return buf;
      }
      case 2:
        return std::to_string(static_cast<int>(pick(400)) - 50);
      default: {  // something that is not a number, or a broken one
        static const char* const kHostile[] = {
            "",   "abc", "1,5",  "1.2.3", "1e400",  "-1e400",   "1e",       ".5",
            "5.", "--1", "0x10", "1 2",   "\x1b[A", "\x01\x02", "\xc3\xa6", "\x7f\x7f"};
        return kHostile[pick(sizeof kHostile / sizeof *kHostile)];
      }
    }
  }
  void answer() {
    queue_.clear();
    pos_ = 0;
    ++out.prompts;
    const std::string q = question();
    {
      std::string shown = q;
      while (!shown.empty() && shown.front() == ' ') shown.erase(shown.begin());
      const std::size_t cut = shown.find_first_of("=:");
      out.questions.insert(shown.substr(0, cut == std::string::npos ? 40 : cut + 1));
    }
    // Letters offered in parentheses, "a..e" ranges spelled out.
    std::string offered;
    int depth = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
      const char c = q[i];
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
      if (depth > 0 && std::isalpha(static_cast<unsigned char>(c))) {
        offered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (i + 3 < q.size() && q[i + 1] == '.' && q[i + 2] == '.')
          for (char r = static_cast<char>(std::tolower(c) + 1); r < std::tolower(q[i + 3]); ++r)
            offered += r;
      }
    }
    // A single-key question offers its keys as "(y/N)", "(c/h/l/Q)" or
    // "(a..b, ...)"; parentheses without them hold a unit or a name.
    if (q.find('/') == std::string::npos && q.find("..") == std::string::npos) offered.clear();
    const unsigned roll = pick(100);
    if (roll < 4) {
      // Raw hostile bytes: control keys, Escape, Backspace, a long line.
      static const char* const kBytes[] = {"\x1b", "\b",   "\t",   "\x03", "\x1a",
                                           "\x7f", "\xff", "\x00", "\r"};
      const std::size_t n = 1 + pick(20);
      for (std::size_t i = 0; i < n; ++i) queue_ += kBytes[pick(9)];
      if (queue_.empty()) queue_ = "\n";
    } else if (roll < 6) {
      queue_ = std::string(100 + pick(200), static_cast<char>('0' + pick(10))) + "\n";
    } else if (!offered.empty() && roll < 92) {
      queue_ = std::string(1, offered[pick(static_cast<unsigned>(offered.size()))]);
    } else if (!offered.empty() && roll < 95) {
      queue_ = std::string(1, static_cast<char>(32 + pick(95)));  // "any other key"
    } else {
      queue_ = number() + "\n";
    }
  }
  Session& s_;
  std::mt19937 rng_;
  long maxKeys_;
  std::string queue_;
  std::size_t pos_ = 0;
};

// One session from its seed, at most `maxKeys` keys.
inline Outcome fuzzSession(unsigned seed, long maxKeys, const std::vector<std::string>& dataDirs) {
  Session s;
  FuzzKeyboard keys(s, seed, maxKeys);
  s.keys = &keys;
  s.now = [] { return DateTime{2026, 1, 2, 3, 4, 5}; };
  try {
    runProgram(s, dataDirs);
  } catch (const InputExhausted&) {
  } catch (const ProgramEnd&) {
  }
  return keys.out;
}

}  // namespace zv::fuzz
