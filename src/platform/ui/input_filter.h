#pragma once

#include <string>
#include <string_view>

namespace hy {

// What a text field accepts.
enum class ContentType {
  Standard,       // any text on one line
  IntegerNumber,  // digits, with a leading minus
  DecimalNumber,  // digits, one point, a leading minus
  Alphanumeric,   // ASCII letters and digits
  Name,           // letters, single spaces and apostrophes; each word starts upper case
  Pin,            // digits only
  Password,       // any text on one line, shown masked
};

// The part of `text` (UTF-8) a field of this type keeps, cut to `characterLimit` characters
// (code points; 0 means no limit). Control characters never pass: fields are one line.
std::string FilterInput(std::string_view text, ContentType type, int characterLimit);

}  // namespace hy
