#include "entry/touchstone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

namespace zv {

int portsFromFileName(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext.size() < 4 || ext[1] != 's' || ext.back() != 'p') return 0;
  const std::string digits = ext.substr(2, ext.size() - 3);
  if (digits.empty() || digits.size() > 3 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); }))
    return 0;
  return std::stoi(digits);
}

bool readRegularFile(const std::string& path, std::string& text, std::string& why) {
  // Opened without blocking and then looked at through the descriptor: a
  // FIFO or a device behind the name, or a name swapped after a look at it,
  // can neither hang the program nor be read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot be opened";
    return false;
  }
  struct stat sb {};
  bool ok = false;
  if (::fstat(fd, &sb) != 0) {
    why = "cannot be opened";
  } else if (!S_ISREG(sb.st_mode)) {
    why = S_ISDIR(sb.st_mode) ? "a folder, not a file" : "not a regular file";
  } else if (static_cast<std::uintmax_t>(sb.st_size) > kTouchstoneMaxBytes) {
    why = "file too large";
  } else {
    std::string buf;
    buf.resize(static_cast<std::size_t>(sb.st_size) + 1);
    std::size_t got = 0;
    ok = true;
    while (got < buf.size()) {
      const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "cannot be read";
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (ok && got > kTouchstoneMaxBytes) {
      why = "file too large";
      ok = false;
    }
    buf.resize(got);
    if (ok) text = std::move(buf);
  }
  ::close(fd);
  return ok;
}

bool readTouchstoneFile(const std::string& path, int wantPorts, TouchstoneData& out,
                        TouchstoneError& err) {
  std::string text;
  if (!readRegularFile(path, text, err.what)) {
    err.line = 0;
    return false;
  }
  return readTouchstone(text, wantPorts, portsFromFileName(path), out, err);
}

}  // namespace zv
