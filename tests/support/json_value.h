// JSON read into values, so that tests compare what a report says rather
// than how it is spaced or in which order an object's members come.
//
//   const Json report = JsonOf(out);
//   EXPECT_EQ(report["inputs"], JsonOf(R"({"voltage": 10, "frequency": 1000})"));
//
// Numbers are doubles; an object's members are kept by name. A text that is
// not one well-formed JSON value fails the test that reads it.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keldrix::testing {

struct Json {
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json, std::less<>>;
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  bool Has(std::string_view key) const {
    const Object* object = std::get_if<Object>(&value);
    return object != nullptr && object->find(key) != object->end();
  }
  // The member `key`; null, and the test failed, when there is none.
  const Json& operator[](std::string_view key) const {
    static const Json kMissing;
    const Object* object = std::get_if<Object>(&value);
    if (object != nullptr) {
      if (const auto found = object->find(key); found != object->end()) return found->second;
    }
    ADD_FAILURE() << "no member \"" << key << "\" in " << Text();
    return kMissing;
  }
  const Array& items() const {
    static const Array kNone;
    const Array* array = std::get_if<Array>(&value);
    if (array == nullptr) ADD_FAILURE() << "not an array: " << Text();
    return array != nullptr ? *array : kNone;
  }
  const Object& members() const {
    static const Object kNone;
    const Object* object = std::get_if<Object>(&value);
    if (object == nullptr) ADD_FAILURE() << "not an object: " << Text();
    return object != nullptr ? *object : kNone;
  }
  double number() const {
    const double* number = std::get_if<double>(&value);
    if (number == nullptr) ADD_FAILURE() << "not a number: " << Text();
    return number != nullptr ? *number : 0;
  }

  bool operator==(const Json&) const = default;

  // Compact JSON again, members in name order, for failure messages.
  std::string Text() const {
    struct Writer {
      std::string operator()(std::nullptr_t) const { return "null"; }
      std::string operator()(bool b) const { return b ? "true" : "false"; }
      std::string operator()(double d) const {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, d).ptr);
      }
      std::string operator()(const std::string& s) const { return '"' + s + '"'; }
      std::string operator()(const Array& a) const {
        std::string text = "[";
        for (const Json& item : a) text += (text.size() > 1 ? ", " : "") + item.Text();
        return text + "]";
      }
      std::string operator()(const Object& o) const {
        std::string text = "{";
        for (const auto& [key, item] : o) {
          text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + item.Text();
        }
        return text + "}";
      }
    };
    return std::visit(Writer{}, value);
  }
};

inline void PrintTo(const Json& json, std::ostream* out) {
  *out << json.Text();
}

namespace json_reading {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Json> Document() {
    std::optional<Json> json = Value();
    Space();
    if (at_ != text_.size()) return std::nullopt;
    return json;
  }

 private:
  void Space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Take(char c) {
    Space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::optional<Json> Value() {
    Space();
    if (at_ >= text_.size()) return std::nullopt;
    const char c = text_[at_];
    if (c == '{') return Members();
    if (c == '[') return Items();
    if (c == '"') {
      std::optional<std::string> s = String();
      if (!s) return std::nullopt;
      return Json{std::move(*s)};
    }
    if (Word("null")) return Json{nullptr};
    if (Word("true")) return Json{true};
    if (Word("false")) return Json{false};
    if (c != '-' && (c < '0' || c > '9')) return std::nullopt;
    double number = 0;
    const auto [end, error] =
        std::from_chars(text_.data() + at_, text_.data() + text_.size(), number);
    if (error != std::errc() || end == text_.data() + at_) return std::nullopt;
    at_ = static_cast<std::size_t>(end - text_.data());
    return Json{number};
  }

  // A string's text; the escapes the reports write (\" \\ \/ \n \t \r \b
  // \f and \u for ASCII) are read, others refused.
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string s;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\') {
        if (at_ >= text_.size()) return std::nullopt;
        const char e = text_[at_++];
        const std::string_view plain = "\"\\/", named = "ntrbf", meant = "\n\t\r\b\f";
        if (plain.find(e) != std::string_view::npos) {
          c = e;
        } else if (named.find(e) != std::string_view::npos) {
          c = meant[named.find(e)];
        } else if (e == 'u' && at_ + 4 <= text_.size()) {
          unsigned code = 0;
          const auto [end, error] =
              std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
          if (error != std::errc() || end != text_.data() + at_ + 4 || code > 0x7F)
            return std::nullopt;
          at_ += 4;
          c = static_cast<char>(code);
        } else {
          return std::nullopt;
        }
      }
      s += c;
    }
    if (!Take('"')) return std::nullopt;
    return s;
  }

  std::optional<Json> Members() {
    Take('{');
    Json::Object object;
    if (Take('}')) return Json{std::move(object)};
    do {
      Space();
      std::optional<std::string> key = String();
      if (!key || !Take(':')) return std::nullopt;
      std::optional<Json> item = Value();
      if (!item || object.count(*key) > 0) return std::nullopt;  // a name given twice
      object.emplace(std::move(*key), std::move(*item));
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    return Json{std::move(object)};
  }

  std::optional<Json> Items() {
    Take('[');
    Json::Array array;
    if (Take(']')) return Json{std::move(array)};
    do {
      std::optional<Json> item = Value();
      if (!item) return std::nullopt;
      array.push_back(std::move(*item));
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return Json{std::move(array)};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace json_reading

// `text` as one JSON value, or nothing when it is not well formed.
inline std::optional<Json> ParseJson(std::string_view text) {
  return json_reading::Reader(text).Document();
}

// `text` as one JSON value; a malformed text fails the test and gives null.
inline Json JsonOf(std::string_view text) {
  std::optional<Json> json = ParseJson(text);
  if (!json) {
    ADD_FAILURE() << "not one JSON value:\n" << text;
    return Json{};
  }
  return *json;
}

}  // namespace keldrix::testing
