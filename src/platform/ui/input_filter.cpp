/*
 * Reduces typed or pasted text to what a field's content type allows. FilterInput decodes the
 * UTF-8 into code points, offers them one by one to Accept along with those kept so far, and
 * encodes the survivors again. Accept judges by what was kept, not by what was typed, so a refused
 * character has no effect on the ones after it.
 */
#include "platform/ui/input_filter.h"

#include <vector>

namespace hy {

namespace {

// Splits UTF-8 into code points. Malformed bytes are dropped: they may come from a paste.
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
    // continuation byte or an impossible lead.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    // This also drops a sequence cut short by the end of the text.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For C3 A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9, "é".
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 would decode to 0, but a two-byte form must reach 0x80, so it is refused.
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
    if (!ok) {
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // found.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

void Encode(char32_t cp, std::string& out) {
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

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsControl(char32_t c) {
  return c < 0x20 || c == 0x7F;
}
// Beyond ASCII every printable character counts as a letter, so names in any script pass.
bool IsNameLetter(char32_t c) {
  return IsAsciiLetter(c) || c >= 0xA0;
}
char32_t Upper(char32_t c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}
char32_t Lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// Whether `c` may follow `kept` in a field of `type`, and in what case.
bool Accept(ContentType type, const std::vector<char32_t>& kept, char32_t& c) {
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && kept.empty());
    case ContentType::DecimalNumber: {
      if (IsDigit(c)) return true;
      if (c == '-') return kept.empty();
      if (c != '.') return false;
      // A second point is refused but the digits after it stay: "1.2.3" becomes "1.23".
      for (char32_t k : kept)
        if (k == '.') return false;
      return true;
    }
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name: {
      // Treating the start as if it followed a space refuses a leading space or apostrophe and
      // capitalises the first letter: "o'NEIL  smith" becomes "O'neil Smith".
      char32_t prev = kept.empty() ? U' ' : kept.back();
      if (c == ' ' || c == '\'') return prev != ' ' && prev != '\'';
      if (!IsNameLetter(c)) return false;
      // `c` is a reference, so the caller stores the changed case. Letters beyond ASCII keep
      // theirs.
      c = prev == ' ' ? Upper(c) : Lower(c);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FilterInput(std::string_view text, ContentType type, int characterLimit) {
  std::vector<char32_t> kept;
  for (char32_t c : Decode(text)) {
    // The limit counts kept characters only: a Pin field limited to 4 turns "12-345" into "1234".
    if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
    if (IsControl(c) || !Accept(type, kept, c)) continue;
    kept.push_back(c);
  }
  std::string out;
  for (char32_t c : kept)
    Encode(c, out);
  return out;
}

}  // namespace hy
