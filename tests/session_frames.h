// The frames a user sees in a whole scripted session: the session file's
// keys are run through the program in-process (bytes as the batch front end
// reads them), and the screen and cursor are recorded at every key read,
// which is where the terminal front end presents the screen. Shared by the
// renderer's tests and the byte benchmark.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "state/session.h"

namespace zv::test {

struct Frame {
  Screen screen;
  int cursorCol = 1, cursorRow = 1;
  int key = -1;  // the key read after this frame was shown (-1: none, the run ended)
};

class FrameRecorder : public Keyboard {
 public:
  FrameRecorder(std::string keys, const Screen& screen) : keys_(std::move(keys)), screen_(screen) {}
  int readKey() override {
    for (;;) {
      frames.push_back({screen_, screen_.cursorCol(), screen_.cursorRow(), -1});
      if (pos_ >= keys_.size()) throw InputExhausted{};
      int b = static_cast<unsigned char>(keys_[pos_++]);
      if (b == 16) {  // Ctrl-P: a print-screen, which leaves the screen as it is
        frames.pop_back();
        continue;
      }
      if (b == '\n') b = key::kReturn;
      if (b == 127) b = key::kBackspace;
      frames.back().key = b;
      return b;
    }
  }
  std::vector<Frame> frames;

 private:
  std::string keys_;
  std::size_t pos_ = 0;
  const Screen& screen_;
};

inline std::filesystem::path sessionDir() {
  return std::filesystem::path(ZV_SOURCE_DIR) / "tests" / "sessions";
}

// The names of the session files, sorted.
inline std::vector<std::string> sessionNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(sessionDir()))
    if (e.path().extension() == ".keys") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every frame the program shows while it reads the given keys.
inline std::vector<Frame> framesOfKeys(std::string keys) {
  Session s;
  FrameRecorder rec(std::move(keys), s.screen);
  s.keys = &rec;
  s.now = [] { return DateTime{2026, 12, 22, 12, 0, 0}; };
  try {
    runProgram(s, {std::string(ZV_SOURCE_DIR) + "/data"});
  } catch (const InputExhausted&) {
  } catch (const ProgramEnd&) {
  }
  return rec.frames;
}

// Keys as the program gets them from a session file: every whole line that
// begins with '#' (a note on what the keys drive) left out, every other byte
// kept as it stands.
inline std::string withoutComments(const std::string& all) {
  std::string keys;
  for (std::size_t i = 0; i < all.size();) {
    const std::size_t end = all.find('\n', i);
    const std::size_t next = end == std::string::npos ? all.size() : end + 1;
    if (all[i] != '#') keys.append(all, i, next - i);
    i = next;
  }
  return keys;
}

// The keys of one session file as the program gets them.
inline std::string sessionKeys(const std::string& name) {
  std::ifstream in(sessionDir() / (name + ".keys"), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return withoutComments(text.str());
}

// Every frame of one session file, from the black screen to its end.
inline std::vector<Frame> sessionFrames(const std::string& name) {
  return framesOfKeys(sessionKeys(name));
}

}  // namespace zv::test
