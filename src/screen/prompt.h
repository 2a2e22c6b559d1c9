// Prompted entry on the prompt line: numbers within bounds, single-key
// answers, names and pauses.
#pragma once

#include <string>
#include <string_view>

#include "screen/console.h"

namespace zv {

// Longest line the editor keeps; further characters are ignored.
inline constexpr std::size_t kMaxLine = 126;

// Reads a typed line at the cursor with echo: printable characters are
// stored and echoed (up to 126), Backspace removes the last one, Escape the
// whole line, other control keys and extended keys are ignored, Return ends
// the line with a line end (which blanks a single-row window). The echo stays
// on the cursor's row: when the answer no longer fits after the prompt, the
// tail that fits is shown, with the cursor after it; where the prompt leaves
// fewer than 12 columns, the prompt scrolls sideways with the answer.
std::string readLine(Console& con);

// Reads a typed line as readLine does, for a name handed to the system (a
// file's path): it keeps up to `maxBytes` bytes and gives back the bytes the
// keys were typed as (Keyboard::typedBytes: a UTF-8 terminal's é is the two
// bytes it sent, whatever character the screen shows for it). `shown`, where
// given, gets the line as the screen shows it, for messages that name it.
std::string readSystemName(Console& con, std::size_t maxBytes, std::string* shown = nullptr);

// Selects PromptLine, writes the prompt, reads a line and converts it; asks
// again, silently, until the number lies within [lo, hi].
void readValue(Console& con, double& out, double lo, double hi, std::string_view prompt);
// readValue that also refuses 0, asking again: for entries that the formulas
// after the prompt divide by, a 0 is refused like an entry out of range.
void readNonZero(Console& con, double& out, double lo, double hi, std::string_view prompt);

// Reads one key that answers a question. A two-code key (a 0 followed by its
// scan code: cursor and function keys) is one key press, so both codes are
// taken here and it comes back as 0, which matches no answer letter: the
// question's default. Its scan code never answers the next question.
int readAnswerKey(Console& con);

// Selects PromptLine, writes the prompt and reads one key (not echoed).
int askKey(Console& con, std::string_view prompt);

// Writes the prompt where the cursor stands (no panel selection) and reads
// one key: for the questions written on the blank prompt line an entry left.
int askKeyHere(Console& con, std::string_view prompt);

// Reads a typed line and keeps its first `maxChars` characters.
std::string readName(Console& con, std::size_t maxChars = 8);

// Reads a typed line and discards it: the user ends the pause with Return.
void pause(Console& con);

}  // namespace zv
