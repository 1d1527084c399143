/*
 * SetText stores the string, and Layout matches characters to child slots by index, swapping
 * meshes instead of creating objects.
 */
#include "run/MeshLabel.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

void MeshLabel::SetText(std::string_view text) {
    // Empty text is always laid out, so clearing a label that never had text still hides its
    // slots.
    if (text == text_ && !text_.empty()) return;
    text_.assign(text);
    Layout();
}

void MeshLabel::Layout() {
    const auto& slots = transform()->children();
    const int shown = static_cast<int>(std::min(text_.size(), slots.size()));
    const float advance = font ? font->advance : 1.f;
    // Three characters with an advance of 1 land on -1, 0 and 1. Characters beyond the last slot
    // are left out of the centring.
    const float first = -0.5f * advance * static_cast<float>(shown - 1);
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        eng::SceneObject* slot = slots[static_cast<std::size_t>(i)]->object();
        const eng::Mesh* glyph = (i < shown && font) ? font->Find(text_[static_cast<std::size_t>(i)]) : nullptr;
        if (auto* r = slot->GetComponent<eng::MeshRenderer>()) r->mesh = glyph;
        if (glyph) slot->transform()->localPosition.x = first + advance * static_cast<float>(i);
        slot->SetActive(glyph != nullptr);
    }
}

void MeshLabel::Inspect(eng::Inspector& out) const { out.Field("text", std::string_view(text_)); }
