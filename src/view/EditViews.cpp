// Text entry: edits and mask edits, spin edits, memos, combo boxes and list
// boxes. Typing never edits the widget directly: keys go through the model's
// key path, and the widget shows the model's text and caret afterwards.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/TextUtils.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "view/Desktop.h"
#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

// What an edit shows: a mask edit its literals and blanks as well.
std::string EditShown(const TCustomEdit& edit) {
    if (auto* masked = dyn_cast<TCustomMaskEdit>(&edit)) return masked->EditText();
    return edit.Text();
}

QStringList Texts(const TStrings& items) {
    QStringList texts;
    for (int i = 0; i < items.Count(); ++i) texts << Q(items.Strings(i));
    return texts;
}

// Shows an edit's text and caret in a line edit, and hands a caret the
// person placed with the mouse back to the edit.
class TLineEditLink {
public:
    TLineEditLink(TControlView& view, QLineEdit* line) : view_(view), line_(line) {
        // Dragging and dropping are off, so text never enters the line except through the model.
        line->setDragEnabled(false);
        line->setAcceptDrops(false);
        line->setFrame(true);
        // Caret moves from the mouse or from Qt's own handling go back to the edit. Moves caused
        // by Show are ignored through syncing_.
        QObject::connect(line, &QLineEdit::selectionChanged, [this] { CaretFromWidget(); });
        QObject::connect(line, &QLineEdit::cursorPositionChanged, [this] { CaretFromWidget(); });
    }
    TCustomEdit* Edit() const { return dyn_cast<TCustomEdit>(&view_.Control()); }
    void Show() {
        TCustomEdit* edit = Edit();
        if (!edit) return;
        syncing_ = true;
        // Any nonzero password character is shown with Qt's password echo, not with the model's
        // character.
        line_->setEchoMode(edit->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
        line_->setReadOnly(edit->ReadOnly());
        const QString text = Q(EditShown(*edit));
        // The text is set only when it differs, because setText resets the caret and the
        // selection.
        if (line_->text() != text) line_->setText(text);
        ShowCaret();
        syncing_ = false;
    }
    void ShowCaret() {
        TCustomEdit* edit = Edit();
        if (!edit) return;
        // The flag is saved and restored, not cleared, so a ShowCaret called from Show leaves
        // Show's syncing_ set.
        const bool was = syncing_;
        syncing_ = true;
        // Example: SelStart 2 with SelLength 3 selects characters 2 to 4. With SelLength 0, only
        // the caret moves to 2.
        if (edit->SelLength() > 0)
            line_->setSelection(edit->SelStart(), edit->SelLength());
        else
            line_->setCursorPosition(edit->SelStart());
        syncing_ = was;
    }
    QLineEdit* Line() const { return line_; }

private:
    void CaretFromWidget() {
        TCustomEdit* edit = Edit();
        if (syncing_ || !edit) return;
        const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        // The length counts the selected QString's UTF-16 units.
        const int length = line_->hasSelectedText() ? static_cast<int>(line_->selectedText().size()) : 0;
        edit->SetSelStart(start);
        edit->SetSelLength(length);
    }

    TControlView& view_;
    QLineEdit* line_;
    bool syncing_ = false;
};

// A view whose text and caret are shown in one line edit.
class TLineView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        // A Text change only redraws the line; every other property falls through to the base
        // class.
        if (property == "Text") return link_->Show();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        link_->Show();
    }
    // After each key the model may have moved the caret or changed the text without sending a
    // notification, so the line is redrawn from the model.
    void AfterInput() override { link_->Show(); }
    std::optional<std::string> ShownText() const override { return U(link_->Line()->text()); }

protected:
    QLineEdit* NewLine(QWidget* parent) {
        auto* line = new QLineEdit(parent);
        // The link is made together with the line, so link_ stays null until CreateWidget runs,
        // and Line() checks for that.
        link_ = std::make_unique<TLineEditLink>(*this, line);
        return line;
    }
    QLineEdit* Line() const { return link_ ? link_->Line() : nullptr; }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    std::unique_ptr<TLineEditLink> link_;
};

class TEditView : public TLineView {
public:
    using TLineView::TLineView;

    std::optional<std::string> ModelText() const override {
        auto* edit = dyn_cast<TCustomEdit>(&Control());
        return edit ? std::optional(EditShown(*edit)) : std::nullopt;
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override { return NewLine(parent); }
};

// A spin edit: the edit and its two step buttons.
class TSpinEditView : public TLineView {
public:
    using TLineView::TLineView;

