// The customs job form in real windows, off-screen: every page shows its
// model, and a person's input — typing a date range, picking handbooks with
// F2 in the lookup window, pressing "后台处理" and confirming — queues the
// same job a run request queues.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "GuiShell.h"
#include "ViewFixture.h"
#include "WorkCenter.h"
#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "support/JobFormFixture.h"
#include "util/JobParams.h"

namespace zb {
namespace {

class CustomsJobView : public test::JobFormFixture<TfrmVTAJ52>, public test::ViewFixture {
protected:
    // The job form on a host whose lookup window and date picker are real dialogs.
    TfrmVTAJ52* OpenOnScreen() {
        screen_ = suite::NewViewScreen();
        hostObject_.reset(suite::NewWorkCenter(home_.ConnectionString(), screen_));
        form_ = TCustomForm::Create<TfrmVTAJ52>(nullptr);
        watch_ = std::make_unique<test::ComponentWatch>(form_);
        form_->SetModuleFileName("/opt/zb/VTAJ52C.so");
        form_->HostObject = Variant(hostObject_);
        EXPECT_TRUE(form_->LoadParams(test::LoginFor("admin"))) << form_->MessageLog();
        return form_;
    }
    // Clicks a control's widget the way a person does (a list in its rows).
    void Click(const TControl* control) {
        ASSERT_TRUE(WidgetOf(control));
        QWidget* w = ViewOf(control)->FocusWidget();
        QTest::mouseClick(w, Qt::LeftButton);
        Settle();
    }
    // Clicks an edit at its start, where typing then begins.
    void ClickStart(const TControl* control) {
        QWidget* w = WidgetOf(control);
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() / 2));
        Settle();
    }
    void Type(const TControl* control, const QString& text) {
        QWidget* w = WidgetOf(control);
        ASSERT_TRUE(w);
        QTest::keyClicks(w, text);
        Settle();
    }
    void Key(const TControl* control, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = WidgetOf(control);
        ASSERT_TRUE(w);
        QTest::keyClick(w, key, mods);
        Settle();
    }
    // Presses the dialog's button of that name (the message box's "OK", the
    // lookup window's "OK").
    static void Press(QWidget& dialog, const char* name) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::shared_ptr<suite::THostScreen> screen_;
    DispatchPtr hostObject_;
};

TEST_F(CustomsJobView, EveryPageShowsItsModel) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    ASSERT_TRUE(desktop_->ViewOf(form));
    EXPECT_EQ(desktop_->ViewOf(form)->Window()->windowTitle().toStdString(), form->Caption());
    ExpectShowsModel(*form);
    EXPECT_GT(view::CheckedControls(*desktop_, *form), 30);
    Screenshot(*form, "VTAJ52-basic");

    // The system page, chosen on its tab.
    auto* tabs = WidgetOf(form->pgOption)->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1).toStdString(), "系统选项");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    Settle();
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
    ExpectShowsModel(*form);
    Screenshot(*form, "VTAJ52-system");

    // The periodic page, which the speed button brings.
    Click(form->btnPeriod);
    EXPECT_TRUE(form->tsPeriodOption->TabVisible());
    ExpectShowsModel(*form);
    Screenshot(*form, "VTAJ52-periodic");
}

TEST_F(CustomsJobView, TheCheckFailsWhenAWidgetShowsAnotherText) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    ASSERT_TRUE(view::CheckForm(*desktop_, *form).empty());
    // Written past the model, straight into the widget.
    WidgetOf<QLineEdit>(form->sp01->BeginEdit)->setText("1999/01/01");
    WidgetOf(form->chk02a)->hide();
    delete WidgetOf(form->chk02b);
    const std::vector<std::string> problems = view::CheckForm(*desktop_, *form);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("shown as \"1999/01/01\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("chk02a: its widget is hidden"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("chk02b: has no widget"), std::string::npos) << problems[2];
}

