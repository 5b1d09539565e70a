/*
 * Passes each change of the text, its limit or its type through FilterInput in Apply, which stores
 * the result and notifies only if it differs from the current text.
 */
#include "platform/ui/input_field.h"

namespace hy {

void InputField::Apply(const std::string& text, bool notify) {
  std::string next = FilterInput(text, type_, limit_);
  if (next == text_) return;
  text_ = std::move(next);
  if (!notify) return;
  // Listeners get their own copy: one may set the text again while the others still read it.
  const std::string value = text_;
  onValueChanged.Invoke(value);
}

void InputField::SetText(const std::string& text) {
  Apply(text, true);
}
void InputField::SetTextWithoutNotify(const std::string& text) {
  Apply(text, false);
}

std::string InputField::displayText() const {
  if (type_ != ContentType::Password) return text_;
  size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte "é"
  // shows one star.
  for (char c : text_)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return std::string(characters, '*');
}

void InputField::SetCharacterLimit(int limit) {
  limit_ = limit > 0 ? limit : 0;
  // Passing `text_` itself works because Apply builds the filtered copy before it assigns.
  Apply(text_, true);
}

void InputField::SetContentType(ContentType type) {
  type_ = type;
  Apply(text_, true);
}

bool InputField::EndEdit() {
  if (!isActiveAndEnabled()) return false;
  const std::string value = text_;
  onEndEdit.Invoke(value);
  return true;
}

}  // namespace hy
