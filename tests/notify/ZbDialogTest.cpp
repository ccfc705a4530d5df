// The dialog base: F2, F3 and F4 and the quick-pick messages reach the
// dialog's handlers with the right control, Enter moves on except in a memo
// or a grid, the owner's caption, and the code part of data-aware combo boxes.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "notify/ZbDialog.h"
#include "platform/core/Published.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestSupport.h"

namespace zb {

// A data set and its source, as the data-aware combo boxes see them.
class TProbeDataSource : public TComponent {
    // DataSet is published so the dialog can reach the data set of a combo box's source by
    // property name.
    ZB_CLASS(TProbeDataSource, TComponent)

public:
    explicit TProbeDataSource(TComponent* owner = nullptr) : TComponent(owner) {}
    TComponent* DataSet() const { return dataSet; }
    TComponent* dataSet = nullptr;
};
ZB_PUBLISHED(TProbeDataSource){prop::Class("DataSet", &TProbeDataSource::DataSet)};

// The suite's data-aware combo box, known to the dialog by its class name.
class TwwDBCustomComboBox : public TComboBox {
    ZB_CLASS(TwwDBCustomComboBox, TComboBox)

public:
    explicit TwwDBCustomComboBox(TComponent* owner = nullptr) : TComboBox(owner) {}
    virtual TComponent* DataSource() const { return source; }
    const std::string& DataField() const { return field; }
    TComponent* source = nullptr;
    std::string field;
};
ZB_PUBLISHED(TwwDBCustomComboBox){prop::Class("DataSource", &TwwDBCustomComboBox::DataSource),
                                  prop::String("DataField", &TwwDBCustomComboBox::DataField)};

// One whose data link fails when asked.
class TBrokenDBComboBox : public TwwDBCustomComboBox {
    ZB_CLASS(TBrokenDBComboBox, TwwDBCustomComboBox)

public:
    explicit TBrokenDBComboBox(TComponent* owner = nullptr) : TwwDBCustomComboBox(owner) {}
    TComponent* DataSource() const override { throw std::runtime_error("no data link"); }
};
ZB_PUBLISHED(TBrokenDBComboBox){};

// Records the function keys the dialog hands on, then does what the base does.
class TfrmProbeDialog : public TfrmZbDialog {
    ZB_CLASS(TfrmProbeDialog, TfrmZbDialog)

public:
    // Two edits, a memo, a grid and a default OK button. OK is the default so the Enter test can
    // see that Enter does not press it.
    explicit TfrmProbeDialog(TComponent* owner) : TfrmZbDialog(owner) {
        edFirst = Make<TEdit>(this, this, "edFirst", 8, 8, 80, 21);
        edSecond = Make<TEdit>(this, this, "edSecond", 8, 36, 80, 21);
        meNote = Make<TMemo>(this, this, "meNote", 8, 64, 80, 40);
        grList = Make<TStringGrid>(this, this, "grList", 8, 110, 200, 80);
        btnOk = Make<TButton>(this, this, "btnOk", 8, 200, 75, 25, "确定");
        btnOk->SetDefault(true);
        btnOk->SetModalResult(mrOk);
    }
    void DoF2Key(Word key, TControl* control) override {
        Record(key, control, [&] { TfrmZbDialog::DoF2Key(key, control); });
    }
    void DoF3Key(Word key, TControl* control) override {
        Record(key, control, [&] { TfrmZbDialog::DoF3Key(key, control); });
    }
    void DoF4Key(Word key, TControl* control) override {
        Record(key, control, [&] { TfrmZbDialog::DoF4Key(key, control); });
    }

