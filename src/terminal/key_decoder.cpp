#include "terminal/key_decoder.h"

#include <cstdlib>

#include "screen/screen.h"

namespace zv {

namespace {
void extended(std::vector<int>& out, int scan) {
  out.push_back(0);
  out.push_back(scan);
}

// Scan code of a cursor key by its final letter (A B C D H F), or 0.
int cursorScan(std::uint8_t final) {
  switch (final) {
    case 'A':
      return 72;  // Up
    case 'B':
      return 80;  // Down
    case 'C':
      return 77;  // Right
    case 'D':
      return 75;  // Left
    case 'H':
      return 71;  // Home
    case 'F':
      return 79;  // End
    case 'P':
      return 59;  // F1
    case 'Q':
      return 60;  // F2
    case 'R':
      return 61;  // F3
    case 'S':
      return 62;  // F4
    default:
      return 0;
  }
}

// Scan code of a "CSI n ~" key, or 0.
int tildeScan(int n) {
  switch (n) {
    case 1:
    case 7:
      return 71;  // Home
    case 2:
      return 82;  // Ins
    case 3:
      return 83;  // Del
    case 4:
    case 8:
      return 79;  // End
    case 5:
      return 73;  // PgUp
    case 6:
      return 81;  // PgDn
    case 11:
      return 59;
    case 12:
      return 60;
    case 13:
      return 61;
    case 14:
      return 62;
    case 15:
      return 63;
    case 17:
      return 64;
    case 18:
      return 65;
    case 19:
      return 66;
    case 20:
      return 67;
    case 21:
      return 68;
    case 23:
      return 133;  // F11
    case 24:
      return 134;  // F12
    default:
      return 0;
  }
}

void plainByte(std::uint8_t b, std::vector<int>& out) {
  switch (b) {
    case 13:
    case 10:
      out.push_back(13);
      return;
    case 127:
    case 8:
      out.push_back(8);
      return;
    case 16:
      out.push_back(kPrintScreenEvent);
      return;
    // Ctrl-@ or Ctrl-Space: code 0 would announce an extended key and
    // swallow the next one, so a lone NUL is dropped.
    case 0:
      return;
    default:
      break;
  }
  if (b < 32) {
    // Tab and other control bytes: delivered as their code; the line
    // editor ignores them and single-key questions take them as "another key".
    out.push_back(b);
    return;
  }
  out.push_back(b);
}
}  // namespace

void KeyDecoder::feed(std::uint8_t b, std::vector<int>& out) {
  switch (state_) {
    case State::Ground:
      if (b == 27) {
        state_ = State::Esc;
      } else if (b >= 0x80) {
        if ((b & 0xE0) == 0xC0) {
          utf8Code_ = b & 0x1F;
          utf8Left_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
          utf8Code_ = b & 0x0F;
          utf8Left_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
          utf8Code_ = b & 0x07;
          utf8Left_ = 3;
        } else {
          return;  // a stray continuation or invalid lead byte
        }
        state_ = State::Utf8;
      } else {
        plainByte(b, out);
      }
      return;
    case State::Utf8:
      if ((b & 0xC0) != 0x80) {
        // Broken sequence: drop it and take this byte afresh.
        state_ = State::Ground;
        feed(b, out);
        return;
      }
      utf8Code_ = (utf8Code_ << 6) | (b & 0x3F);
      if (--utf8Left_ == 0) {
        state_ = State::Ground;
        const int cp = unicodeToCp437(utf8Code_);
        if (cp >= 128) out.push_back(cp);  // characters without a CP437 code are ignored
      }
      return;
    case State::Esc:
      if (b == '[') {
        state_ = State::Csi;
        params_.clear();
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else if (b == 27) {
        out.push_back(27);  // Escape pressed twice
      } else {
        // Escape followed by another key (Alt held): both keys.
        state_ = State::Ground;
        out.push_back(27);
        feed(b, out);
      }
      return;
    case State::Ss3: {
      state_ = State::Ground;
      const int scan = cursorScan(b);
      if (scan) extended(out, scan);
      return;
    }
    case State::Csi:
      if (b >= 0x30 && b <= 0x3F) {  // parameter bytes
        if (params_.size() < 16) params_ += static_cast<char>(b);
        return;
      }
      if (b >= 0x20 && b <= 0x2F) return;  // intermediate bytes
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Ground;
        finishCsi(b, out);
        return;
      }
      // A control byte inside a sequence: the sequence is broken; drop it.
      state_ = State::Ground;
      if (b == 27) state_ = State::Esc;
      return;
  }
}

void KeyDecoder::finishCsi(std::uint8_t final, std::vector<int>& out) {
  if (final == '~') {
    const int n = std::atoi(params_.c_str());  // "5;2" reads as 5: modifiers ignored
    const int scan = tildeScan(n);
    if (scan) extended(out, scan);
    return;
  }
  if (final == 'M' || final == 'm' || final == 'I' || final == 'O' || final == 'R') return;
  const int scan = cursorScan(final);
  if (scan) extended(out, scan);
}

void KeyDecoder::timeout(std::vector<int>& out) {
  if (state_ == State::Esc) out.push_back(27);
  state_ = State::Ground;
}

}  // namespace zv
