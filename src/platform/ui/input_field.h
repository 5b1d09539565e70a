#pragma once

#include <string>

#include "platform/ui/input_filter.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hy {

// A one-line text entry, such as the player's name or a licence plate.
class InputField : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Keeps what the content type and the limit allow; notifies only when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // What the front end shows: the text, or one mark per character for a password.
  std::string displayText() const;

  int characterLimit() const { return limit_; }
  ContentType contentType() const { return type_; }
  // Both re-apply themselves to the current text (a notification if that cuts it).
  void SetCharacterLimit(int limit);  // 0 or less: no limit
  void SetContentType(ContentType type);

  // The player is done typing (Return, or the focus moved). Only a live field reports it.
  bool EndEdit();

 private:
  void Apply(const std::string& text, bool notify);

  std::string text_;
  int limit_ = 0;
  ContentType type_ = ContentType::Standard;
};

}  // namespace hy