TEST_F(CustomsJobView, ModelChangesReachTheWidgets) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    form->chk02c->SetChecked(false);
    form->gb02->SetCaption("交易代码");
    form->sp01->BeginEdit->SetColor(clYellow);
    form->btnQuery->SetEnabled(false);
    form->SP03->ListView->AddRow({"B0001", "手册一"});
    ExpectShowsModel(*form);
    EXPECT_EQ(WidgetOf(form->sp01->BeginEdit)->palette().color(QPalette::Base), QColor(255, 255, 0));
    auto* rows = WidgetOf(form->SP03->ListView)->findChild<QAbstractItemView*>();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->model()->rowCount(), 1);
    EXPECT_EQ(rows->model()->index(0, 1).data().toString().toStdString(), "手册一");
}

TEST_F(CustomsJobView, KeysAndFocusGoThroughTheModel) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    ClickStart(form->sp01->BeginEdit);
    EXPECT_EQ(form->ActiveControl(), form->sp01->BeginEdit);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(form->sp01->BeginEdit));
    Type(form->sp01->BeginEdit, "20260701");
    EXPECT_EQ(form->sp01->BeginEdit->Text(), "2026/07/01");
    EXPECT_EQ(WidgetOf<QLineEdit>(form->sp01->BeginEdit)->text().toStdString(), "2026/07/01");
    // Tab moves along the model's tab order, and Qt's focus follows.
    Key(form->sp01->BeginEdit, Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), form->sp01->FinalEdit);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(form->sp01->FinalEdit));
    // Enter goes on to the next control, as the form's key handling says.
    Key(form->sp01->FinalEdit, Qt::Key_Return);
    ASSERT_NE(form->ActiveControl(), form->sp01->FinalEdit);
    EXPECT_EQ(QApplication::focusWidget(), ViewOf(form->ActiveControl())->FocusWidget());
    // Ctrl+Tab turns the page.
    Key(form->sp01->FinalEdit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
    EXPECT_EQ(WidgetOf(form->pgOption)->findChild<QTabBar*>()->currentIndex(), 1);
    ExpectShowsModel(*form);
}

// Leaving a date panel that holds no date: the form's exit check tells so in
// a real message box and keeps the focus there, in the model and on screen,
// and the click that would have left it does not happen.
TEST_F(CustomsJobView, TheExitCheckKeepsTheFocus) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    ClickStart(form->sp01->BeginEdit);
    Type(form->sp01->BeginEdit, "20261399");
    std::string told;
    OnNextDialog([&told](QWidget& dialog) {
        told = static_cast<QMessageBox&>(dialog).text().toStdString();
        Press(dialog, "OK");
    });
    Click(form->chk02a);  // leaves the panel
    EXPECT_FALSE(told.empty());
    EXPECT_TRUE(form->sp01->ContainsControl(form->ActiveControl()));
    EXPECT_TRUE(form->chk02a->Checked());  // the click did not happen
    EXPECT_EQ(QApplication::focusWidget(), ViewOf(form->ActiveControl())->FocusWidget());
}

// F2 in a date field opens the shell's date picker; the day picked there is
// the field's date.
TEST_F(CustomsJobView, F2InADateFieldPicksADay) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    ClickStart(form->sp01->BeginEdit);
    OnNextDialog([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "DayPicker");
        auto* calendar = dialog.findChild<QCalendarWidget*>(QStringLiteral("Calendar"));
        ASSERT_TRUE(calendar);
        calendar->setSelectedDate(QDate(2026, 7, 1));
        Press(dialog, "OK");
    });
    Key(form->sp01->BeginEdit, Qt::Key_F2);
    EXPECT_EQ(form->sp01->BeginEdit->Text(), "2026/07/01");
    EXPECT_EQ(WidgetOf<QLineEdit>(form->sp01->BeginEdit)->text().toStdString(), "2026/07/01");
}

