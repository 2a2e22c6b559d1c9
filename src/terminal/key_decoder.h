// Decodes the bytes a terminal sends into the key codes the dialogues read:
// printable characters as CP437 codes, Return 13, Backspace 8, Escape 27,
// and cursor and function keys as 0 followed by the PC scan code. A push
// parser: feed it bytes, tell it when the line has been silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Delivered instead of a key when the user asks for a print-screen (Ctrl-P).
inline constexpr int kPrintScreenEvent = -2;

class KeyDecoder {
 public:
  // Feeds one byte; decoded keys are appended to `out`.
  void feed(std::uint8_t b, std::vector<int>& out);
  // The input has been silent for the escape timeout: a pending lone
  // Escape becomes the Escape key; a half sequence is dropped.
  void timeout(std::vector<int>& out);
  // True while bytes are held back waiting for the rest of a sequence.
  bool pending() const { return state_ != State::Ground; }

 private:
  enum class State { Ground, Esc, Csi, Ss3, Utf8 };
  void finishCsi(std::uint8_t final, std::vector<int>& out);
  State state_ = State::Ground;
  std::string params_;
  char32_t utf8Code_ = 0;
  int utf8Left_ = 0;
};

}  // namespace zv
