#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hy {

class Text;

// About how wide a line of text is set, in canvas units: a little more than the game's font
// takes for capitals, so a line measured to fit does fit.
float ApproxTextWidth(const std::string& utf8, float fontSize);

// The top bar's owner chip sized to what it says: the logo, then the owner's name over the
// company's, or `placeholder` ("SET NAME") while the profile has neither. It starts `left`
// canvas units from its parent's left edge and may reach to `rightMargin` short of its right
// edge: a long name is set smaller, down to `minFontSize`, and then cut short to fit the room
// the screen shown leaves. Its right edge is held that far from the room's end at any screen, so
// it never runs under what stands beside it. Runs after the profile display wrote the names.
class OwnerChipFit : public Component {
 public:
  Ref<Text> owner, company, placeholder;
  float left = 0, rightMargin = 0;
  float textLeft = 74;  // the logo's share of the chip
  float padding = 14;   // after the longest line
  float height = 64;
  int ownerFontSize = 24, companyFontSize = 20, minFontSize = 14;

  void LateUpdate() override;
  // The chip's width for these lines within `room`, and the font sizes and texts that fit it.
  struct Fit {
    float width = 0;
    int ownerSize = 0, companySize = 0;
    std::string owner, company;
  };
  Fit Measure(const std::string& ownerText, const std::string& companyText, float room) const;
};

}  // namespace hy
