// The tests' JSON reader: equal values whatever the spacing and member
// order, unequal when a value differs, and malformed texts refused.
#include "support/json_value.h"

#include <gtest/gtest.h>

namespace keldrix::testing {
namespace {

TEST(JsonValue, ComparesValuesNotSpelling) {
  EXPECT_EQ(JsonOf(R"({"a": 1e-06, "b": [true, null, "x\"y"]})"),
            JsonOf("{ \"b\" : [ true,null , \"x\\\"y\" ],\n  \"a\":0.000001 }"));
  const char* differing[][2] = {
      {R"({"a": 1})", R"({"a": 1.5})"}, {R"({"a": 1})", R"({"a": 1, "b": 2})"},
      {R"([1, 2])", R"([2, 1])"},       {R"({"a": null})", R"({"a": 0})"},
      {R"({"a": "1"})", R"({"a": 1})"}, {R"({"a": {"b": false}})", R"({"a": {"b": true}})"},
  };
  for (const auto& [one, other] : differing) EXPECT_NE(JsonOf(one), JsonOf(other)) << one;
}

TEST(JsonValue, RefusesWhatIsNotOneValue) {
  for (const char* text : {"", "{", R"({"a": 1,})", R"({"a" 1})", "[1 2]", "nan", "1 2",
                           R"({"a": 1, "a": 2})", R"("open)", "tru", R"("\q")"}) {
    EXPECT_FALSE(ParseJson(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace keldrix::testing