    TEdit *edFirst, *edSecond;
    TMemo* meNote;
    TStringGrid* grList;
    TButton* btnOk;
    std::vector<std::string> calls;

private:
    template <class F>
    void Record(Word key, TControl* control, F inherited) {
        calls.push_back(std::to_string(key) + " " + (control ? control->Name() : std::string("none")));
        inherited();
    }
};
ZB_PUBLISHED(TfrmProbeDialog){};

namespace {

class ZbDialog : public ::testing::Test {
protected:
    // The dialog is created with owner_ as its owner and freed with it when the fixture ends.
    void SetUp() override {
        owner_->SetCaption("海关资料采集");
        dialog_ = TCustomForm::Create<TfrmProbeDialog>(owner_.get());
        dialog_->Show();
    }
    std::unique_ptr<TForm, FreeObject> owner_{TCustomForm::Create<TForm>(nullptr)};
    TfrmProbeDialog* dialog_ = nullptr;  // owned by the owner form
};

TEST_F(ZbDialog, FunctionKeysAndQuickPickMessagesReachTheHandlers) {
    EXPECT_EQ(dialog_->Caption(), "海关资料采集") << "the owner's caption";
    EXPECT_EQ(dialog_->BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_TRUE(dialog_->KeyPreview());
    dialog_->edFirst->SetFocus();
    // F2, F3 and F4 pressed in edFirst reach the three handlers with edFirst.
    for (Word key : {VK_F2, VK_F3, VK_F4}) dialog_->edFirst->PressKey(key);
    // WM_QUICKPICK, F3 and F4 messages name a control in their last parameter. The dialog calls
    // the matching handler with it and focuses it.
    SendMessage(dialog_, WM_QUICKPICK, 0, ControlParam(dialog_->edSecond));
    EXPECT_TRUE(dialog_->edSecond->Focused()) << "the base focuses the control the message names";
    SendMessage(dialog_, WM_QUICKPICK_F3, 0, ControlParam(dialog_->meNote));
    // The owner form is not one of the dialog's controls, so the F4 handler gets no control and
    // logs "none".
    SendMessage(dialog_, WM_QUICKPICK_F4, 0, ControlParam(owner_.get()));  // not a control of the dialog
    const std::string f2 = std::to_string(VK_F2), f3 = std::to_string(VK_F3), f4 = std::to_string(VK_F4);
    EXPECT_EQ(dialog_->calls, (std::vector<std::string>{f2 + " edFirst", f3 + " edFirst", f4 + " edFirst",
                                                        f2 + " edSecond", f3 + " meNote", f4 + " none"}));
    EXPECT_TRUE(dialog_->meNote->Focused());
}

// Enter in an edit moves focus to the next field and is consumed, so the modal result stays
// mrNone. In the memo and the grid, focus stays.
TEST_F(ZbDialog, EnterMovesToTheNextFieldExceptInAMemoOrAGrid) {
    dialog_->edFirst->SetFocus();
    dialog_->edFirst->PressKey(VK_RETURN);
    EXPECT_TRUE(dialog_->edSecond->Focused());
    EXPECT_EQ(dialog_->ModalResult(), mrNone) << "Enter is consumed, the default button not pressed";
    for (TWinControl* keeps :
         {static_cast<TWinControl*>(dialog_->meNote), static_cast<TWinControl*>(dialog_->grList)}) {
        keeps->SetFocus();
        keeps->PressKey(VK_RETURN);
        EXPECT_TRUE(keeps->Focused()) << keeps->Name();
    }
}

TEST_F(ZbDialog, BoundComboBoxesShowTheirCodeOnceTextsAreConverted) {
    // Gives the bound combo boxes a source whose DataSet is a real component.
    auto* dataSet = new TComponent(dialog_);
    auto* source = new TProbeDataSource(dialog_);
    source->dataSet = dataSet;
    // Each combo holds the item "A01\t来料加工" as item and text. Only field and source differ: bound
    // with a field, bound without one, or unbound.
    auto combo = [this, source](const char* name, const char* field, bool bound) {
        auto* c = Make<TwwDBCustomComboBox>(dialog_, dialog_, name, 100, 8, 120, 21);
        c->Items()->Add("A01\t来料加工");
        c->SetItemIndex(0);
        c->SetText("A01\t来料加工");
        c->field = field;
        c->source = bound ? source : nullptr;
        return c;
    };
    auto* broken = Make<TBrokenDBComboBox>(dialog_, dialog_, "cbBroken", 100, 8, 120, 21);
    TwwDBCustomComboBox* shown = combo("cbShown", "TA001", true);
    TwwDBCustomComboBox* noField = combo("cbNoField", "", true);
    TwwDBCustomComboBox* unbound = combo("cbUnbound", "TA001", false);
    auto* plain = Make<TComboBox>(dialog_, dialog_, "cbPlain", 100, 8, 120, 21);
    plain->Items()->Add("B02\t进料加工");
    plain->SetItemIndex(0);
    broken->Items()->Add("C03\t报废");
    broken->SetItemIndex(0);

    // Hiding and showing runs the show-time conversion again. With the converter's mode left at
    // its start value, texts are unchanged.
    dialog_->Hide();
    dialog_->Show();  // conversion modes 0: texts stay
    EXPECT_EQ(shown->Text(), "A01\t来料加工");

    dialog_->Hide();
    // In mode 2 only a combo box with both a data source and a data field is cut to the code
    // before the tab. An unbound box, a box without a field and a plain combo box keep the whole
    // text, and the broken box's exception does not stop the others.
    dialog_->ZbConverter->UIConvertMode = 2;
    dialog_->Show();
    EXPECT_EQ(shown->Text(), "A01");
    EXPECT_EQ(noField->Text(), "A01\t来料加工");
    EXPECT_EQ(unbound->Text(), "A01\t来料加工");
    EXPECT_EQ(plain->Text(), "B02\t进料加工");
}

}  // namespace
}  // namespace zb
