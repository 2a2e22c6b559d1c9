// Print-screen: the screen written as UTF-8 text and as a coloured HTML page.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/palette.h"
#include "screen/screen.h"

namespace zv {

// The 25 rows as UTF-8 text, trailing blanks trimmed, each ending in '\n'.
std::string screenAsText(const Screen& screen);
// A self-contained HTML page showing the screen in its colours.
std::string screenAsHtml(const Screen& screen, const std::string& title);
// The screen in its colours as one <pre class="screen"> element.
std::string screenAsPre(const Screen& screen);

// What a capture writes in place of the plain HTML page, and the further
// files beside it (extension without the dot, contents).
struct CaptureFiles {
  std::string html;
  std::vector<std::pair<std::string, std::string>> extra;
};
// Given the file stem and the screen as a <pre> element, the files of one
// capture; no value for the plain screen page.
using CaptureComposer = std::function<std::optional<CaptureFiles>(const std::string& stem,
                                                                  const std::string& screenPre)>;

// What a capture did: whether its files were written, and the message to
// show (the files written, or why they could not be).
struct CaptureResult {
  bool written = false;
  std::string message;
};

// Where the numbering of one front end's captures stands. A batch run can
// capture hundreds of times in one second: each capture starts after the
// last number of its stamp instead of probing every taken name again (the
// probe still skips a name someone else has taken).
struct CaptureNumbering {
  std::string prefix;
  unsigned long next = 1;
};

// Writes zarvolin-YYYYMMDD-HHMMSS.txt and .html into `dir` (further captures
// in the same second get a -2, -3 ... suffix, without a limit), and the
// composer's further files. On failure none of them is left behind.
// `numbering`, when given, is where the numbering of this stamp continues.
CaptureResult captureFiles(const Screen& screen, const std::string& dir,
                           const CaptureComposer& compose = {},
                           CaptureNumbering* numbering = nullptr);
// The files `compose` gives for a stem, each (extension, contents), written
// into `dir` as stem.EXT, whole or not at all as a capture's are; a stem
// already taken gets the next free -2, -3 ... suffix, and the files are
// composed again for it. The message is the stem written, or why nothing
// could be.
using FileSetComposer =
    std::function<std::vector<std::pair<std::string, std::string>>(const std::string& stem)>;
CaptureResult writeFileSet(const std::string& dir, const std::string& stem,
                           const FileSetComposer& compose, CaptureNumbering* numbering = nullptr);
// The same with the time stamp given ("zarvolin-20261223-164500").
CaptureResult captureFilesAs(const Screen& screen, const std::string& dir, const std::string& stamp,
                             const CaptureComposer& compose = {},
                             CaptureNumbering* numbering = nullptr);
// captureFiles' message.
std::string captureScreen(const Screen& screen, const std::string& dir,
                          const CaptureComposer& compose = {},
                          CaptureNumbering* numbering = nullptr);

}  // namespace zv