    // Focus goes to the inner line rather than the box, so the caret shows in the edit.
    QWidget* FocusWidget() const override { return Line() ? Line() : Widget(); }
    std::optional<std::string> ModelText() const override { return Control().Text(); }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The line takes all the width that the two 15-pixel buttons leave.
        row->addWidget(NewLine(box), 1);
        auto* steps = new QVBoxLayout;
        steps->setSpacing(0);
        for (bool up : {true, false}) {
            auto* b = new QToolButton(box);
            b->setObjectName(up ? QStringLiteral("Up") : QStringLiteral("Down"));
            b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            // The step buttons take no focus, so clicking one leaves the focus in the line.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedWidth(15);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            QObject::connect(b, &QToolButton::clicked, [this, up] {
                auto* spin = dyn_cast<TSpinEdit>(&Control());
                // Each click steps the model through UpClick or DownClick inside Act.
                if (spin) Act([spin, up] { up ? spin->UpClick() : spin->DownClick(); });
            });
            steps->addWidget(b);
        }
        row->addLayout(steps);
        return box;
    }
};

// A memo counts its caret in characters with CR LF as two; the widget's
// lines end with one.
class TMemoView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Text") return Show();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Show();
    }
    void AfterInput() override { Show(); }
    bool NativeKey(Word key) const override {
        // Line and page moves are left to Qt, and the caret Qt leaves comes back through
        // CaretFromWidget.
        return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    }
    std::optional<std::string> ShownText() const override {
        std::string text = U(Edit()->toPlainText());
        // The widget's line ends are LF; they become CR LF so this can be compared with ModelText.
        return ReplaceAll(text, "\n", "\r\n");
    }
    // Passing through Lines first turns lone CR or LF into CR LF as well, so both sides end lines
    // the same way. Example: "a\rb" becomes "a\r\nb".
    std::optional<std::string> ModelText() const override { return ReplaceAll(Lines(Control().Text()), "\n", "\r\n"); }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* edit = new QPlainTextEdit(parent);
        QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, [this] { CaretFromWidget(); });
        return edit;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget()); }
    static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
        // The search resumes after the inserted text, so an LF that was just inserted is not
        // replaced again.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
    // The text as the widget holds it: every line break one LF.
    static std::string Lines(const std::string& text) { return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"); }
    // A caret both ways: in the model's characters (CR LF counts two) and
    // in the widget's.
    struct TCaret {
        int chars = 0;
        int shown = 0;
    };
    // Walks the text until the model's caret (`byModel`) or the widget's
    // reaches `target`.
    static TCaret CaretAt(const std::string& text, int target, bool byModel) {
        TCaret at;
        Utf8Iterator it(text);
        // The walk stops when the chosen count reaches target or the text ends, so a target past
        // the end yields the counts for the whole text.
        while (!it.AtEnd() && (byModel ? at.chars : at.shown) < target) {
            char32_t c;
            it.Next(c);
            ++at.chars;
            // The CR of a CR LF pair counts only as a model character. Example: in "a\r\nb", model
            // caret 3 walks a (1,1), \r (2,1), \n (3,2), giving widget caret 2.
            if (c == '\r' && !it.AtEnd() && it.Current() == "\n") continue;
            ++at.shown;
        }
        return at;
    }
    static int ToWidget(const std::string& text, int caret) { return CaretAt(text, caret, true).shown; }
    void Show() {
        auto* memo = dyn_cast<TMemo>(&Control());
        if (!memo) return;
        // syncing_ keeps the cursor signals that setPlainText and setTextCursor fire from writing
        // back into the memo.
        syncing_ = true;
        const std::string text = memo->Text();
        const QString shown = Q(Lines(text));
        // setPlainText resets the cursor, so it runs only when the text changed.
        if (Edit()->toPlainText() != shown) Edit()->setPlainText(shown);
        Edit()->setReadOnly(memo->ReadOnly());
        QTextCursor cursor = Edit()->textCursor();
        const int from = ToWidget(text, memo->SelStart());
        cursor.setPosition(from);
        // The anchor sits at the selection start and the position at its end, both mapped into
        // widget characters.
        cursor.setPosition(ToWidget(text, memo->SelStart() + memo->SelLength()), QTextCursor::KeepAnchor);
        Edit()->setTextCursor(cursor);
        syncing_ = false;
    }
    void CaretFromWidget() {
        auto* memo = dyn_cast<TMemo>(&Control());
        if (syncing_ || !memo) return;
        // The widget's cursor position is mapped back into model characters, with each CR LF
        // counted as two.
        memo->SetSelStart(CaretAt(memo->Text(), Edit()->textCursor().position(), false).chars);
    }
};

class TComboBoxView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Items" || property == "Text" || property == "ItemIndex") return Show();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Show();
    }
    void AfterInput() override {
        Show();
        auto* combo = dyn_cast<TCustomComboBox>(&Control());
        // The popup is opened or closed only when it disagrees with DroppedDown, so one that
        // already matches is not reopened.
        if (!combo || combo->DroppedDown() == popupShown_) return;
        combo->DroppedDown() ? Box()->showPopup() : Box()->hidePopup();
    }
    std::optional<std::string> ShownText() const override { return U(Box()->currentText()); }
    std::optional<std::string> ModelText() const override { return Control().Text(); }

