// Every control class of the UI model and of the suite's controls on one
// form, shown off-screen: each has its widget with the control's text,
// place and state, follows the control's changes, and hands input back to
// it. Message dialogs and popup menus are real ones.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "ViewFixture.h"
#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "controls/ZbRadioGroup.h"
#include "controls/ZbSpin.h"
#include "controls/ZbcEdit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zb {
namespace {

// Puts one of each listed control on a form with fixed bounds, texts and states; the tests compare
// each control against its widget and rely on these starting values, so changing one here changes
// what they expect (the combo's "每周", the grid's "Y", the mask's blanks).
class TGalleryForm : public TForm {
public:
    // No owner is given, so the fixture frees the form itself in TearDown.
    TGalleryForm() : TForm(nullptr) {
        SetName("frmGallery");
        SetCaption("控件一览");
        SetBounds(40, 40, 760, 560);
        Font()->SetName("宋体");
        Font()->SetHeight(-13);
        label = Make<TLabel>(this, this, "lblName", 8, 8, 0, 0, "名称(&N)");
        edit = Make<TEdit>(this, this, "edName", 80, 6, 120, 21, "");
        mask = Make<TMaskEdit>(this, this, "meDate", 210, 6, 90, 21);
        // With this mask the empty field shows "____/__/__", and typing "20240105" gives the text
        // "2024/01/05" with the slashes included; the first and third tests check both.
        mask->SetEditMask("9999/99/99;1;_");
        spin = Make<TZbSpinEdit>(this, this, "seCount", 310, 6, 60, 21);
        combo = Make<TComboBox>(this, this, "cboKind", 380, 6, 120, 21);
        combo->Items()->Add("每天");
        combo->Items()->Add("每周");
        // The items come before the index because index 1 must already exist; it selects "每周",
        // which the first test reads back and the second replaces with a third item.
        combo->SetStyle(TComboBoxStyle::csDropDownList);
        combo->SetItemIndex(1);
        memo = Make<TMemo>(this, this, "mmNote", 8, 36, 190, 60);
        memo->SetText("第一行\r\n第二行");
        listBox = Make<TListBox>(this, this, "lbItems", 210, 36, 90, 60);
        listBox->Items()->Add("甲");
        listBox->Items()->Add("乙");
        check = Make<TCheckBox>(this, this, "chkPlain", 310, 36, 100, 17, "普通勾选");
        check->SetChecked(true);
        bitCheck = Make<TBitCheckBox>(this, this, "chkBit", 310, 58, 100, 17, "图形勾选");
        radio = Make<TRadioButton>(this, this, "rdoPlain", 420, 36, 90, 17, "单选");
        group = Make<TZbRadioGroup>(this, this, "rgCycle", 520, 6, 230, 90, "周期");
        // Three items, so index 2 picks "月"; the third test clicks button 0 and expects index 0.
        TStringList cycles;
        cycles.Add("日");
        cycles.Add("周");
        cycles.Add("月");
        group->SetItems(&cycles);
        group->SetItemIndex(2);
        button = Make<TButton>(this, this, "btnGo", 8, 104, 75, 25, "执行");
        bitButton = Make<TBitBtn>(this, this, "btnOK", 90, 104, 75, 25);
        bitButton->SetKind(TBitBtnKind::bkOK);
        TBitmap glyph(16, 16);  // a green square on white, the white see-through
        glyph.Fill(clWhite);
        // Pixels 3 to 12 on each axis make a 10×10 square inside the 16×16 glyph; the first test
        // only checks that the button's icon is not null.
        for (int y = 3; y < 13; ++y)
            for (int x = 3; x < 13; ++x) glyph.SetPixel(x, y, clGreen);
        bitButton->SetGlyph(&glyph);
        speed = Make<TSpeedButton>(this, this, "btnSpeed", 172, 104, 50, 25, "快速");
        f2 = Make<TF2Button>(this, this, "btnF2", 228, 104, 25, 25);
        dbLabel = Make<TDBLabel>(this, this, "lblQty", 260, 108, 0, 0, "数量");
        zbEdit = Make<TZbEdit>(this, this, "edQty", 300, 104, 80, 21);
        panel = Make<TPanel>(this, this, "pnlInfo", 390, 104, 120, 25, "面板");
        bevel = Make<TBevel>(this, this, "bvLine", 520, 104, 230, 4);
        image = Make<TImage>(this, this, "imgLogo", 520, 112, 16, 16);
        image->Picture()->SetSize(16, 16);
        image->Picture()->Fill(clRed);
        groupBox = Make<TGroupBox>(this, this, "gbList", 8, 136, 360, 200, "列表");
        // The list views, tree and grid get the group box as their second argument, and their
        // bounds are given inside it; FindComponent on the form still finds "lv0" in the first
        // test.
        report = Make<TListView>(this, groupBox, "lvReport", 8, 20, 170, 80);
        report->SetViewStyle(TViewStyle::vsReport);
        report->SetCheckboxes(true);
        // Column 1's caption "名称" is the header the first test reads from the tree view's model.
        report->Columns()->Add()->SetCaption("代号");
        report->Columns()->Add()->SetCaption("名称");
        // Two rows, each with a caption and one sub item; the second test adds "A03" and expects
        // three rows.
        for (const char* name : {"A01", "A02"}) {
            TListItem* item = report->Items()->Add();
            item->SetCaption(name);
            item->SubItems()->Add("项目");
        }
        int left = 184;
        // Each view is named "lv" plus its style's number and sits 58 px right of the last (56
        // wide, 2 apart); the first test looks up "lv0" and expects icon mode, so it depends on
        // vsIcon converting to 0.
        for (TViewStyle style : {TViewStyle::vsIcon, TViewStyle::vsSmallIcon, TViewStyle::vsList}) {
            auto* list =
                Make<TListView>(this, groupBox, "lv" + std::to_string(static_cast<int>(style)), left, 20, 56, 80);
            list->SetViewStyle(style);
            list->Items()->Add()->SetCaption("B");
            left += 58;
        }
        tree = Make<TTreeView>(this, groupBox, "tvTree", 8, 108, 170, 84);
        TTreeNode* root = tree->Items()->AddChild(nullptr, "根");
        tree->Items()->AddChild(root, "枝");
        grid = Make<TStringAlignGrid>(this, groupBox, "sgUsers", 184, 108, 170, 84);
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetOptions(grid->Options() | goEditing);
        // SetCells takes the column first: row 0 holds the headers and cell (2,1) starts as "Y",
        // which the third test toggles to "N" by clicking Qt's index (1, 2), row first.
        grid->SetCells(1, 0, "用户");
        grid->SetCells(2, 0, "通知");
        grid->SetCells(1, 1, "admin");
        grid->SetCells(2, 1, "Y");
        TColumnEditor checkBox;
        checkBox.Kind = TCellEditorKind::ceCheckBox;
        grid->SetColumnEditor(2, checkBox);
        pages = Make<TExtPageControl>(this, this, "pgPages", 376, 136, 376, 200);
        // The sheets are made without a parent and joined to the page control by SetPageControl;
        // both are joined before page1 is made active, and the second test switches to page2.
        page1 = Make<TTabSheet>(this, nullptr, "tsOne", 0, 0, 0, 0);
        page1->SetPageControl(pages);
        page1->SetCaption("第一页");
        page2 = Make<TTabSheet>(this, nullptr, "tsTwo", 0, 0, 0, 0);
        page2->SetPageControl(pages);
        page2->SetCaption("第二页");
        pages->SetActivePage(page1);
        select = Make<TSelectPanel>(this, page1, "spRange", 8, 8, 300, 49, "区间");
        select->SetStyle(TSelectStyle::sp_Range);
        choice = Make<TSelectPanel>(this, page1, "spChoice", 8, 64, 300, 100, "自选");
        // A user-choice panel with the choice off; the third test clicks its ChoiceBox and expects
        // it checked and the RangePanel visible.
        choice->SetStyle(TSelectStyle::sp_UserChoice);
        choice->SetUserChoice(false);
        // Zero left, top and width: the bar is aligned to the bottom, so only its 29 px height is
        // given here.
        toolBar = Make<TToolBar>(this, this, "tbTools", 0, 0, 0, 29);
        toolBar->SetAlign(TAlign::alBottom);
        toolBar->SetShowCaptions(true);
        for (const char* caption : {"新增", "删除"}) {
            // Made with new rather than Make, so these buttons get no names; SetParent puts them
            // on the bar.
            auto* b = new TToolButton(this);
            b->SetCaption(caption);
            b->SetParent(toolBar);
        }
        splitter = Make<TSplitter>(this, this, "spl", 0, 344, 760, 4);
        popup = new TPopupMenu(this);
        popup->SetName("pmEdit");
        auto* item = new TMenuItem(this);
        item->SetName("miClear");
        item->SetCaption("清除");
        // Picking "清除" empties edit; ARightClickShowsThePopupMenu sets "abc" first and expects it
        // cleared.
        item->OnClick = [this](TObject*) { edit->SetText(""); };
        popup->Items()->Add(item);
        edit->SetPopupMenu(popup);
    }

