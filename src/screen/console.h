// What every dialogue talks to: the screen model, a source of keys and the
// wall clock. The terminal front end, the batch front end and the tests each
// supply their own key source and clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screen/screen.h"

namespace zv {

// Key codes as the dialogues see them (the PC's): printable characters as
// their CP437 code, Return 13, Backspace 8, Escape 27, and extended keys as a
// 0 followed by the scan code on the next read.
namespace key {
inline constexpr int kReturn = 13;
inline constexpr int kBackspace = 8;
inline constexpr int kEscape = 27;
}  // namespace key

// A source of keys. readKey presents the screen first where there is a
// terminal to present it on, and blocks until a key arrives.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual int readKey() = 0;
  // The bytes the user's terminal sent for a key, for text handed to the
  // system rather than shown (a file's name). Where keys arrive as bytes
  // (batch input, scripts) that is the code itself.
  virtual std::string typedBytes(int key) const { return std::string(1, static_cast<char>(key)); }
};

// Thrown when the key source has no more keys (batch input or a test script
// ran out before the program ended).
struct InputExhausted {};

// Thrown to end the run from deep inside a dialogue; main turns it into the
// exit code after the terminal has been restored.
struct ProgramEnd {
  int exitCode = 0;
};

// A calendar date and time of day, for the clock field.
struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct Console {
  Screen screen;
  Keyboard* keys = nullptr;
  std::function<DateTime()> now;
  // The line typed so far at the prompt (empty between entries): what a
  // print-screen during the print pause takes as the comment.
  std::string typing;

  int readKey() { return keys->readKey(); }
  void write(std::string_view text) { screen.write(text); }
  void writeLn(std::string_view text = {}) { screen.writeLn(text); }
  void textColor(int c) { screen.textColor(c); }
  void gotoXY(int x, int y) { screen.gotoXY(x, y); }
  void clrScr() { screen.clrScr(); }
};

// A key source reading from a fixed script, for tests and in-process runs.
// Throws InputExhausted when the script is used up.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string script) : script_(std::move(script)) {}
  int readKey() override {
    if (pos_ >= script_.size()) throw InputExhausted{};
    int c = static_cast<unsigned char>(script_[pos_++]);
    return c == '\n' ? key::kReturn : c;
  }
  void append(std::string_view more) { script_.append(more); }
  std::size_t remaining() const { return script_.size() - pos_; }

 private:
  std::string script_;
  std::size_t pos_ = 0;
};

}  // namespace zv
