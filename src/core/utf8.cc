// UTF-8 validation and lossy decoding. Invalid input is decoded the way
// Unicode recommends ("substitution of maximal subparts"): each maximal
// prefix of a well-formed sequence that cannot be completed, and each byte
// that cannot start one, becomes one U+FFFD.
#include "utf8.h"

#include <cstddef>
#include <cstdint>

namespace velmora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code_point;  // kReplacement for an invalid subpart
  bool valid;
  std::size_t length;  // bytes consumed, at least one
};

// The bounds of the second byte depend on the first, which is what rules out
// overlong forms, encoded surrogates (unless kept) and values above U+10FFFF.
struct LeadRule {
  std::size_t length;
  std::uint8_t second_min;
  std::uint8_t second_max;
};

// Whether ED A0..BF, the forms of U+D800..U+DFFF, decode to surrogates.
enum class Surrogates : bool { Invalid, Kept };

LeadRule lead_rule(std::uint8_t lead, Surrogates surrogates) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead < 0xC2) return {0, 0, 0};
  if (lead < 0xE0) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED && surrogates == Surrogates::Kept) return {3, 0x80, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead < 0xF0) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead < 0xF4) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

Decoded decode_at(std::string_view bytes, std::size_t at,
                  Surrogates surrogates = Surrogates::Invalid) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::uint8_t lead = byte(at);
  LeadRule rule = lead_rule(lead, surrogates);
  if (rule.length == 1) return {lead, true, 1};
  if (rule.length == 0) return {kReplacement, false, 1};

  char32_t code_point = lead & (0x7F >> rule.length);
  for (std::size_t i = 1; i < rule.length; ++i) {
    std::uint8_t min = i == 1 ? rule.second_min : 0x80;
    std::uint8_t max = i == 1 ? rule.second_max : 0xBF;
    if (at + i >= bytes.size() || byte(at + i) < min || byte(at + i) > max) {
      // The bytes so far are the maximal subpart; the offending byte starts
      // the next character.
      return {kReplacement, false, i};
    }
    code_point = (code_point << 6) | (byte(at + i) & 0x3F);
  }
  return {code_point, true, rule.length};
}

std::u32string decode_all(std::string_view bytes, Surrogates surrogates) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    Decoded d = decode_at(bytes, at, surrogates);
    out.push_back(d.code_point);
    at += d.length;
  }
  return out;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    Decoded d = decode_at(bytes, at);
    if (!d.valid) return false;
    at += d.length;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    Decoded d = decode_at(bytes, at);
    if (d.valid) {
      out.append(bytes.substr(at, d.length));
    } else {
      append_utf8(out, kReplacement);
    }
    at += d.length;
  }
  return out;
}

std::u32string decode_utf8(std::string_view bytes) {
  return decode_all(bytes, Surrogates::Invalid);
}

std::u32string decode_utf8_with_surrogates(std::string_view bytes) {
  return decode_all(bytes, Surrogates::Kept);
}

void append_utf8(std::string& out, char32_t code_point) {
  // Surrogates get their three-byte form: the Windows command line needs it
  // for unpaired surrogates. Nothing exists above U+10FFFF.
  if (code_point > 0x10FFFF) code_point = kReplacement;
  auto put = [&](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

}  // namespace velmora
