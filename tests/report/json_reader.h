// A small JSON reader and a checker for the part of JSON Schema the design
// record's schema uses (type, enum, required, properties,
// additionalProperties, items, minItems, maxItems, local $ref), for tests.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {

struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool b = false;
  double n = 0;
  std::string s;
  std::vector<Json> a;
  std::vector<std::pair<std::string, Json>> o;  // in order, keys unique

  const Json* find(const std::string& key) const {
    for (const auto& [k, v] : o)
      if (k == key) return &v;
    return nullptr;
  }
  const Json& operator[](const std::string& key) const {
    const Json* v = find(key);
    if (!v) throw std::runtime_error("no key " + key);
    return *v;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : t_(text) {}
  // The whole text as one value; throws on anything that is not JSON.
  Json parse() {
    Json v = value();
    blank();
    if (p_ != t_.size()) fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("JSON at " + std::to_string(p_) + ": " + why);
  }
  void blank() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t'))
      ++p_;
  }
  bool eat(char c) {
    blank();
    if (p_ < t_.size() && t_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!eat(c)) fail(std::string("expected ") + c);
  }
  bool word(const char* w) {
    const std::string s(w);
    if (t_.compare(p_, s.size(), s) != 0) return false;
    p_ += s.size();
    return true;
  }
  std::string string() {
    expect('"');
    std::string out;
    while (p_ < t_.size() && t_[p_] != '"') {
      const char c = t_[p_++];
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (p_ >= t_.size()) fail("cut escape");
      const char e = t_[p_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (p_ + 4 > t_.size()) fail("cut \\u");
          const unsigned long u = std::strtoul(t_.substr(p_, 4).c_str(), nullptr, 16);
          p_ += 4;
          if (u >= 0x80) fail("only ASCII \\u escapes expected");
          out += static_cast<char>(u);
          break;
        }
        default:
          fail("bad escape");
      }
    }
    if (p_ >= t_.size()) fail("unterminated string");
    ++p_;
    return out;
  }
  Json value() {
    blank();
    if (p_ >= t_.size()) fail("no value");
    Json v;
    const char c = t_[p_];
    if (c == '{') {
      ++p_;
      v.kind = Json::Object;
      if (eat('}')) return v;
      do {
        blank();
        std::string k = string();
        if (v.find(k)) fail("duplicate key " + k);
        expect(':');
        v.o.emplace_back(std::move(k), value());
      } while (eat(','));
      expect('}');
    } else if (c == '[') {
      ++p_;
      v.kind = Json::Array;
      if (eat(']')) return v;
      do v.a.push_back(value());
      while (eat(','));
      expect(']');
    } else if (c == '"') {
      v.kind = Json::String;
      v.s = string();
    } else if (word("true")) {
      v.kind = Json::Bool;
      v.b = true;
    } else if (word("false")) {
      v.kind = Json::Bool;
    } else if (word("null")) {
    } else {
      // JSON's number grammar: no leading '+', no bare '.', no nan/inf.
      const std::size_t start = p_;
      if (t_[p_] == '-') ++p_;
      if (p_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[p_]))) fail("bad value");
      while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.' ||
                                t_[p_] == 'e' || t_[p_] == 'E' || t_[p_] == '+' || t_[p_] == '-'))
        ++p_;
      const std::string num = t_.substr(start, p_ - start);
      char* end = nullptr;
      v.kind = Json::Number;
      v.n = std::strtod(num.c_str(), &end);
      if (*end != '\0') fail("bad number " + num);
    }
    return v;
  }
  const std::string& t_;
  std::size_t p_ = 0;
};

// The places where `v` breaks `schema` (empty: it follows it), each with its
// path in the value.
class SchemaCheck {
 public:
  explicit SchemaCheck(const Json& root) : root_(root) {}
  std::vector<std::string> check(const Json& v) {
    errors_.clear();
    walk(root_, v, "$");
    return errors_;
  }

 private:
  static bool isType(const Json& v, const std::string& t) {
    if (t == "null") return v.kind == Json::Null;
    if (t == "boolean") return v.kind == Json::Bool;
    if (t == "number") return v.kind == Json::Number;
    if (t == "integer")
      return v.kind == Json::Number && v.n == static_cast<double>(static_cast<long long>(v.n));
    if (t == "string") return v.kind == Json::String;
    if (t == "array") return v.kind == Json::Array;
    if (t == "object") return v.kind == Json::Object;
    return false;
  }
  static bool equal(const Json& x, const Json& y) {
    if (x.kind != y.kind) return false;
    if (x.kind == Json::String) return x.s == y.s;
    if (x.kind == Json::Number) return x.n == y.n;
    if (x.kind == Json::Bool) return x.b == y.b;
    return x.kind == Json::Null;
  }
  void walk(const Json& s, const Json& v, const std::string& path) {
    if (const Json* ref = s.find("$ref")) {
      const std::string prefix = "#/$defs/";
      if (ref->s.rfind(prefix, 0) != 0) {
        errors_.push_back(path + ": unsupported $ref " + ref->s);
        return;
      }
      walk(root_["$defs"][ref->s.substr(prefix.size())], v, path);
      return;
    }
    if (const Json* any = s.find("anyOf")) {
      // Follows the schema when it follows one of the alternatives.
      const std::vector<std::string> before = errors_;
      for (const Json& alt : any->a) {
        errors_.clear();
        walk(alt, v, path);
        if (errors_.empty()) {
          errors_ = before;
          return;
        }
      }
      errors_ = before;
      errors_.push_back(path + ": follows none of the alternatives");
      return;
    }
    if (const Json* t = s.find("type")) {
      bool ok = false;
      if (t->kind == Json::String) ok = isType(v, t->s);
      for (const Json& one : t->a) ok = ok || isType(v, one.s);
      if (!ok) {
        errors_.push_back(path + ": wrong type");
        return;
      }
    }
    if (const Json* e = s.find("enum")) {
      bool ok = false;
      for (const Json& one : e->a) ok = ok || equal(one, v);
      if (!ok) errors_.push_back(path + ": not one of the values allowed");
    }
    if (v.kind == Json::Object) {
      if (const Json* req = s.find("required"))
        for (const Json& k : req->a)
          if (!v.find(k.s)) errors_.push_back(path + ": no " + k.s);
      const Json* props = s.find("properties");
      const Json* extra = s.find("additionalProperties");
      for (const auto& [k, member] : v.o) {
        const Json* sub = props ? props->find(k) : nullptr;
        if (sub)
          walk(*sub, member, path + "." + k);
        else if (extra && extra->kind == Json::Bool && !extra->b)
          errors_.push_back(path + ": key not in the schema: " + k);
      }
    }
    if (v.kind == Json::Array) {
      if (const Json* m = s.find("minItems"))
        if (static_cast<double>(v.a.size()) < m->n) errors_.push_back(path + ": too few items");
      if (const Json* m = s.find("maxItems"))
        if (static_cast<double>(v.a.size()) > m->n) errors_.push_back(path + ": too many items");
      if (const Json* items = s.find("items"))
        for (std::size_t i = 0; i < v.a.size(); ++i)
          walk(*items, v.a[i], path + "[" + std::to_string(i) + "]");
    }
  }
  const Json& root_;
  std::vector<std::string> errors_;
};

}  // namespace zv::test
