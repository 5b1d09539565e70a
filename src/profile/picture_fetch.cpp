#include "profile/picture_fetch.h"

#include "platform/core/component.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/storage/device_storage.h"
#include "platform/storage/picture_file.h"

namespace hy {

Routine FetchPicture(const Component* owner, std::string devicePath,
                     std::shared_ptr<Texture>* out) {
  DeviceStorage storage(owner->game().options().dataDir);
  // One byte over the limit, so a file just too large is read far enough to be refused.
  LoadRequest request = RequestFileUrl(owner->scene().routines(), storage, kFileScheme + devicePath,
                                       kMaxPictureBytes + 1);
  co_await WaitForLoad(request);
  if (!request.state->error.empty()) {
    owner->Log("picture " + devicePath + " not used: cannot be read or is larger than 8 MiB");
    co_return;
  }
  PictureResult picture = DecodePicture(request.state->bytes, devicePath);
  request.state->bytes = {};  // the request is released: its bytes are not kept
  if (!picture.texture) {
    owner->Log("picture " + devicePath + " not used: " + picture.error);
    co_return;
  }
  *out = std::move(picture.texture);
}

}  // namespace hy
