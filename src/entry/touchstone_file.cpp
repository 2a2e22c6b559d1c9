#include "entry/touchstone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "posix/retry.h"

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

namespace {

bool refuse(TouchstoneError& err, std::string what) {
  err = {0, std::move(what)};
  return false;
}

// The system's own words for errno.
std::string reason(int error) { return std::strerror(error); }

}  // namespace

bool readTouchstoneSnapshot(int fd, std::uintmax_t size, int wantPorts, int portsFromName,
                            TouchstoneData& out, TouchstoneError& err) {
  TouchstoneParser parser(wantPorts, portsFromName, static_cast<std::size_t>(size));
  char buf[1 << 16];
  std::uintmax_t left = size;
  char last = '\n';
  bool refused = false;
  while (left > 0 && !refused) {
    const ssize_t n = retryOnEintr([&] {
      return ::read(fd, buf, static_cast<std::size_t>(std::min<std::uintmax_t>(left, sizeof buf)));
    });
    if (n < 0) return refuse(err, "cannot read: " + reason(errno));
    if (n == 0) break;  // shorter than it was: read what is there
    const std::size_t got = static_cast<std::size_t>(n);
    left -= got;
    last = buf[got - 1];
    refused = !parser.feed(std::string_view(buf, got));
  }
  // A byte beyond the size the file had when it was opened: it is still
  // being written, and its last line may be a part of one.
  bool grew = false;
  if (!refused && left == 0) {
    grew = retryOnEintr([&] { return ::read(fd, buf, 1); }) > 0;
  }
  return parser.finish(out, err, grew && last != '\n' && last != '\r');
}

bool readTouchstoneFile(const std::string& path, int wantPorts, TouchstoneData& out,
                        TouchstoneError& err) {
  // Opened without blocking and then looked at through the descriptor: a
  // FIFO or a device behind the name, or a name swapped after a look at it,
  // can neither hang the program nor be read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(err, "cannot open: " + reason(errno));
  struct stat sb {};
  bool ok = false;
  if (::fstat(fd, &sb) != 0) {
    refuse(err, "cannot open: " + reason(errno));
  } else if (!S_ISREG(sb.st_mode)) {
    refuse(err, S_ISDIR(sb.st_mode) ? "a folder, not a file" : "not a regular file");
  } else if (static_cast<std::uintmax_t>(sb.st_size) > kTouchstoneMaxBytes) {
    refuse(err, "file too large");
  } else {
    ok = readTouchstoneSnapshot(fd, static_cast<std::uintmax_t>(sb.st_size), wantPorts,
                                portsFromFileName(path), out, err);
  }
  ::close(fd);
  return ok;
}

}  // namespace zv