    // Set once in the constructor so the tests can reach each control; they point into the form
    // and are not used once TearDown frees it.
    TLabel* label;
    TEdit* edit;
    TMaskEdit* mask;
    TZbSpinEdit* spin;
    TComboBox* combo;
    TMemo* memo;
    TListBox* listBox;
    TCheckBox* check;
    TBitCheckBox* bitCheck;
    TRadioButton* radio;
    TZbRadioGroup* group;
    TButton* button;
    TBitBtn* bitButton;
    TSpeedButton* speed;
    TF2Button* f2;
    TDBLabel* dbLabel;
    TZbEdit* zbEdit;
    TPanel* panel;
    TBevel* bevel;
    TImage* image;
    TGroupBox* groupBox;
    TListView* report;
    TTreeView* tree;
    TStringAlignGrid* grid;
    TExtPageControl* pages;
    TTabSheet* page1;
    TTabSheet* page2;
    TSelectPanel* select;
    TSelectPanel* choice;
    TToolBar* toolBar;
    TSplitter* splitter;
    TPopupMenu* popup;
};

// Each test gets a fresh gallery form, shown before the test starts and freed after it.
class ControlGallery : public ::testing::Test, public test::ViewFixture {
protected:
    void SetUp() override {
        form_ = TCustomForm::Create<TGalleryForm>();
        // Settle after Show so the widgets exist before a test looks them up.
        form_->Show();
        Settle();
    }
    void TearDown() override {
        // After Free, pending messages are processed and the view is settled, so work queued by
        // freeing the form is handled before the next test makes its own.
        if (form_) form_->Free();
        Application().ProcessMessages();
        Settle();
    }
    // Fails when the control has no widget; because this is a void helper, the ASSERT only leaves
    // the helper, not the test.
    void Click(const TControl* control) {
        QWidget* w = WidgetOf(control);
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton);
        Settle();
    }