TEST_F(CustomsJobView, EscapeCancelsTheModalForm) {
    TfrmVTAJ52* form = OpenOnScreen();
    agent_->Then([this, form] { Key(form->sp01->BeginEdit, Qt::Key_Escape); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(Application().Diagnostics().empty()) << Application().Diagnostics().front();
    Application().ClearDiagnostics();
}

// The same choices made by input through the windows and by a run request
// queue the same job.
TEST_F(CustomsJobView, InputQueuesTheJobARunRequestQueues) {
    TfrmVTAJ52* form = OpenOnScreen();
    form->Show();
    Settle();
    ClickStart(form->sp01->BeginEdit);
    Type(form->sp01->BeginEdit, "20261231");
    Key(form->sp01->BeginEdit, Qt::Key_Tab);
    Type(form->sp01->FinalEdit, "20260701");
    // F2 in the handbook list opens the lookup window; the person checks the
    // first handbook and confirms.
    Click(form->SP03->ListView);
    EXPECT_EQ(form->ActiveControl(), form->SP03->ListView);
    std::string offered;
    OnNextDialog([&offered](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "LookupWindow");
        auto* rows = dialog.findChild<QTreeWidget*>(QStringLiteral("Rows"));
        ASSERT_TRUE(rows && rows->topLevelItemCount() > 0);
        offered = rows->topLevelItem(0)->text(0).toStdString();
        rows->setFocus();
        rows->setCurrentItem(rows->topLevelItem(0));
        QTest::keyClick(rows, Qt::Key_Space);
        Press(dialog, "OK");
    });
    Key(form->SP03->ListView, Qt::Key_F2);
    ASSERT_FALSE(offered.empty());
    ASSERT_EQ(form->SP03->Items()->Count(), 1);
    EXPECT_EQ(form->SP03->Items()->Item(0)->Caption(), offered);
    Click(form->chk02f);
    EXPECT_FALSE(form->chk02f->Checked());
    ExpectShowsModel(*form);

    // "后台处理", then the confirmation with the job's number.
    std::string confirmed;
    OnNextDialog([&confirmed](QWidget& dialog) {
        confirmed = static_cast<QMessageBox&>(dialog).text().toStdString();
        Press(dialog, "OK");
    });
    EXPECT_EQ(WidgetOf<QPushButton>(form->btnOk)->text().toStdString(), "后台处理");
    Click(form->btnOk);
    // Queued and confirmed, the form has closed itself (and is gone).
    EXPECT_TRUE(Closed());
    form_ = nullptr;
    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_NE(confirmed.find(Jobs()[0].Id), std::string::npos) << confirmed;

    // The same conditions as a run request.
    TfrmVTAJ52* requested = Open();
    requested->ApplyRequest(RunRequestBlock(runmode::SubmitQuietly, {{"sp01", RangeValue("2026/07/01", "2026/12/31")},
                                                                     {"SP03", ListValue({{offered}})},
                                                                     {"chk02f", Variant("N")}}));
    const int requestedResult = requested->ResultCode;
    EXPECT_EQ(requestedResult, 1) << requested->MessageLog();
    EXPECT_TRUE(Closed());
    form_ = nullptr;
    const std::vector<test::StoredJob> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    const Variant byInput = ArrayElement(jobs[0].Params, jobparams::Values);
    const Variant byRequest = ArrayElement(jobs[1].Params, jobparams::Values);
    for (int slot = 1; slot <= 8; ++slot) {
        // The list carries what the lookup window gave: its first column is the request's.
        if (slot == 2) {
            EXPECT_EQ(ReadListValue(byInput[slot])->at(0).at(0), ReadListValue(byRequest[slot])->at(0).at(0));
            continue;
        }
        EXPECT_EQ(byInput[slot].ToJson(), byRequest[slot].ToJson()) << slot;
    }
    EXPECT_EQ(ArrayElement(jobs[0].Params, jobparams::Captions).ToJson(),
              ArrayElement(jobs[1].Params, jobparams::Captions).ToJson());
}

}  // namespace
}  // namespace zb
