/*
 * Draws one quad over the object's rectangle with uvRect_ as its texture rectangle; setters call
 * MarkChanged only when the value differs from the stored one.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace engine {

void RawImage::SetTexture(const Texture* texture) {
  if (texture_ == texture) return;
  texture_ = texture;
  MarkChanged();
}

void RawImage::SetUvRect(const Rect& uv) {
  if (uvRect_ == uv) return;
  uvRect_ = uv;
  MarkChanged();
}

void RawImage::PopulateMesh(UIMesh& mesh, const Color& color) const {
  mesh.Clear();
  mesh.AddQuad(rectTransform().rect(), uvRect_, color);
}

}  // namespace engine