protected:
    class TBox : public QComboBox {
    public:
        // The box holds the view's handle rather than the view, so popup calls that arrive after
        // Release find nothing and skip the model.
        TBox(QWidget* parent, TComboBoxView& view) : QComboBox(parent), view_(view.Handle()) {}
        void showPopup() override {
            if (auto* view = static_cast<TComboBoxView*>(*view_)) {
                view->popupShown_ = true;
                // Opening from Qt sets DroppedDown in the model unless it is already set, which is
                // the case when AfterInput opened the popup.
                if (auto* c = dyn_cast<TCustomComboBox>(&view->Control()); c && !c->DroppedDown())
                    view->Act([c] { c->SetDroppedDown(true); });
            }
            QComboBox::showPopup();
        }
        void hidePopup() override {
            // The popup is hidden first, then the model is told, and only while the handle still
            // holds the view.
            QComboBox::hidePopup();
            auto* view = static_cast<TComboBoxView*>(*view_);
            if (!view) return;
            view->popupShown_ = false;
            if (auto* c = dyn_cast<TCustomComboBox>(&view->Control()); c && c->DroppedDown())
                view->Act([c] { c->SetDroppedDown(false); });
        }

    private:
        THandle view_;
    };

    QWidget* CreateWidget(QWidget* parent) override {
        auto* box = new TBox(parent, *this);
        auto* combo = dyn_cast<TCustomComboBox>(&Control());
        // Only a list-only style makes the box uneditable. Without a combo box control, the box is
        // uneditable as well.
        box->setEditable(combo && combo->Style() != TComboBoxStyle::csDropDownList);
        // Typed text never becomes an item, because the items come only from the model.
        box->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(box, &QComboBox::activated, [this](int index) {
            auto* c = dyn_cast<TCustomComboBox>(&Control());
            // Choices the person makes go through Select; while Show is writing, syncing_ keeps
            // them out.
            if (c && !syncing_) Act([c, index] { c->Select(index); });
        });
        return box;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(Widget()); }
    void Show() {
        auto* combo = dyn_cast<TCustomComboBox>(&Control());
        if (!combo) return;
        syncing_ = true;
        const QStringList items = Texts(*combo->Items());
        QStringList shown;
        for (int i = 0; i < Box()->count(); ++i) shown << Box()->itemText(i);
        // Items are rebuilt only when some text differs, which keeps Qt's current entry otherwise.
        if (shown != items) {
            Box()->clear();
            Box()->addItems(items);
        }
        Box()->setCurrentIndex(combo->ItemIndex());
        // An editable box shows the model's text, which may match no item.
        if (Box()->isEditable()) Box()->setEditText(Q(combo->Text()));
        syncing_ = false;
    }
    bool popupShown_ = false;
};

class TListBoxView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        if (property == "Items" || property == "ItemIndex") return Show();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        Show();
    }
    bool NativeKey(Word key) const override {
        // These keys move the Qt list, and its currentRowChanged then selects the row in the
        // model.
        return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* list = new QListWidget(parent);
        QObject::connect(list, &QListWidget::currentRowChanged, [this](int row) {
            auto* box = dyn_cast<TListBox>(&Control());
            // Only a row that differs from the model's index is sent, so echoes of the model's own
            // selection do not select again.
            if (box && !syncing_ && row != box->ItemIndex()) Act([box, row] { box->Select(row); });
        });
        return list;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(Widget()); }
    void Show() {
        auto* box = dyn_cast<TListBox>(&Control());
        if (!box) return;
        syncing_ = true;
        const QStringList items = Texts(*box->Items());
        QStringList shown;
        for (int i = 0; i < List()->count(); ++i) shown << List()->item(i)->text();
        if (shown != items) {
            List()->clear();
            List()->addItems(items);
        }
        // An ItemIndex of -1 leaves no current row.
        List()->setCurrentRow(box->ItemIndex());
        syncing_ = false;
    }
};

}  // namespace

// Each factory makes a view without a widget; the widget comes later from Build.
std::unique_ptr<TControlView> MakeEditView(TFormView& f, TControl& c) { return std::make_unique<TEditView>(f, c); }
std::unique_ptr<TControlView> MakeSpinEditView(TFormView& f, TControl& c) {
    return std::make_unique<TSpinEditView>(f, c);
}
std::unique_ptr<TControlView> MakeMemoView(TFormView& f, TControl& c) { return std::make_unique<TMemoView>(f, c); }
std::unique_ptr<TControlView> MakeComboBoxView(TFormView& f, TControl& c) {
    return std::make_unique<TComboBoxView>(f, c);
}
std::unique_ptr<TControlView> MakeListBoxView(TFormView& f, TControl& c) {
    return std::make_unique<TListBoxView>(f, c);
}

}  // namespace zb::view
