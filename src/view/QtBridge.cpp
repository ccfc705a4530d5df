/*
 * Converts between model values and Qt ones. It reads published properties through the type info,
 * unpacks colours and bitmap pixels from the model's byte order (red in the low byte), and builds
 * Qt fonts with a CJK fallback family. It also strips accelerator marks from captions and turns Qt
 * key and modifier events into the model's key codes and shift state. The functions stand alone
 * and share no state.
 */
#include "view/QtBridge.h"

#include <QFontDatabase>
#include <QKeyEvent>

#include "platform/core/TypInfo.h"
#include "platform/ui/Graphics.h"

namespace zb::view {

std::int64_t OrdProp(const TObject& object, std::string_view name, std::int64_t fallback) {
    const PropInfo* prop = GetPropInfo(&object, name);
    // The fallback is returned both when no property of that name is published and when the
    // property has no ordinal getter.
    return prop && prop->GetOrd ? GetOrdProp(object, *prop) : fallback;
}

TObject* ObjectProp(const TObject& object, std::string_view name) {
    const PropInfo* prop = GetPropInfo(&object, name);
    // Only class-kind properties are read; any other kind gives null.
    return prop && prop->Kind == TypeKind::Class ? GetObjectProp(object, *prop) : nullptr;
}

QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // ColorToRGB gives a plain RGB value whose low byte is red, then green, then blue, so 0x0000FF
    // becomes pure red.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {

// The first installed family of those that show the character set's texts.
QString CjkFamily(int charset) {
    static const char* const traditional[] = {"Noto Sans CJK TC", "Noto Sans CJK HK", "AR PL UMing TW",
                                              "Noto Sans CJK SC"};
    static const char* const simplified[] = {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "AR PL UMing CN",
                                             "Noto Sans CJK TC"};
    const QStringList installed = QFontDatabase::families();
    // The Big5 charset picks the traditional list and every other charset the simplified one. Each
    // list ends with a family of the other script as a last resort.
    const auto& wanted = charset == CHINESEBIG5_CHARSET ? traditional : simplified;
    for (const char* family : wanted)
        if (installed.contains(QString::fromLatin1(family))) return QString::fromLatin1(family);
    // Empty when none of the families is installed; ToQFont then leaves the family unset.
    return {};
}

}  // namespace

QFont ToQFont(const TFont& font) {
    QFont q;
    const QString family = Q(font.Name());
    // The model's family is used only when a family of exactly that name is installed.
    if (QFontDatabase::families().contains(family)) {
        q.setFamily(family);
    } else if (QString cjk = CjkFamily(font.Charset()); !cjk.isEmpty()) {
        q.setFamilies({cjk});
    }
    const int height = font.Height();
    // A negative height is used as the pixel size as it is. A positive height is scaled by 3/4, so
    // 16 gives 12, while 1 scales to 0 and stays 1. A zero height leaves the size unset.
    if (height < 0)
        q.setPixelSize(-height);
    else if (height > 0)
        q.setPixelSize(height * 3 / 4 > 0 ? height * 3 / 4 : height);
    q.setBold(font.Style() & fsBold);
    q.setItalic(font.Style() & fsItalic);
    q.setUnderline(font.Style() & fsUnderline);
    q.setStrikeOut(font.Style() & fsStrikeOut);
    return q;
}

std::string ShownCaption(std::string_view caption) {
    std::string shown;
    shown.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        // An "&" with a character after it is dropped and that character is kept, so "&&" gives
        // "&" and "&File" gives "File". A trailing "&" stays.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

QImage ToQImage(const TBitmap& bitmap, int index, int count, bool transparent) {
    // A count below 1 counts as 1. A 48-pixel-wide strip with a count of 3 gives 16-pixel images,
    // and index 2 starts at x 32. An index at or past the count takes image 0.
    count = count < 1 ? 1 : count;
    const int width = bitmap.Width() / count;
    if (width <= 0 || bitmap.Height() <= 0) return {};
    const int left = (index < count ? index : 0) * width;
    const TColor see = transparent ? bitmap.TransparentColor() : clNone;
    QImage image(width, bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const TColor c = bitmap.Pixel(left + x, y);
            // Pixels equal to `see` become fully transparent; the others are unpacked as in
            // ToQColor and made opaque.
            line[x] = c == see ? qRgba(0, 0, 0, 0) : qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    return image;
}

QPixmap ToQPixmap(const TBitmap& bitmap, int index, int count, bool transparent) {
    return QPixmap::fromImage(ToQImage(bitmap, index, count, transparent));
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    // Mouse buttons go into the same shift state as the modifier keys.
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TKeyStroke ToKeyStroke(const QKeyEvent& event) {
    TKeyStroke k;
    k.Shift = ToShiftState(event.modifiers());
    const int key = event.key();
    // Letters map to their uppercase ASCII codes and digits to their digit codes, whatever the
    // shift state. F1 to F12 follow on from VK_F1.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        k.Key = static_cast<Word>('A' + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        k.Key = static_cast<Word>('0' + (key - Qt::Key_0));
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        k.Key = static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    } else {
        switch (key) {
        case Qt::Key_Tab: k.Key = VK_TAB; break;
        // Qt reports Shift+Tab as Backtab; it becomes Tab with Shift added.
        case Qt::Key_Backtab:
            k.Key = VK_TAB;
            k.Shift |= ssShift;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: k.Key = VK_RETURN; break;
        case Qt::Key_Escape: k.Key = VK_ESCAPE; break;
        case Qt::Key_Backspace: k.Key = VK_BACK; break;
        case Qt::Key_Delete: k.Key = VK_DELETE; break;
        case Qt::Key_Insert: k.Key = VK_INSERT; break;
        case Qt::Key_Space: k.Key = VK_SPACE; break;
        case Qt::Key_Left: k.Key = VK_LEFT; break;
        case Qt::Key_Right: k.Key = VK_RIGHT; break;
        case Qt::Key_Up: k.Key = VK_UP; break;
        case Qt::Key_Down: k.Key = VK_DOWN; break;
        case Qt::Key_Home: k.Key = VK_HOME; break;
        case Qt::Key_End: k.Key = VK_END; break;
        case Qt::Key_PageUp: k.Key = VK_PRIOR; break;
        case Qt::Key_PageDown: k.Key = VK_NEXT; break;
        case Qt::Key_Shift: k.Key = VK_SHIFT; break;
        case Qt::Key_Control: k.Key = VK_CONTROL; break;
        case Qt::Key_Alt: k.Key = VK_MENU; break;
        // Any other key leaves Key at 0.
        default: break;
        }
    }
    return k;
}

}  // namespace zb::view