    TGalleryForm* form_ = nullptr;
};

TEST_F(ControlGallery, EveryControlShowsItsModel) {
    ExpectShowsModel(*form_);
    Screenshot(*form_, "control-gallery");
    EXPECT_EQ(WidgetOf<QLineEdit>(form_->mask)->text().toStdString(), "____/__/__");
    EXPECT_EQ(WidgetOf<QComboBox>(form_->combo)->currentText().toStdString(), "每周");
    EXPECT_TRUE(WidgetOf<QCheckBox>(form_->check)->isChecked());
    EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(form_->bitButton)) &&
                !qobject_cast<QPushButton*>(WidgetOf(form_->bitButton))->icon().isNull());
    // The four list styles.
    EXPECT_TRUE(WidgetOf(form_->report)->findChild<QTreeView*>());
    EXPECT_EQ(WidgetOf(form_->report)->findChild<QTreeView*>()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("名称"));
    auto* icons = WidgetOf(form_->FindComponent("lv0") ? static_cast<TControl*>(form_->FindComponent("lv0")) : nullptr)
                      ->findChild<QListView*>();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->viewMode(), QListView::IconMode);
    // The radio group's buttons are the model's.
    for (int i = 0; i < form_->group->ButtonCount(); ++i) EXPECT_TRUE(WidgetOf(form_->group->Buttons(i)));
}

// All changes are made first and checked together by one ExpectShowsModel, followed by spot checks
// of the report's rows and selection and the grid's new cell.
TEST_F(ControlGallery, ChangesFollowTheModel) {
    form_->label->SetCaption("新名称");
    form_->edit->SetText("abc");
    form_->check->SetChecked(false);
    form_->bitCheck->SetChecked(true);
    form_->group->SetItemIndex(0);
    form_->combo->Items()->Add("每月");
    form_->combo->SetItemIndex(2);
    form_->report->Items()->Add()->SetCaption("A03");
    form_->report->Items()->Item(0)->SetSelected(true);
    // Row count 4 makes row 3 exist for "guest", which is read back as Qt index (3, 1).
    form_->grid->SetRowCount(4);
    form_->grid->SetCells(1, 3, "guest");
    form_->pages->SetActivePage(form_->page2);
    form_->panel->SetVisible(false);
    form_->button->SetEnabled(false);
    form_->SetBounds(form_->Left(), form_->Top(), 780, 580);
    ExpectShowsModel(*form_);
    auto* report = WidgetOf(form_->report)->findChild<QTreeView*>();
    EXPECT_EQ(report->model()->rowCount(), 3);
    EXPECT_TRUE(report->selectionModel()->isRowSelected(0, {}));
    auto* grid = qobject_cast<QTableView*>(WidgetOf(form_->grid));
    EXPECT_EQ(grid->model()->index(3, 1).data().toString(), QStringLiteral("guest"));
}

