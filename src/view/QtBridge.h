// What the view translates between the UI model and Qt: texts, colours,
// fonts, pictures, keys, and the class tests that go by class name.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>
#include <string_view>

#include "platform/ui/Controls.h"

class QKeyEvent;

namespace zb::view {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
inline std::string U(const QString& text) { return text.toStdString(); }

// The suite's own controls live inside each plug-in, so the view knows
// them by the names in their class chain, the way language files and plans
// do, never by their C++ types.
inline bool ClassIs(const TObject* object, std::string_view className) {
    return object && object->ClassType().InheritsFrom(className);
}

// A published ordinal (Boolean, enumeration, integer) or object property
// read by name; `fallback` (null) when the class publishes none of that name.
std::int64_t OrdProp(const TObject& object, std::string_view name, std::int64_t fallback = 0);
TObject* ObjectProp(const TObject& object, std::string_view name);

QColor ToQColor(TColor color);
// The model's font: its height in pixels, style and colour; a family the
// machine lacks becomes a CJK family of the font's character set, so that
// Chinese texts show in a Chinese font.
QFont ToQFont(const TFont& font);
// A caption as a label shows it: "&&" is "&", a single "&" marks the
// accelerator and is not shown.
std::string ShownCaption(std::string_view caption);

// Image `index` of a strip of `count` side-by-side images; with
// `transparent`, the picture's transparent colour (its bottom-left pixel)
// becomes see-through.
QImage ToQImage(const TBitmap& bitmap, int index = 0, int count = 1, bool transparent = true);
QPixmap ToQPixmap(const TBitmap& bitmap, int index = 0, int count = 1, bool transparent = true);

// The model's key for a key event: a virtual key code (0 for a key the model
// has no code for) and the shift state.
struct TKeyStroke {
    Word Key = 0;
    TShiftState Shift = 0;
};
TKeyStroke ToKeyStroke(const QKeyEvent& event);
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace zb::view
