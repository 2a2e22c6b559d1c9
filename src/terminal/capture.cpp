#include "terminal/capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <thread>

#include "terminal/sys.h"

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

// The files of one capture, created before any is written so that a name
// someone else holds is found before anything is spent, then written, then
// synced together. Until commit() every file is removed again when the set
// goes: a capture leaves whole files or none.
class FileSet {
 public:
  FileSet() = default;
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;
  ~FileSet() {
    for (const File& f : files_) {
      if (f.fd >= 0) ::close(f.fd);
      if (!committed_) ::unlink(f.path.c_str());
    }
  }
  // Creates a file that must not exist yet; returns errno or 0.
  int create(const std::string& path, std::string body) {
    const int fd = retryOnEintr(
        [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
    if (fd < 0) return errno;
    files_.push_back({path, std::move(body), fd});
    return 0;
  }
  // Writes, syncs and closes every file; on failure the path and errno.
  std::pair<std::string, int> writeAndSync() {
    for (File& f : files_) {
      if (!realSys().writeAll(f.fd, f.body)) return {f.path, errno};
#ifdef SYNC_FILE_RANGE_WRITE
      // The disk starts on this file while the next is written, and the
      // syncs below mostly find their data already there: one wait for
      // the disk instead of one a file.
      (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }
    // The syncs run side by side, each in a thread of its own, so that the
    // file system serves them with one journal commit and one flush of the
    // disk's cache instead of one after another. Some file systems report a
    // full disk only when the data reach it, so each result is kept.
    std::vector<int> errs(files_.size(), 0);
    auto syncOne = [this, &errs](std::size_t i) {
      if (retryOnEintr([&] { return ::fsync(files_[i].fd); }) != 0 && errno != EINVAL &&
          errno != EROFS)
        errs[i] = errno;
    };
    std::vector<std::thread> helpers;
    {
      // The helpers take no signal: those stay with the thread that waits
      // for them (a signal interrupts the program's own calls, never these).
      sigset_t all, old;
      sigfillset(&all);
      ::pthread_sigmask(SIG_BLOCK, &all, &old);
      try {
        for (std::size_t i = 1; i < files_.size(); ++i) helpers.emplace_back(syncOne, i);
      } catch (const std::system_error&) {
        // No thread to be had: the remaining syncs run here, one by one.
      }
      ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    syncOne(0);
    for (std::size_t i = helpers.size() + 1; i < files_.size(); ++i) syncOne(i);
    for (std::thread& t : helpers) t.join();
    for (std::size_t i = 0; i < files_.size(); ++i)
      if (errs[i] != 0) return {files_[i].path, errs[i]};
    for (File& f : files_) {
      const int fd = f.fd;
      f.fd = -1;
      if (::close(fd) != 0 && errno != EINTR) return {f.path, errno};
    }
    return {{}, 0};
  }
  void commit() { committed_ = true; }

 private:
  struct File {
    std::string path, body;
    int fd;
  };
  std::vector<File> files_;
  bool committed_ = false;
};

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
                           const CaptureComposer& compose, CaptureNumbering* numbering) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "zarvolin-%Y%m%d-%H%M%S", &tm);
  return captureFilesAs(screen, dir, stamp, compose, numbering);
}

std::string captureScreen(const Screen& screen, const std::string& dir,
                          const CaptureComposer& compose, CaptureNumbering* numbering) {
  return captureFiles(screen, dir, compose, numbering).message;
}

CaptureResult captureFilesAs(const Screen& screen, const std::string& dir, const std::string& stamp,
                             const CaptureComposer& compose, CaptureNumbering* numbering) {
  const std::string prefix = (dir.empty() ? std::string() : dir + "/") + stamp;
  auto failed = [](std::string why) { return CaptureResult{false, "Print-screen failed: " + why}; };
  unsigned long n = numbering && numbering->prefix == prefix ? numbering->next : 1;
  for (;; ++n) {
    const std::string base = n == 1 ? prefix : prefix + "-" + std::to_string(n);
    const std::string txt = base + ".txt";
    FileSet set;
    // The .txt claims the stem; the composer then knows the name it writes.
    int err = set.create(txt, screenAsText(screen));
    if (err == EEXIST) continue;
    if (err != 0) return failed(txt + ": " + std::strerror(err));
    const auto slash = base.find_last_of('/');
    const std::string shown = slash == std::string::npos ? base : base.substr(slash + 1);
    std::optional<CaptureFiles> files;
    if (compose) {
      try {
        files = compose(shown, screenAsPre(screen));
      } catch (const std::exception& e) {
        return failed(std::string("report: ") + e.what());
      }
    }
    std::vector<std::pair<std::string, std::string>> rest;
    rest.emplace_back("html", files ? std::move(files->html) : screenAsHtml(screen, stamp));
    if (files)
      for (auto& extra : files->extra) rest.push_back(std::move(extra));
    // The stem once and the extensions after it: the message fits its line
    // whatever the number after the stamp.
    std::string said = "Screen saved: " + shown + " (.txt";
    bool clash = false;
    for (auto& [ext, body] : rest) {
      const std::string path = base + "." + ext;
      err = set.create(path, std::move(body));
      if (err == EEXIST) {
        clash = true;
        break;
      }
      if (err != 0) return failed(path + ": " + std::strerror(err));
      said += " ." + ext;
    }
    if (clash) continue;
    const auto [path, writeErr] = set.writeAndSync();
    if (writeErr != 0) return failed(path + ": " + std::strerror(writeErr));
    set.commit();
    if (numbering) *numbering = {prefix, n + 1};
    return {true, said + ")"};
  }
}

CaptureResult writeFileSet(const std::string& dir, const std::string& stem,
                           const FileSetComposer& compose, CaptureNumbering* numbering) {
  const std::string prefix = (dir.empty() ? std::string() : dir + "/") + stem;
  unsigned long n = numbering && numbering->prefix == prefix ? numbering->next : 1;
  for (;; ++n) {
    const std::string base = n == 1 ? prefix : prefix + "-" + std::to_string(n);
    const auto slash = base.find_last_of('/');
    const std::string shown = slash == std::string::npos ? base : base.substr(slash + 1);
    std::vector<std::pair<std::string, std::string>> files = compose(shown);
    if (files.empty()) return {false, "nothing to write"};
    FileSet set;
    bool clash = false;
    for (auto& [ext, body] : files) {
      const std::string path = base + "." + ext;
      const int err = set.create(path, std::move(body));
      if (err == EEXIST) {
        clash = true;
        break;
      }
      if (err != 0) return {false, path + ": " + std::strerror(err)};
    }
    if (clash) continue;
    const auto [path, writeErr] = set.writeAndSync();
    if (writeErr != 0) return {false, path + ": " + std::strerror(writeErr)};
    set.commit();
    if (numbering) *numbering = {prefix, n + 1};
    return {true, shown};
  }
}

}  // namespace zv
