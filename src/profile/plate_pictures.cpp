/*
 * Each loader starts a coroutine that lists a device folder, picks one file and waits while
 * FetchPicture decodes it into fetched_. One loader picks by index and textures two objects, the
 * other takes the first file for an interface image. Without a file or a decoded picture, the
 * targets keep what they show.
 */
#include "profile/plate_pictures.h"

#include "platform/core/game.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/device_storage.h"
#include "platform/ui/image.h"
#include "profile/picture_fetch.h"

namespace hy {

namespace {
void PutOn(const Ref<GameObject>& target, const std::shared_ptr<Texture>& texture) {
  if (GameObject* o = target.get())
    if (auto* r = o->GetComponent<MeshRenderer>()) r->material().mainTexture = texture;
}
}  // namespace

void PlateLoader::Start() {
  StartCoroutine(Load());
}

Routine PlateLoader::Load() {
  DeviceStorage storage(game().options().dataDir);
  // This folder is read as it is: the plate loader never creates it.
  std::vector<std::string> files = storage.GetFiles(path);
  // The negative test comes before the cast, which would wrap. With three files, 0 to 2 pass and 3
  // ends here.
  if (FileIndex < 0 || static_cast<size_t>(FileIndex) >= files.size()) co_return;
  co_await FetchPicture(this, files[static_cast<size_t>(FileIndex)], &fetched_);
  if (!fetched_) co_return;
  PutOn(target1, fetched_);
  PutOn(target2, fetched_);
}

void ImageLoader::Start() {
  StartCoroutine(Load());
}

Routine ImageLoader::Load() {
  DeviceStorage storage(game().options().dataDir);
  if (!storage.DirectoryExists(path)) storage.CreateDirectory(path);
  std::vector<std::string> files = storage.GetFiles(path);
  if (files.empty()) co_return;
  co_await FetchPicture(this, files.front(), &fetched_);
  if (Image* img = Plate.get(); img && fetched_) img->texture = fetched_;
}

}  // namespace hy
