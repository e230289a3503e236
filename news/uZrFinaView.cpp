/*
 * Keeps fields and styles in two owning lists, in the order they were added; lookups by id or
 * title scan from the front. The pointers handed out are borrowed: they stay valid while the view
 * lives, even as the lists grow, since growth moves only the owning pointers.
 */
#include "news/uZrFinaView.h"

#include "platform/text/Text.h"

namespace news {

void TZrFinaView::AddField(std::unique_ptr<TZrFinaInfoField> AField) {
    if (AField)
        FFields.push_back(std::move(AField));
}

void TZrFinaView::AddStyle(std::unique_ptr<TZrFinaInfoStyle> AStyle) {
    if (AStyle)
        FStyles.push_back(std::move(AStyle));
}

PZrFinaInfoField TZrFinaView::Field(std::int32_t AIndex) const {
    // The signed index is checked before the cast, which would turn -1 into a huge position.
    return AIndex >= 0 && AIndex < FieldCount() ? FFields[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

PZrFinaInfoStyle TZrFinaView::Style(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < StyleCount() ? FStyles[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

PZrFinaInfoStyle TZrFinaView::GetStyleByFieldID(std::int32_t AFieldID) const {
    for (const auto& s : FStyles)
        if (s->FFieldID == AFieldID)
            return s.get();
    return nullptr;
}

PZrFinaInfoField TZrFinaView::FindFieldByDisplayName(std::string_view AText) const {
    for (const auto& f : FFields)
        if (platform::text::asciiEqualNoCase(f->FDisplayName, AText) || f->FDisplayName == AText)
            return f.get();
    return nullptr;
}

PZrFinaInfoField TZrFinaView::FindFieldByID(std::int32_t AID) const {
    for (const auto& f : FFields)
        if (f->FID == AID)
            return f.get();
    return nullptr;
}

}  // namespace news
