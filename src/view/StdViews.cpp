// Containers and captions: the form's window, plain containers, labels,
// panels, group boxes, bevels, images and splitters.
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "view/Desktop.h"
#include "view/FormView.h"
#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

// --- the form's window -----------------------------------------------------------

class TFormWindow : public QWidget {
public:
    // The window holds its view's handle rather than the view. Each event reads the handle afresh
    // and does nothing when it yields null.
    explicit TFormWindow(TControlView& view) : QWidget(nullptr, Qt::Window), view_(view.Handle()) {}
    // Set by Place while it applies the model's bounds, so that resizeEvent doesn't write them
    // back to the model.
    bool placing = false;

protected:
    // The model decides whether the form closes (its close query and action).
    void closeEvent(QCloseEvent* event) override {
        // Qt never closes the window itself. The model's Close runs through the desktop's Act, and
        // the window hides only when a Visible change reaches ApplyShowing.
        event->ignore();
        TControlView* view = *view_;
        if (!view) return;
        auto& form = static_cast<TCustomForm&>(view->Control());
        view->Desktop().Act([&form] { form.Close(); });
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        TControlView* view = *view_;
        // Only resizes the person makes are written back. Resizes made by the program, or made
        // during Place, would feed the model's own bounds back into it.
        if (placing || !event->spontaneous() || !view) return;
        TControl& form = view->Control();
        // The model keeps its left and top; only the window's width and height are taken.
        view->Desktop().Act([&form, this] { form.SetBounds(form.Left(), form.Top(), width(), height()); });
    }

private:
    TControlView::THandle view_;
};

class TFormWindowView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        // Text, Visible and Bounds are handled entirely here and don't reach the base view.
        if (property == "Text") return Window()->setWindowTitle(Q(Form().Caption()));
        if (property == "Visible") return ApplyShowing();
        if (property == "Bounds") return Place();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Window()->setWindowTitle(Q(Form().Caption()));
        Place();
    }
    std::optional<std::string> ShownText() const override { return U(Window()->windowTitle()); }
    std::optional<std::string> ModelText() const override { return Form().Caption(); }

protected:
    QWidget* CreateWidget(QWidget*) override {
        auto* w = new TFormWindow(*this);
        // The widget stays alive after it is closed, so a form shown again reuses the same window.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

private:
    TCustomForm& Form() const { return static_cast<TCustomForm&>(Control()); }
    TFormWindow* Window() const { return static_cast<TFormWindow*>(Widget()); }

    void Place() {
        TFormWindow* w = Window();
        w->placing = true;
        const TCustomForm& f = Form();
        w->setGeometry(f.Left(), f.Top(), f.Width(), f.Height());
        // Forms with a dialog or single border are fixed at the model's size, so the person can't
        // resize them.
        if (f.BorderStyle() == TBorderStyle::bsDialog || f.BorderStyle() == TBorderStyle::bsSingle)
            w->setFixedSize(f.Width(), f.Height());
        w->placing = false;
    }
    void ApplyShowing() {
        TFormWindow* w = Window();
        if (!Form().Visible()) {
            w->hide();
            return;
        }
        // A form that is already visible isn't placed, raised or activated again.
        if (w->isVisible()) return;
        // The modality is set while the window is still hidden, before it is shown.
        w->setWindowModality(Form().Modal() ? Qt::ApplicationModal : Qt::NonModal);
        Place();
        w->show();
        if (RaisesWindows()) w->raise();
        w->activateWindow();
    }
};

// --- plain containers and captions ------------------------------------------------

class TContainerView : public TControlView {
public:
    using TControlView::TControlView;

protected:
    QWidget* CreateWidget(QWidget* parent) override { return new QWidget(parent); }
};

