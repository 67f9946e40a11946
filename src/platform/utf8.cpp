/*
 * Decodes one character in three stages: the lead byte gives the length and the first bits, each
 * continuation byte shifts in six more, and the finished code point is then checked against its
 * length. The last stage is needed because a lead byte such as E0 or F4 can begin both allowed and
 * forbidden characters. Encoding picks its length by the same limits that the check uses.
 */
#include "platform/utf8.h"

namespace keldrix {
namespace {

// The smallest code point each length may carry; shorter forms are
// over-long.
constexpr char32_t kSmallestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

Utf8Lead Utf8LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, static_cast<char32_t>(byte & 0x1F)};
  if (byte >= 0xE0 && byte <= 0xEF) return {3, static_cast<char32_t>(byte & 0x0F)};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, static_cast<char32_t>(byte & 0x07)};
  return {};
}

bool IsWellFormedUtf8(char32_t codePoint, int length) {
  // Comes before the table lookup, which has entries for lengths up to 4 only.
  if (length < 1 || length > 4) return false;
  // E0 80 80 passes the lead and continuation tests but gathers 0, below the 0x800 that three
  // bytes must reach.
  return codePoint >= kSmallestOfLength[length] && codePoint <= 0x10FFFF &&
         (codePoint < 0xD800 || codePoint > 0xDFFF);
}

std::optional<Utf8Character> DecodeUtf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const Utf8Lead lead = Utf8LeadOf(static_cast<unsigned char>(text[0]));
  // The size is checked here once, so the loop below can index text freely.
  if (lead.length == 0 || text.size() < static_cast<std::size_t>(lead.length)) {
    return std::nullopt;
  }
  // For E2 82 AC the lead leaves 0x2, the second byte makes it 0x82 and the third 0x20AC.
  char32_t codePoint = lead.bits;
  for (int k = 1; k < lead.length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if (!IsUtf8Continuation(next)) return std::nullopt;
    codePoint = AddUtf8Continuation(codePoint, next);
  }
  if (!IsWellFormedUtf8(codePoint, lead.length)) return std::nullopt;
  return Utf8Character{codePoint, static_cast<std::size_t>(lead.length)};
}

// The lead byte takes the bits above the continuation bytes' six each: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace keldrix
