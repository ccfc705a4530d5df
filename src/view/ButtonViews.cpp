// Buttons and boxes: push and bitmap buttons, speed and tool buttons with
// their glyphs, check boxes, the bitmap check box with its three pictures,
// and radio buttons. Qt never changes their state itself: a click is the
// model's Click, and the state shown is the model's.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"
#include "view/Desktop.h"
#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

// The person's click on a control that can hold the focus: the focus goes
// there first (its exit checks run), and the click happens only when it
// arrived, as a click on a window does.
void FocusThenClick(TControl& control) {
    auto* windowed = dyn_cast<TWinControl>(&control);
    TCustomForm* form = control.ParentForm();
    // A control that is not windowed, has no form, or cannot take the focus is clicked directly.
    if (!windowed || !form || !windowed->CanFocus()) return control.Click();
    // SetFocus can be refused, for example when the previous control's exit checks keep the focus.
    // So the second test, not the call, decides whether the click happens.
    if (form->ActiveControl() != windowed) windowed->SetFocus();
    if (form->ActiveControl() == windowed) control.Click();
}

// A click of the button's widget is the person's click on the control.
void ClickThrough(TControlView& view, QAbstractButton* button) {
    QObject::connect(button, &QAbstractButton::clicked, [&view] {
        TControl& c = view.Control();
        // The click is handed to the desktop's Act rather than run inside the Qt signal. The view
        // is captured by reference, so it must outlive its widget's connection.
        view.Desktop().Act([&c] { FocusThenClick(c); });
    });
}

// The glyph a button shows: the first image, the second while disabled when
// the strip holds one.
QIcon GlyphIcon(const TBitmap& glyph, int count, bool enabled) {
    if (glyph.Empty()) return {};
    // Worked example: a strip of 2 disabled shows image 1, while a strip of 1 shows image 0
    // whether enabled or not.
    const int index = !enabled && count > 1 ? 1 : 0;
    return QIcon(ToQPixmap(glyph, index, count));
}

// Serves any control. The Default flag is read only from a TButton and the glyph only from a
// TBitBtn, so other controls just show their caption.
class TPushButtonView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        // A caption change returns before the base Changed runs, so the base never sees "Text".
        if (property == "Text") return Button()->setText(Q(Control().Caption()));
        if (property == "Glyph" || property == "Enabled") ShowGlyph();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Button()->setText(Q(Control().Caption()));
        if (auto* b = dyn_cast<TButton>(&Control())) Button()->setDefault(b->Default());
        ShowGlyph();
    }
    std::optional<std::string> ShownText() const override { return U(Button()->text()); }
    std::optional<std::string> ModelText() const override { return Control().Caption(); }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* button = new QPushButton(parent);
        // With autoDefault off, a focused push button does not make itself the dialog's default.
        // Only the model's Default, applied in Refresh, does.
        button->setAutoDefault(false);
        ClickThrough(*this, button);
        return button;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Button; }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(Widget()); }
    void ShowGlyph() {
        auto* bit = dyn_cast<TBitBtn>(&Control());
        if (!bit) return;
        const QIcon icon = GlyphIcon(*bit->Glyph(), bit->NumGlyphs(), bit->Enabled());
        Button()->setIcon(icon);
        // The icon size is one cell of the strip. For example, a 32-pixel-wide glyph with 2 images
        // shows 16 pixels wide at the glyph's full height.
        if (!icon.isNull())
            Button()->setIconSize(QSize(bit->Glyph()->Width() / bit->NumGlyphs(), bit->Glyph()->Height()));
    }
};

// A speed button (glyph buttons of the suite among them): no focus, latched
// down in a group.
class TSpeedButtonView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text" || property == "Glyph" || property == "GlyphIndex" || property == "Enabled" ||
            property == "Down")
            ShowFace();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        ShowFace();
    }
    std::optional<std::string> ShownText() const override {
        // While an icon is shown the button is icon-only, so its caption is not on screen. Both
        // texts are then nullopt and are not compared.
        return Button()->icon().isNull() ? std::optional(U(Button()->text())) : std::nullopt;
    }
    std::optional<std::string> ModelText() const override {
        return Button()->icon().isNull() ? std::optional(Control().Caption()) : std::nullopt;
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* button = new QToolButton(parent);
        // The button never takes the focus, so its click goes straight to the model's Click
        // without FocusThenClick.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        QObject::connect(button, &QToolButton::clicked, [this] {
            TControl& c = Control();
            Act([&c] { c.Click(); });
        });
        return button;
    }
    bool FillsBackground() const override { return false; }