// Shows a caption in a QLabel. Labels and graphic controls both use it; for a control that is not
// a TLabel it strips accelerator marks, grows to its text and fills no background.
class TCaptionLabel : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text" || property == "Font") ShowCaption();
        // Text ends here; every other property, Font included, also goes to the base view.
        if (property == "Text") return;
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        ShowCaption();
    }
    bool ClickByMouse() const override { return true; }
    std::optional<std::string> ShownText() const override { return U(Label()->text()); }
    std::optional<std::string> ModelText() const override { return ShownCaption(Control().Caption()); }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* label = new QLabel(parent);
        // Plain text, so markup in a caption shows literally.
        label->setTextFormat(Qt::PlainText);
        if (auto* l = dyn_cast<TLabel>(&Control())) {
            // taCenter centres the text and taRightJustify puts it on the right, anything else on
            // the left. tlCenter and tlBottom set the vertical place, anything else the top.
            Qt::Alignment h = l->Alignment() == TAlignment::taCenter         ? Qt::AlignHCenter
                              : l->Alignment() == TAlignment::taRightJustify ? Qt::AlignRight
                                                                             : Qt::AlignLeft;
            Qt::Alignment v = l->Layout() == TTextLayout::tlCenter   ? Qt::AlignVCenter
                              : l->Layout() == TTextLayout::tlBottom ? Qt::AlignBottom
                                                                     : Qt::AlignTop;
            label->setAlignment(h | v);
            label->setWordWrap(l->WordWrap());
        }
        return label;
    }
    bool FillsBackground() const override {
        auto* l = dyn_cast<TLabel>(&Control());
        // A TLabel fills its background only when it isn't Transparent and the base view agrees;
        // other controls never fill it.
        return l && !l->Transparent() && TControlView::FillsBackground();
    }
    bool GrowsToText() const override {
        auto* l = dyn_cast<TLabel>(&Control());
        // The label grows to its text for controls that aren't TLabels, and for TLabels with
        // AutoSize and no word wrap. Wrapping labels keep the model's size.
        return !l || (l->AutoSize() && !l->WordWrap());
    }
    void ApplyBounds() override {
        TControlView::ApplyBounds();
        if (!GrowsToText()) return;
        const QSize needed = Label()->sizeHint();
        // The label only grows, never shrinks: a 40×13 label that needs 60×15 becomes 60×15, while
        // one that needs 30×10 stays 40×13.
        Label()->resize(std::max(Label()->width(), needed.width()), std::max(Label()->height(), needed.height()));
    }

private:
    QLabel* Label() const { return static_cast<QLabel*>(Widget()); }
    void ShowCaption() {
        auto* l = dyn_cast<TLabel>(&Control());
        const std::string& caption = Control().Caption();
        // With ShowAccelChar off, the caption is shown as it stands, its "&" marks included.
        Label()->setText(Q(!l || l->ShowAccelChar() ? ShownCaption(caption) : caption));
        ApplyBounds();
    }
};

// A panel: its frame from the bevels, its caption in the middle.
class TPanelWidget : public QFrame {
public:
    using QFrame::QFrame;
    // Set by TPanelView; a caption of only whitespace isn't painted.
    QString caption;
    Qt::Alignment alignment = Qt::AlignCenter;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (caption.trimmed().isEmpty()) return;
        QPainter p(this);
        // The caption is drawn after the frame and inside contentsRect, so it stays within the
        // bevel.
        p.drawText(contentsRect(), int(alignment), caption);
    }
};

class TPanelView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text") return ShowCaption();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        ShowCaption();
    }
    bool ClickByMouse() const override { return true; }
    std::optional<std::string> ShownText() const override { return U(Panel()->caption); }
    std::optional<std::string> ModelText() const override { return ShownCaption(Control().Caption()); }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* frame = new TPanelWidget(parent);
        if (auto* p = dyn_cast<TCustomPanel>(&Control())) {
            const TBevelCut outer = p->BevelOuter();
            // bvNone gives no frame. Any other outer bevel gives a panel frame, sunken for
            // bvLowered and raised otherwise.
            frame->setFrameShape(outer == TBevelCut::bvNone ? QFrame::NoFrame : QFrame::Panel);
            frame->setFrameShadow(outer == TBevelCut::bvLowered ? QFrame::Sunken : QFrame::Raised);
            frame->setLineWidth(p->BevelWidth());
            frame->alignment = p->Alignment() == TAlignment::taLeftJustify    ? Qt::AlignLeft | Qt::AlignVCenter
                               : p->Alignment() == TAlignment::taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                                                                              : Qt::AlignCenter;
        }
        return frame;
    }

private:
    TPanelWidget* Panel() const { return static_cast<TPanelWidget*>(Widget()); }
    void ShowCaption() {
        // A panel's caption always has its accelerator marks stripped; ShowAccelChar isn't
        // consulted here.
        Panel()->caption = Q(ShownCaption(Control().Caption()));
        Panel()->update();
    }
};

class TGroupBoxView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        // The title gets the caption unchanged, which is what ModelText compares against.
        if (property == "Text") return Box()->setTitle(Q(Control().Caption()));
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Box()->setTitle(Q(Control().Caption()));
    }
    bool ClickByMouse() const override { return true; }
    std::optional<std::string> ShownText() const override { return U(Box()->title()); }
    std::optional<std::string> ModelText() const override { return Control().Caption(); }

protected:
    QWidget* CreateWidget(QWidget* parent) override { return new QGroupBox(parent); }

private:
    QGroupBox* Box() const { return static_cast<QGroupBox*>(Widget()); }
};

