#pragma once

#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace hy {

class Component;
class Texture;

// Fetches a device file through the "file://" loader and decodes it. On any failure `out`
// stays as it was and the owner logs one line naming the file and the reason. The owner and
// `out` must outlive the routine; a routine dies with the component that started it.
Routine FetchPicture(const Component* owner, std::string devicePath, std::shared_ptr<Texture>* out);

}  // namespace hy
