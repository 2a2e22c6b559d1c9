#include "terminal/capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

namespace zv {

std::string screenAsText(const Screen& screen) { return screen.text(); }

namespace {

std::string hex(unsigned rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", rgb);
  return buf;
}

void appendEscaped(std::string& out, const Cell& cell) {
  switch (cell.ch) {
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '&':
      out += "&amp;";
      return;
    default:
      appendUtf8(out, cp437ToUnicode(cell.ch));
  }
}

// Writes a whole file that must not exist yet; returns errno or 0. A file
// that cannot be written whole (a full disk, a file-size limit) is removed:
// a capture leaves whole files or none.
int writeNewFile(const std::string& path, const std::string& body) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  std::size_t done = 0;
  int err = 0;
  while (done < body.size()) {
    const ssize_t n = ::write(fd, body.data() + done, body.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a full disk only when the data reach it.
  if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

}  // namespace

std::string screenAsHtml(const Screen& screen, const std::string& title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
         "</title>\n<style>body{background:#fff;margin:1em}"
         "pre{font-family:'DejaVu Sans Mono',Consolas,monospace;font-size:11pt;line-height:1.15;"
         "display:inline-block;margin:0;padding:0;-webkit-print-color-adjust:exact;"
         "print-color-adjust:exact}</style></head>\n<body>" +
         screenAsPre(screen) + "</body></html>\n";
}

std::string screenAsPre(const Screen& screen) {
  std::string out = "<pre class=\"screen\">";
  for (int r = 1; r <= Screen::kRows; ++r) {
    int c = 1;
    while (c <= Screen::kCols) {
      const Cell& first = screen.at(c, r);
      out += "<span style=\"color:" + hex(pcPaletteRgb(first.fg)) +
             ";background:" + hex(pcPaletteRgb(first.bg)) + "\">";
      while (c <= Screen::kCols && screen.at(c, r).fg == first.fg &&
             screen.at(c, r).bg == first.bg) {
        appendEscaped(out, screen.at(c, r));
        ++c;
      }
      out += "</span>";
    }
    out += '\n';
  }
  out += "</pre>";
  return out;
}

CaptureResult captureFiles(const Screen& screen, const std::string& dir,
                           const CaptureComposer& compose) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "zarvolin-%Y%m%d-%H%M%S", &tm);
  return captureFilesAs(screen, dir, stamp, compose);
}

std::string captureScreen(const Screen& screen, const std::string& dir,
                          const CaptureComposer& compose) {
  return captureFiles(screen, dir, compose).message;
}

CaptureResult captureFilesAs(const Screen& screen, const std::string& dir, const std::string& stamp,
                             const CaptureComposer& compose) {
  const std::string prefix = (dir.empty() ? std::string() : dir + "/") + stamp;
  auto failed = [](std::string why) { return CaptureResult{false, "Print-screen failed: " + why}; };
  // A batch run can capture hundreds of times in one second: start where the
  // last capture of this stamp ended instead of probing every taken name
  // again. The probe below still skips a name someone else has taken.
  static std::string lastPrefix;
  static unsigned long lastN = 1;
  unsigned long n = prefix == lastPrefix ? lastN : 1;
  for (;; ++n) {
    const std::string base = n == 1 ? prefix : prefix + "-" + std::to_string(n);
    const std::string txt = base + ".txt";
    const std::string html = base + ".html";
    int err = writeNewFile(txt, screenAsText(screen));
    if (err == EEXIST) continue;
    if (err != 0) return failed(txt + ": " + std::strerror(err));
    const auto slash = base.find_last_of('/');
    const std::string shown = slash == std::string::npos ? base : base.substr(slash + 1);
    std::optional<CaptureFiles> files;
    if (compose) {
      try {
        files = compose(shown, screenAsPre(screen));
      } catch (const std::exception& e) {
        ::unlink(txt.c_str());
        return failed(std::string("report: ") + e.what());
      }
    }
    err = writeNewFile(html, files ? files->html : screenAsHtml(screen, stamp));
    if (err != 0) {
      ::unlink(txt.c_str());
      if (err == EEXIST) continue;
      return failed(html + ": " + std::strerror(err));
    }
    // The stem once and the extensions after it: the message fits its line
    // whatever the number after the stamp.
    std::string said = "Screen saved: " + shown + " (.txt .html";
    std::vector<std::string> written{txt, html};
    bool clash = false;
    const std::vector<std::pair<std::string, std::string>> none;
    for (const auto& [ext, body] : files ? files->extra : none) {
      const std::string path = base + "." + ext;
      err = writeNewFile(path, body);
      if (err != 0) {
        for (const std::string& w : written) ::unlink(w.c_str());
        if (err == EEXIST) {
          clash = true;
          break;
        }
        return failed(path + ": " + std::strerror(err));
      }
      written.push_back(path);
      said += " ." + ext;
    }
    if (clash) continue;
    lastPrefix = prefix;
    lastN = n + 1;
    return {true, said + ")"};
  }
}

}  // namespace zv
