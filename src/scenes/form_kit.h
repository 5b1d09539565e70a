#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scenes/ui_kit.h"

namespace hy {

class Dropdown;
class Image;
class InputField;
class Slider;
class Texture;
class Toggle;

// Form widgets for the profile and settings screens; each object is named after the field it
// fills, so scripts and tests reach it by that name.
InputField* MakeInputField(Scene& scene, Transform& parent, const std::string& name,
                           const Place& place, int characterLimit = 0);
Toggle* MakeToggle(Scene& scene, Transform& parent, const std::string& name, const Place& place);
Dropdown* MakeDropdown(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                       std::vector<std::string> options);
Slider* MakeSlider(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                   float minValue, float maxValue, float value);
// Shrinks a button's caption, for rows of several short choices.
void SetCaptionSize(Button* button, int fontSize);
// A picture element showing `texture` (none: a plain rectangle of `color`).
Image* MakePicture(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                   std::shared_ptr<Texture> texture, Color color = Color::white());

}  // namespace hy