private:
    QToolButton* Button() const { return static_cast<QToolButton*>(Widget()); }
    void ShowFace() {
        auto* b = dyn_cast<TSpeedButton>(&Control());
        if (!b) return;
        syncing_ = true;
        const QIcon icon = GlyphIcon(*b->Glyph(), b->NumGlyphs(), b->Enabled());
        Button()->setIcon(icon);
        Button()->setText(Q(b->Caption()));
        Button()->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        if (!icon.isNull()) Button()->setIconSize(QSize(b->Glyph()->Width() / b->NumGlyphs(), b->Glyph()->Height()));
        Button()->setAutoRaise(b->Flat());
        // Only a button in a group, with a nonzero GroupIndex, can stay latched. Down decides
        // whether it is shown pressed.
        Button()->setCheckable(b->GroupIndex() != 0);
        Button()->setChecked(b->Down());
        syncing_ = false;
    }
};

class TToolButtonView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text" || property == "Down" || property == "Enabled") ShowFace();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        ShowFace();
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* button = new QToolButton(parent);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        QObject::connect(button, &QToolButton::clicked, [this] {
            TControl& c = Control();
            Act([&c] { c.Click(); });
        });
        return button;
    }
    bool FillsBackground() const override { return false; }

private:
    QToolButton* Button() const { return static_cast<QToolButton*>(Widget()); }
    void ShowFace() {
        auto* b = dyn_cast<TToolButton>(&Control());
        if (!b) return;
        // Separators and dividers are drawn as disabled, captionless buttons, whatever the model's
        // Enabled says.
        const bool separator =
            b->Style() == TToolButtonStyle::tbsSeparator || b->Style() == TToolButtonStyle::tbsDivider;
        Button()->setEnabled(!separator && b->Enabled());
        Button()->setText(separator ? QString() : Q(b->Caption()));
        Button()->setCheckable(b->Style() == TToolButtonStyle::tbsCheck);
        Button()->setChecked(b->Down());
        auto* bar = dyn_cast<TToolBar>(b->Parent());
        auto* images = bar ? dyn_cast<TCustomImageList>(bar->Images()) : nullptr;
        TBitmap picture;
        // The picture comes from the parent toolbar's image list at the button's ImageIndex.
        // Without a toolbar or image list, no icon is set here.
        if (images && images->GetBitmap(b->ImageIndex(), &picture)) Button()->setIcon(QIcon(ToQPixmap(picture)));
        const bool captions = bar && bar->ShowCaptions();
        // No icon gives text only. An icon on a bar that shows captions puts the text under the
        // icon; otherwise only the icon shows.
        Button()->setToolButtonStyle(Button()->icon().isNull() ? Qt::ToolButtonTextOnly
                                     : captions                ? Qt::ToolButtonTextUnderIcon
                                                               : Qt::ToolButtonIconOnly);
    }
};

// Qt's boxes would toggle themselves; here only the model changes them. The
// whole control answers a click, as the control's window does.
template <class Button>
class TModelBox : public Button {
public:
    using Button::Button;

protected:
    // An empty nextCheckState keeps Qt from toggling the box on click, so only ShowState changes
    // what is shown.
    void nextCheckState() override {}
    // The whole widget rectangle counts as the button, so a click on the caption also reaches
    // ClickThrough.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

Qt::CheckState CheckStateOf(std::int64_t state) {
    // State 1 shows as checked and 2 as grayed; 0 and any other value show as unchecked.
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// A check box or radio button: the control's caption beside the state the
// control has.
class TBoxView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text") return Button()->setText(Q(Control().Caption()));
        // A state property returns before the base Changed, as the caption does.
        if (IsState(property)) return ShowState();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Button()->setText(Q(Control().Caption()));
        ShowState();
    }
    std::optional<std::string> ShownText() const override { return U(Button()->text()); }
    std::optional<std::string> ModelText() const override { return Control().Caption(); }

protected:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(Widget()); }
    virtual bool IsState(const std::string& property) const = 0;
    virtual void ShowState() = 0;
};

class TCheckBoxView : public TBoxView {
public:
    using TBoxView::TBoxView;

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* box = new TModelBox<QCheckBox>(parent);
        // Tristate lets the box show the partially checked picture that CheckStateOf gives for
        // state 2.
        box->setTristate(true);
        ClickThrough(*this, box);
        return box;
    }
    bool IsState(const std::string& property) const override { return property == "Checked" || property == "State"; }
    void ShowState() override {
        static_cast<QCheckBox*>(Button())->setCheckState(CheckStateOf(OrdProp(Control(), "State")));
    }
};

class TRadioButtonView : public TBoxView {
public:
    using TBoxView::TBoxView;

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* button = new TModelBox<QRadioButton>(parent);
        // Qt would uncheck a group's other radio buttons itself; with that off, each button shows
        // only its own control's Checked.
        button->setAutoExclusive(false);
        ClickThrough(*this, button);
        return button;
    }
    bool IsState(const std::string& property) const override { return property == "Checked"; }
    void ShowState() override { Button()->setChecked(OrdProp(Control(), "Checked") != 0); }
};

