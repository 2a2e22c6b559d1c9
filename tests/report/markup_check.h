// Checks of generated markup for the report tests.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace zv::report::test {

// Checks markup the way an XML parser would, with the void elements and
// named entities of HTML allowed: every tag closed in order, attribute
// values quoted, no stray '<' or '&'. Returns the first fault, empty if none.
inline std::string markupFault(const std::string& s, bool html) {
  static const std::set<std::string> kVoid{"meta", "br", "hr", "img", "link"};
  std::vector<std::string> open;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '&') {
      const std::size_t semi = s.find(';', i);
      if (semi == std::string::npos || semi - i > 10) return "bare & at " + std::to_string(i);
      for (std::size_t k = i + 1; k < semi; ++k)
        if (!std::isalnum(static_cast<unsigned char>(s[k])) && s[k] != '#')
          return "bad entity at " + std::to_string(i);
      i = semi + 1;
      continue;
    }
    if (s[i] != '<') {
      if (s[i] == '>') return "stray > at " + std::to_string(i);
      ++i;
      continue;
    }
    if (s.compare(i, 9, "<!DOCTYPE") == 0) {
      i = s.find('>', i) + 1;
      continue;
    }
    const std::size_t end = s.find('>', i);
    if (end == std::string::npos) return "unclosed tag at " + std::to_string(i);
    std::string tag = s.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty()) return "empty tag";
    if (tag[0] == '/') {
      const std::string name = tag.substr(1);
      if (open.empty() || open.back() != name)
        return "</" + name + "> does not close <" + (open.empty() ? "" : open.back()) + ">";
      open.pop_back();
      continue;
    }
    const bool selfClosed = tag.back() == '/';
    if (selfClosed) tag.pop_back();
    std::size_t p = 0;
    while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    const std::string name = tag.substr(0, p);
    if (name.find('<') != std::string::npos) return "< inside a tag";
    // Attributes: name="value" pairs.
    while (p < tag.size()) {
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p >= tag.size()) break;
      const std::size_t eq = tag.find('=', p);
      if (eq == std::string::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"')
        return "unquoted attribute in <" + name + ">";
      const std::size_t close = tag.find('"', eq + 2);
      if (close == std::string::npos) return "unterminated attribute in <" + name + ">";
      p = close + 1;
    }
    if (!selfClosed && !(html && kVoid.count(name))) open.push_back(name);
  }
  return open.empty() ? std::string() : "<" + open.back() + "> never closed";
}

// True when the text shows a non-finite number anywhere.
inline bool showsNonFinite(const std::string& s) {
  for (const char* word : {"nan", "inf", "NaN", "Inf", "NAN", "INF"}) {
    for (std::size_t p = s.find(word); p != std::string::npos; p = s.find(word, p + 1)) {
      const bool before = p > 0 && std::isalpha(static_cast<unsigned char>(s[p - 1]));
      const bool after = p + 3 < s.size() && std::isalpha(static_cast<unsigned char>(s[p + 3]));
      if (!before && !after) return true;
    }
  }
  return false;
}

}  // namespace zv::report::test