TEST_F(ControlGallery, InputReachesTheModel) {
    // Typing through the mask from its start: literals are skipped as the
    // mask edit skips them.
    QTest::mouseClick(WidgetOf(form_->mask), Qt::LeftButton, {}, QPoint(2, 8));
    Settle();
    QTest::keyClicks(WidgetOf(form_->mask), "20240105");
    Settle();
    EXPECT_EQ(form_->mask->Text(), "2024/01/05");
    // Chinese text from an input method arrives as typed text.
    Click(form_->edit);
    // An event carrying only a commit string, sent straight to the edit's widget, as an input
    // method delivers finished text.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("海关"));
    QApplication::sendEvent(WidgetOf(form_->edit), &composed);
    Settle();
    EXPECT_EQ(form_->edit->Text(), "海关");
    // The spin edit's step button.
    QTest::mouseClick(WidgetOf(form_->spin)->findChild<QToolButton*>(QStringLiteral("Up")), Qt::LeftButton);
    Settle();
    EXPECT_EQ(form_->spin->Text(), "1");
    // Boxes change only through the model's Click.
    Click(form_->check);
    EXPECT_FALSE(form_->check->Checked());
    Click(form_->bitCheck);
    EXPECT_TRUE(form_->bitCheck->Checked());
    Click(form_->group->Buttons(0));
    EXPECT_EQ(form_->group->ItemIndex(), 0);
    // A tab refused by nobody turns the page; the select panel's box switches its frames.
    Click(form_->choice->ChoiceBox);
    EXPECT_TRUE(form_->choice->ChoiceBox->Checked());
    EXPECT_TRUE(form_->choice->RangePanel->Visible());
    // A check-box cell toggles through the grid.
    auto* grid = qobject_cast<QTableView*>(WidgetOf(form_->grid));
    // Clicks the centre of row 1, column 2, the cell holding "Y", which the grid then turns to
    // "N".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
    Settle();
    EXPECT_EQ(form_->grid->Cells(2, 1), "N");
    ExpectShowsModel(*form_);
}

TEST_F(ControlGallery, MessageDialogsAreRealDialogs) {
    // The handler runs on the next dialog shown; it presses "No", so MessageDlg returns mrNo, and
    // the "\r\n" in the message reaches the box as "\n".
    OnNextDialog([](QWidget& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.windowTitle().toStdString(), "Confirm");
        EXPECT_EQ(box.text().toStdString(), "要继续吗?\n第二行");
        auto* no = box.findChild<QPushButton*>(QStringLiteral("No"));
        ASSERT_TRUE(no);
        QTest::mouseClick(no, Qt::LeftButton);
    });
    EXPECT_EQ(MessageDlg("要继续吗?\r\n第二行", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    ASSERT_EQ(desktop_->Dialogs().Requests().size(), 1u);
    EXPECT_EQ(desktop_->Dialogs().Requests()[0].Kind, "MessageDlg");
}

TEST_F(ControlGallery, ARightClickShowsThePopupMenu) {
    form_->edit->SetText("abc");
    Settle();
    // The menu runs its own loop; its item is picked from inside it.
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text().toStdString(), "清除");
        menu->actions()[0]->trigger();
        menu->close();
    });
    // This click returns only after the menu's loop ends; the timer set above fires 50 ms in,
    // while the menu is still open.
    QTest::mouseClick(WidgetOf(form_->edit), Qt::RightButton);
    Settle();
    EXPECT_EQ(form_->popup->PopupCount(), 1);
    EXPECT_EQ(form_->edit->Text(), "");
}

TEST_F(ControlGallery, ALoopOfTheModelTurnsInsideTheViewsEventLoop) {
    // Made without an owner, so it is freed explicitly below, while the fixture's form stays open
    // meanwhile.
    auto* dialog = TCustomForm::Create<TForm>(nullptr);
    dialog->SetName("frmAsk");
    dialog->SetCaption("询问");
    auto* ok = Make<TButton>(dialog, dialog, "btnYes", 10, 10, 75, 25, "是");
    ok->SetModalResult(mrYes);
    // Queued to run once the modal loop is turning: it checks that the window is shown
    // application-modal, then clicks "是", whose mrYes ends ShowModal.
    agent_->Then([this, ok] {
        QWidget* window = desktop_->ViewOf(ok->ParentForm())->Window();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        Click(ok);
    });
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    EXPECT_TRUE(Application().Diagnostics().empty());
    // Hidden again once the loop is over; freed, its window goes too.
    EXPECT_FALSE(desktop_->ViewOf(dialog)->Window()->isVisible());
    dialog->Free();
    Settle();
    // After Free and Settle, the desktop has no view left for the dialog.
    EXPECT_FALSE(desktop_->ViewOf(dialog));
}

}  // namespace
}  // namespace zb