// The bitmap check box paints the picture of its state (unchecked, checked,
// grayed; the second image of a strip while disabled) and its caption
// beside it, as the control lays them out.
class TBitCheckBoxWidget : public QWidget {
public:
    // The widget holds a handle to the view, not the view itself. Painting and clicks do nothing
    // once the handle reads empty.
    TBitCheckBoxWidget(QWidget* parent, TControlView& view) : QWidget(parent), view_(view.Handle()) {
        setFocusPolicy(Qt::StrongFocus);
    }
    QString caption;
    int state = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!*view_) return;
        TControl& c = (*view_)->Control();
        static const char* const glyphs[] = {"UncheckedGlyph", "CheckedGlyph", "GrayedGlyph"};
        static const char* const counts[] = {"UncheckedNumGlyphs", "CheckedNumGlyphs", "GrayedNumGlyphs"};
        // A state outside 0 to 2 is drawn with the unchecked picture and count.
        const int s = state >= 0 && state <= 2 ? state : 0;
        auto* glyph = dyn_cast<TBitmap>(ObjectProp(c, glyphs[s]));
        const int n = static_cast<int>(OrdProp(c, counts[s], 1));
        // With Alignment 1, which is also the default when the property is missing, the glyph sits
        // at the left and the caption to its right.
        const bool rightText = OrdProp(c, "Alignment", 1) == 1;
        QPainter p(this);
        int glyphWidth = 0;
        if (glyph && !glyph->Empty()) {
            // The second image is used only when the control is disabled and its strip holds
            // exactly 2 images.
            const QImage image = ToQImage(*glyph, !c.Enabled() && n == 2 ? 1 : 0, n);
            glyphWidth = image.width();
            const int left = rightText ? 0 : width() - glyphWidth;
            p.drawImage(left, (height() - image.height()) / 2, image);
        }
        QRect text = rect();
        // The caption starts 4 pixels right of a left glyph, or ends 2 pixels before a right
        // glyph. Without a glyph, the width is 0.
        if (rightText)
            text.setLeft(glyphWidth + 4);
        else
            text.setRight(width() - glyphWidth - 2);
        p.setPen(c.Enabled() ? palette().color(QPalette::WindowText)
                             : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
        if (hasFocus()) {
            // The dotted focus frame hugs the text actually drawn, not the whole caption area.
            QRect used = p.boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
            p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            p.drawRect(used.adjusted(-1, -1, 1, 0));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        TControlView* view = *view_;
        // Only a left-button release inside the widget counts as a click, so dragging off the box
        // before releasing clicks nothing.
        if (!view || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
        TControl& c = view->Control();
        view->Desktop().Act([&c] { FocusThenClick(c); });
    }

private:
    TControlView::THandle view_;
};

class TBitCheckBoxView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text" || property == "State" || property == "Checked") ShowState();
        TControlView::Changed(property);
        // The widget repaints after every property change, since Enabled and the glyph properties
        // also change the picture.
        Widget()->update();
    }
    void Refresh() override {
        TControlView::Refresh();
        ShowState();
    }
    std::optional<std::string> ShownText() const override { return U(Box()->caption); }
    std::optional<std::string> ModelText() const override { return Control().Caption(); }
    // The raw state field is compared with the model's State, so a value outside 0 to 2 still
    // shows up as a mismatch.
    std::optional<int> ShownCheck() const override { return Box()->state; }
    std::optional<int> ModelCheck() const override { return static_cast<int>(OrdProp(Control(), "State")); }

protected:
    QWidget* CreateWidget(QWidget* parent) override { return new TBitCheckBoxWidget(parent, *this); }

private:
    TBitCheckBoxWidget* Box() const { return static_cast<TBitCheckBoxWidget*>(Widget()); }
    void ShowState() {
        Box()->caption = Q(Control().Caption());
        Box()->state = static_cast<int>(OrdProp(Control(), "State"));
        Box()->update();
    }
};

}  // namespace

// Each factory wraps a control in its view kind. Which factory serves which control class is
// decided by the caller.
std::unique_ptr<TControlView> MakeButtonView(TFormView& f, TControl& c) {
    return std::make_unique<TPushButtonView>(f, c);
}
std::unique_ptr<TControlView> MakeSpeedButtonView(TFormView& f, TControl& c) {
    return std::make_unique<TSpeedButtonView>(f, c);
}
std::unique_ptr<TControlView> MakeToolButtonView(TFormView& f, TControl& c) {
    return std::make_unique<TToolButtonView>(f, c);
}
std::unique_ptr<TControlView> MakeCheckBoxView(TFormView& f, TControl& c) {
    return std::make_unique<TCheckBoxView>(f, c);
}
std::unique_ptr<TControlView> MakeBitCheckBoxView(TFormView& f, TControl& c) {
    return std::make_unique<TBitCheckBoxView>(f, c);
}
std::unique_ptr<TControlView> MakeRadioButtonView(TFormView& f, TControl& c) {
    return std::make_unique<TRadioButtonView>(f, c);
}

}  // namespace zb::view