class TBevelView : public TControlView {
public:
    using TControlView::TControlView;

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* frame = new QFrame(parent);
        auto* bevel = dyn_cast<TBevel>(&Control());
        const TBevelShape shape = bevel ? bevel->Shape() : TBevelShape::bsBox;
        // Top and bottom lines become a horizontal line, left and right lines a vertical line, a
        // spacer no frame, and every other shape a box. A control that isn't a TBevel gets a
        // sunken box.
        frame->setFrameShape(shape == TBevelShape::bsTopLine || shape == TBevelShape::bsBottomLine   ? QFrame::HLine
                             : shape == TBevelShape::bsLeftLine || shape == TBevelShape::bsRightLine ? QFrame::VLine
                             : shape == TBevelShape::bsSpacer                                        ? QFrame::NoFrame
                                                                                                     : QFrame::Box);
        frame->setFrameShadow(bevel && bevel->Style() == TBevelStyle::bsRaised ? QFrame::Raised : QFrame::Sunken);
        return frame;
    }
    bool FillsBackground() const override { return false; }
};

class TImageView : public TControlView {
public:
    using TControlView::TControlView;
    void Refresh() override {
        TControlView::Refresh();
        auto* image = dyn_cast<TImage>(&Control());
        auto* label = static_cast<QLabel*>(Widget());
        if (!image) return;
        label->setScaledContents(image->Stretch());
        label->setAlignment(image->Center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        // The picture is read again on each Refresh and shown whole, as image 0 of 1, with
        // transparency taken from the control.
        label->setPixmap(ToQPixmap(*image->Picture(), 0, 1, image->Transparent()));
    }
    bool ClickByMouse() const override { return true; }

protected:
    QWidget* CreateWidget(QWidget* parent) override { return new QLabel(parent); }
    bool FillsBackground() const override { return false; }
};

// A splitter is dragged: the model moves it by the distance and resizes the
// control it follows.
class TSplitterWidget : public QWidget {
public:
    TSplitterWidget(QWidget* parent, TControlView& view) : QWidget(parent), view_(view.Handle()) {}

protected:
    // The press position is kept in global coordinates, which don't shift if the splitter widget
    // itself moves.
    void mousePressEvent(QMouseEvent* e) override { from_ = e->globalPosition().toPoint(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        TControlView* view = *view_;
        auto* splitter = view ? dyn_cast<TSplitter>(&view->Control()) : nullptr;
        if (!splitter) return;
        const QPoint d = e->globalPosition().toPoint() - from_;
        // Left- and right-aligned splitters move sideways, all others up and down. On a
        // left-aligned splitter, a press at x 100 and a release at x 130 gives a move of 30. A
        // click without movement does nothing.
        const bool across = splitter->Align() == TAlign::alLeft || splitter->Align() == TAlign::alRight;
        const int delta = across ? d.x() : d.y();
        if (delta != 0) view->Desktop().Act([splitter, delta] { splitter->MoveBy(delta); });
    }

private:
    TControlView::THandle view_;
    QPoint from_;
};

class TSplitterView : public TControlView {
public:
    using TControlView::TControlView;

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* w = new TSplitterWidget(parent, *this);
        const TAlign a = Control().Align();
        // Top- and bottom-aligned splitters show the vertical-split cursor, all others the
        // horizontal one.
        w->setCursor(a == TAlign::alTop || a == TAlign::alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
        return w;
    }
    bool FillsBackground() const override { return false; }
};

}  // namespace

std::unique_ptr<TControlView> MakeFormView(TFormView& f, TControl& c) {
    return std::make_unique<TFormWindowView>(f, c);
}
std::unique_ptr<TControlView> MakeContainerView(TFormView& f, TControl& c) {
    return std::make_unique<TContainerView>(f, c);
}
// Graphic controls and labels share the caption label view.
std::unique_ptr<TControlView> MakeGraphicView(TFormView& f, TControl& c) {
    return std::make_unique<TCaptionLabel>(f, c);
}
std::unique_ptr<TControlView> MakeLabelView(TFormView& f, TControl& c) { return std::make_unique<TCaptionLabel>(f, c); }
std::unique_ptr<TControlView> MakePanelView(TFormView& f, TControl& c) { return std::make_unique<TPanelView>(f, c); }
std::unique_ptr<TControlView> MakeGroupBoxView(TFormView& f, TControl& c) {
    return std::make_unique<TGroupBoxView>(f, c);
}
std::unique_ptr<TControlView> MakeBevelView(TFormView& f, TControl& c) { return std::make_unique<TBevelView>(f, c); }
std::unique_ptr<TControlView> MakeImageView(TFormView& f, TControl& c) { return std::make_unique<TImageView>(f, c); }
std::unique_ptr<TControlView> MakeSplitterView(TFormView& f, TControl& c) {
    return std::make_unique<TSplitterView>(f, c);
}

}  // namespace zb::view
