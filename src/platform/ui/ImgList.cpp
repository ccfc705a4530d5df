/*
 * Keeps a list of equal-sized bitmaps, each paired with a mask colour, and raises OnChange after
 * changes to the list. Added images are cut left to right into pieces of the current size. A
 * change of Width or Height empties the list first, so every stored image matches the current
 * size. GetBitmap copies into the caller's bitmap, MaskColor reads the paired colour, and removal
 * frees the stored bitmap.
 */
#include "platform/ui/ImgList.h"

#include <algorithm>

#include "platform/core/Published.h"

namespace zb {

// Registers the list's properties with the publishing tables; BkColor is published as an integer
// tagged TColor.
ZB_PUBLISHED(TCustomImageList){
    prop::Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth),
    prop::Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight),
    prop::Bool("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked),
    prop::Integer("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, "TColor"),
    prop::Event("OnChange", &TCustomImageList::OnChange),
};
ZB_PUBLISHED(TImageList){};

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}
TCustomImageList::~TCustomImageList() {
    // No change notification from a list that is going away.
    for (Entry& e : images_) e.image->Free();
}

// A width below 1 becomes 1. Only a real change clears the list, because the stored pieces were
// cut at the old size.
void TCustomImageList::SetWidth(int w) {
    w = std::max(w, 1);
    if (w == width_) return;
    Clear();
    width_ = w;
}

void TCustomImageList::SetHeight(int h) {
    h = std::max(h, 1);
    if (h == height_) return;
    Clear();
    height_ = h;
}

void TCustomImageList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EComponentError("Image index out of range (" + std::to_string(index) + ")");
}

// Cuts image into Width()/width_ pieces, at least one, each width_ by height_. It appends them all
// with the same mask colour and returns the index of the first. A null or empty image adds
// nothing, fires no OnChange and returns -1. Example: with width_ 16, a 50-pixel strip yields 3
// pieces from columns 0-15, 16-31 and 32-47, and the last 2 columns are dropped.
int TCustomImageList::Slice(const TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) return -1;
    int first = Count();
    int pieces = std::max(1, image->Width() / width_);
    for (int p = 0; p < pieces; ++p) {
        auto* piece = new TBitmap(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                TColor c = image->Pixel(p * width_ + x, y);
                // clNone pixels become the background colour, or white when the background is also
                // clNone.
                piece->SetPixel(x, y, c == clNone ? (bkColor_ == clNone ? clWhite : bkColor_) : c);
            }
        images_.push_back({piece, maskColor});
    }
    OnChange(this);
    return first;
}

int TCustomImageList::Add(const TBitmap* image, const TBitmap* mask) {
    // Only the mask's transparent colour is kept; a null or empty mask gives clNone.
    return Slice(image, mask && !mask->Empty() ? mask->TransparentColor() : clNone);
}

int TCustomImageList::AddMasked(const TBitmap* image, TColor maskColor) { return Slice(image, maskColor); }

// Returns false on a bad index or null target instead of throwing, unlike MaskColor.
bool TCustomImageList::GetBitmap(int index, TBitmap* target) const {
    if (index < 0 || index >= Count() || !target) return false;
    target->Assign(images_[static_cast<size_t>(index)].image);
    return true;
}

TColor TCustomImageList::MaskColor(int index) const {
    CheckIndex(index);
    return images_[static_cast<size_t>(index)].maskColor;
}

// Overwrites the stored bitmap in place, so the entry keeps its index and its bitmap object. A bad
// index still throws, but a null image changes nothing and fires no OnChange.
void TCustomImageList::Replace(int index, const TBitmap* image, const TBitmap* mask) {
    CheckIndex(index);
    if (!image) return;
    Entry& e = images_[static_cast<size_t>(index)];
    TBitmap fitted(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            TColor c = image->Pixel(x, y);
            fitted.SetPixel(x, y, c == clNone ? clWhite : c);
        }
    e.image->Assign(&fitted);
    e.maskColor = mask && !mask->Empty() ? mask->TransparentColor() : clNone;
    OnChange(this);
}

void TCustomImageList::Delete(int index) {
    CheckIndex(index);
    images_[static_cast<size_t>(index)].image->Free();
    images_.erase(images_.begin() + index);
    OnChange(this);
}

// Frees every bitmap. OnChange fires only when something was removed, so clearing an already empty
// list, as SetWidth may, stays silent.
void TCustomImageList::Clear() {
    for (Entry& e : images_) e.image->Free();
    bool had = !images_.empty();
    images_.clear();
    if (had) OnChange(this);
}

}  // namespace zb
