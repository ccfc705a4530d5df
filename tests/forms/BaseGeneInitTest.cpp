// The general job form's initialisation against the reference client shell's
// object and the application server (in this process and over the socket),
// and its keyboard, page and help handling.
#include <gtest/gtest.h>

#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"
#include "platform/remote/AutoObject.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "support/TempSuiteHome.h"

namespace zb {

// A job form as the option form makes it: it names the application server
// object; everything else is the general form's.
class TfrmGeneTest : public TfrmBaseGene {
    ZB_CLASS(TfrmGeneTest, TfrmBaseGene)

public:
    // The date field sits on the first option page, and its exit handler only counts calls, so a
    // test can tell whether the handler still belongs to the field after the general form's setup.
    explicit TfrmGeneTest(TComponent* owner) : TfrmBaseGene(owner) {
        SetName("frmVTAJ52");
        edDate = new TEdit(this);
        edDate->SetName("edDate");
        edDate->SetParent(tsOption1);
        edDate->OnExit = [this](TObject*) { ++ownExits; };
    }
    void InitJobSettings() override {
        // The base settings run first, and only then is the field registered as a date field. The
        // login tests check that this registration leaves the field's own exit handler in place.
        TfrmBaseGene::InitJobSettings();
        SetDateFields("edDate");
    }
    // Does not call the inherited version, so the socket connection asks for this server object
    // alone.
    void ConfigureConnection(TSocketConnection& connection) override {
        connection.SetServerName("ReportCounterS.dmReportCounter");
    }
    TEdit* edDate;
    int ownExits = 0;  // calls of the date field's own exit handler
};
ZB_PUBLISHED(TfrmGeneTest){};

namespace {

// Tells whether a component is still alive.
class Watch : public TComponent {
public:
    // Has no owner, so it outlives the form it watches. Asking for a free notification is what
    // makes Notification run when the form is destroyed, whether a test frees it or it frees
    // itself.
    explicit Watch(TComponent* watched) : TComponent(nullptr), watched_(watched) { watched->FreeNotification(this); }
    bool Gone() const { return watched_ == nullptr; }

protected:
    // Only the removal of the watched component clears the pointer, and from then on Gone()
    // reports true. Removals of other components are ignored.
    void Notification(TComponent* c, TOperation op) override {
        if (op == TOperation::opRemove && c == watched_) watched_ = nullptr;
    }

private:
    // Only compared, never dereferenced, so it may be cleared after the form is gone.
    TComponent* watched_;
};

Variant Login(int elements) {
    std::vector<Variant> items = {Variant("admin"), Variant("DEMO"), Variant("DEMODB"), Variant(0), Variant("extra")};
    // Keeps the first `elements` login items. For example, Login(4) drops "extra" and gives a
    // login one element short, while Login(5) gives all five.
    items.resize(static_cast<std::size_t>(elements));
    return VarArrayOf(items);
}

class BaseGeneInit : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests skip with the home's error when the temporary suite home could not be prepared.
        // The dialog recorder is emptied so each test sees only its own requests.
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        HeadlessDialogs().Clear();
    }
    void TearDown() override {
        // A form that already closed itself has been freed through its own messages, so it is
        // freed here only while the watch still sees it.
        if (form_ && !watch_->Gone()) form_->Free();
        // Lets any close or free that was posted to the message queue finish before the next test
        // starts.
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    // A form as the controller makes it: module name, host object.
    TfrmGeneTest* NewForm(const std::string& module = "/opt/zb/VTAJ52C.so") {
        // The watch is attached straight after creation so that any later close is seen. The
        // module path is what the program code comes from, as ProgramCodeOf shows:
        // "/opt/zb/VTAJ52C.so" gives VTAJ52.
        form_ = TCustomForm::Create<TfrmGeneTest>(nullptr);
        watch_ = std::make_unique<Watch>(form_);
        form_->SetModuleFileName(module);
        form_->HostObject = home_.HostObject();
        return form_;
    }
    bool Closed() {
        // The self-close the form starts becomes visible only once pending messages are processed,
        // so the watch is asked only after that.
        Application().ProcessMessages();
        return watch_->Gone();
    }

    test::TempSuiteHome home_;
    TfrmGeneTest* form_ = nullptr;
    std::unique_ptr<Watch> watch_;
};

TEST_F(BaseGeneInit, FiveElementLoginInitialisesAgainstTheInProcessServer) {
    TfrmGeneTest* form = NewForm();
    // LoadParams returns true on a complete initialisation. On failure the message log is printed
    // to show which step reported.
    ASSERT_TRUE(form->LoadParams(Login(5))) << form->MessageLog();
    EXPECT_EQ(form->UserID, "admin");
    EXPECT_EQ(form->CompanyID, "DEMO");
    EXPECT_EQ(form->CompanyDB, "DEMODB");
    EXPECT_EQ(form->HostExtra.ToString(), "extra");
    // The program code comes from the module name, and the server class is built from that code.
    // The program name, kind and environment count come from the suite home's data.
    EXPECT_EQ(form->ProgramCode, "VTAJ52");
    EXPECT_EQ(form->ServerClass, "VTAJ52S.Class1");
    EXPECT_EQ(form->ProgramName, "海关资料采集");
    EXPECT_EQ(form->FormTitle, form->ProgramName);
    EXPECT_EQ(form->CaptionSuffix, "演示公司");
    EXPECT_EQ(form->EnvCount, 9);
    EXPECT_EQ(form->ProgramKind, "R");
    EXPECT_TRUE(form->LocalServer);
    EXPECT_FALSE(form->AppServer.IsEmpty());
    EXPECT_NO_THROW(form->AppServer.Get("SQLType"));
    EXPECT_TRUE(form->Validator.IsArray() || !form->Validator.IsEmpty());
    // Loading parameters does not show the form; showing is the controller's separate step.
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->MessageLog(), "");
    EXPECT_FALSE(Closed());

    // Initialised once: a second login changes nothing.
    EXPECT_FALSE(form->LoadParams(VarArrayOf({Variant("u2"), Variant("C2"), Variant("DB2"), Variant(0), Variant(1)})));
    EXPECT_EQ(form->UserID, "admin");
    EXPECT_EQ(form->CompanyID, "DEMO");
}

// A login without a company leaves CompanyID empty; a second one is refused
// all the same, so a date field keeps its own handler and the first user stays.
TEST_F(BaseGeneInit, ALoginWithoutACompanyIsStillTakenOnce) {
    TfrmGeneTest* form = NewForm();
    // The return value is not checked here; only the empty CompanyID that results is.
    form->LoadParams(VarArrayOf({Variant("admin"), Variant(""), Variant("DEMODB"), Variant(0), Variant(1)}));
    ASSERT_EQ(form->CompanyID, "");
    EXPECT_FALSE(form->LoadParams(Login(5)));
    EXPECT_EQ(form->UserID, "admin");
    EXPECT_EQ(form->CompanyID, "");
    // Calls the handler the field holds now. A count of 1 shows it is still the one set in the
    // constructor.
    form->edDate->OnExit(form->edDate);
    EXPECT_EQ(form->ownExits, 1);
}

TEST_F(BaseGeneInit, ShortLoginReportsAndTheFormClosesItself) {
    TfrmGeneTest* form = NewForm();
    // Four elements lack the host's extra item, so loading fails before any server is reached.
    EXPECT_FALSE(form->LoadParams(Login(4)));
    // Reported, then reported once more by the connection step, then the
    // connection failure itself.
    const std::string log = form->MessageLog();
    // Position 0 means the log begins with this code, so it was the first message reported.
    EXPECT_EQ(log.find("E;000038"), 0u) << log;
    EXPECT_NE(log.find("E;000006"), std::string::npos) << log;
    EXPECT_TRUE(Closed());
}

TEST_F(BaseGeneInit, FormOfAnotherProgramIsReportedAndCloses) {
    // The module gives the code ABCD12 while the form's name carries VTAJ52. Loading still returns
    // true, yet E;000036 is logged and the form closes.
    TfrmGeneTest* form = NewForm("/opt/zb/ABCD12C.so");
    EXPECT_TRUE(form->LoadParams(Login(5)));
    EXPECT_NE(form->MessageLog().find("E;000036"), std::string::npos);
    EXPECT_TRUE(Closed());
}

TEST_F(BaseGeneInit, WithoutAHostObjectTheInitialisationFails) {
    TfrmGeneTest* form = NewForm();
    form->HostObject = Variant();
    EXPECT_FALSE(form->LoadParams(Login(5)));
    // rfind with position 0 tests whether the log starts with "E;-1;", the code reported when
    // there is no host object to ask.
    EXPECT_EQ(form->MessageLog().rfind("E;-1;", 0), 0u) << form->MessageLog();
}

TEST_F(BaseGeneInit, UnreachableServerReportsE000006AndCloses) {
    home_.SetClientServer("127.0.0.2", 9);  // loopback, but nobody listens there
    TfrmGeneTest* form = NewForm();
    EXPECT_FALSE(form->LoadParams(Login(5)));
    EXPECT_NE(form->MessageLog().find("E;000006"), std::string::npos);
    // Once a client server address is configured, the form takes the socket path even though the
    // connection fails.
    EXPECT_FALSE(form->LocalServer);
    EXPECT_TRUE(Closed());
}

TEST_F(BaseGeneInit, RemoteServerIsReachedOverTheSocket) {
    test::AppServerDaemon daemon(home_.Database());
    // A port above zero shows the daemon came up; otherwise the rest of the test would only repeat
    // the unreachable-server case.
    ASSERT_GT(daemon.Port(), 0);
    home_.SetClientServer("localhost", daemon.Port());
    TfrmGeneTest* form = NewForm();
    ASSERT_TRUE(form->LoadParams(Login(5))) << form->MessageLog();
    EXPECT_FALSE(form->LocalServer);
    EXPECT_TRUE(form->MainMidas->Connected());
    // Calls the rights method over the live socket connection with database, user, program code
    // and an empty fourth element. An array back shows the round trip worked.
    Variant rights = form->AppServer.Call(
        "GetPower", {VarArrayOf({Variant("DEMODB"), Variant("admin"), Variant("VTAJ52"), Variant("")})});
    EXPECT_TRUE(VarIsArray(rights));
}

TEST_F(BaseGeneInit, PublicEditionShowsItsMarkInTheCaption) {
    // Writes ProductID 5 into the system table before the form is made, so initialisation reads
    // it.
    home_.Execute({"INSERT INTO ZEBSYS VALUES ('ProductID', '5')"});
    TfrmGeneTest* form = NewForm();
    ASSERT_TRUE(form->LoadParams(Login(5)));
    EXPECT_EQ(form->ProductID, 5);
    form->Show();
    // The caption is the program name, the edition mark for ProductID 5 and the company suffix in
    // brackets. Showing also activates the first page and converts the form's texts.
    EXPECT_EQ(form->Caption(), "海关资料采集-普及版[演示公司]");
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 0);
    EXPECT_TRUE(form->Converted);
}

TEST(BaseGeneSettings, ProgramCodeComesFromTheModuleFileName) {
    // In these cases the code is the first six characters of the file name, for a library or an
    // executable alike. A name shorter than six comes back whole, extension included.
    struct Case {
        const char* file;
        bool library;
        const char* code;
    } cases[] = {
        {"/opt/zb/VTAJ52C.so", true, "VTAJ52"},
        {"ABCD12X.dll", true, "ABCD12"},
        {"AB.dll", true, "AB.dll"},  // never fewer than six characters
        {"/usr/bin/KXTest60.exe", false, "KXTest"},
    };
    for (const auto& c : cases) EXPECT_EQ(TfrmBaseGene::ProgramCodeOf(c.file, c.library), c.code) << c.file;
}

TEST(BaseGeneSettings, UserRightsRecordFillsTheFlagsAndTheLimitation) {
    // Made without a module or a host; only the parsing of the rights record is exercised, and the
    // form is freed by hand at the end.
    auto* form = TCustomForm::Create<TfrmBaseGene>(nullptr);
    const std::string sep(1, '\x03');
    // Element 1 is a comma-separated text: program right, two options, a flag string, then two
    // notes. Element 4 and the items of the array in element 5 form the limitation text.
    form->LoadUserRights(VarArrayOf({Variant(), Variant("A,Y,N,NNNNNNYN,e5,e6"), Variant("r2"), Variant("r3"),
                                     Variant("BASE"), VarArrayOf({Variant(2), Variant("x1"), Variant("x2")})}));
    EXPECT_EQ(form->UserRights.ProgramRight, "A");
    EXPECT_TRUE(form->UserRights.FirstOption);
    EXPECT_FALSE(form->UserRights.SecondOption);
    EXPECT_EQ(form->UserRights.SecondNote, "e6");
    EXPECT_EQ(form->UserRights.Element3, "r3");
    EXPECT_TRUE(form->F2Flag1);   // 7th flag "Y"
    EXPECT_FALSE(form->F2Flag2);  // 8th flag "N"
    // Each part is followed by the \x03 separator, so the limitation text here is "BASE", "2",
    // "x1" and "x2", each ending in \x03.
    EXPECT_EQ(form->BaseLimited, "BASE" + sep + "2" + sep + "x1" + sep + "x2" + sep);

    // A short flag text counts its missing characters as "N".
    form->LoadUserRights(
        VarArrayOf({Variant(), Variant("A,Y,Y,NN"), Variant(""), Variant(""), Variant(""), VarArrayOf({Variant(0)})}));
    // "NN" has only two characters, so the 7th and 8th flags are taken as "N" and both flags
    // clear.
    EXPECT_FALSE(form->F2Flag1);
    EXPECT_FALSE(form->F2Flag2);
    form->Free();
}

// ---- keys, pages, help ------------------------------------------------------

class BaseGeneKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The plain general form is used, so only its own key, page and help handling is
        // exercised.
        form = TCustomForm::Create<TfrmBaseGene>(nullptr);
        watch = std::make_unique<Watch>(form);
        auto host = std::make_shared<TAutoObject>("THelpRecorder");
        // Each CallHelp call records its first argument. The F1 test reads it as an array of
        // system and help number.
        host->Method("CallHelp", [this](TAutoObject::Args& a) {
            helpCalls.push_back(a[0]);
            return Variant();
        });
        form->HostObject = Variant(DispatchPtr(host));
        // Tab orders 0, 1 and 2 put the memo, the edit and the grid in that order on the first
        // page.
        memo = Add<TMemo>("meNote", 0);
        edit = Add<TEdit>("edA", 1);
        grid = Add<TDrawGrid>("grd", 2);
        // Three columns with one fixed column leave columns 1 and 2 to edit, and two rows with
        // none fixed make row 1 the last.
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->SetFixedCols(1);
        grid->SetFixedRows(0);
        // Shown last, after all controls exist, so the first-focus rule sees them all.
        form->Show();
    }
    void TearDown() override {
        if (!watch->Gone()) form->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    template <class T>
    T* Add(const std::string& name, int tabOrder) {
        // Owned by the form so they are freed with it, and parented on the first page, which the
        // page and focus rules act on.
        auto* c = new T(form);
        c->SetName(name);
        c->SetParent(form->tsOption1);
        c->SetTabOrder(tabOrder);
        return c;
    }

    TfrmBaseGene* form = nullptr;
    std::unique_ptr<Watch> watch;
    std::vector<Variant> helpCalls;
    TMemo* memo = nullptr;
    TEdit* edit = nullptr;
    TDrawGrid* grid = nullptr;
};

TEST_F(BaseGeneKeys, ShowingFocusesTheFirstControlOfTheFirstPage) {
    EXPECT_EQ(form->ActiveControl(), memo);
    memo->SetEnabled(false);
    // With two pages, the first step goes to the system page, whose first control is the print
    // date.
    form->pgOption->SelectNextPage(true);
    EXPECT_EQ(form->ActiveControl(), form->edPrintDate);
    // The second step wraps round to the first page. There the disabled memo is passed over.
    form->pgOption->SelectNextPage(true);
    EXPECT_EQ(form->ActiveControl(), edit);  // tab order 0 is disabled: order 1
}

TEST_F(BaseGeneKeys, F1CallsTheHelpOfTheProgram) {
    // In these cases the system is the code's first three letters. The number is a prefix chosen
    // by the letters that follow (R 12, MR 82, AB 63, B 13), the code's last two digits and 0000.
    // X, or no digits at all, gives no call.
    struct Case {
        const char* code;
        const char* system;
        const char* number;  // empty: no help
    } cases[] = {
        {"ABCR05", "ABC", "12050000"},
        {"ABCMR12", "ABC", "82120000"},
        {"ABCAB07", "ABC", "63070000"},
        {"ABCB11", "ABC", "13110000"},
        {"ABCX05", "", ""},
        {"ABCM", "", ""},
    };
    for (const auto& c : cases) {
        helpCalls.clear();
        form->ProgramCode = c.code;
        edit->SetFocus();
        edit->PressKey(VK_F1);
        if (*c.number == 0) {
            EXPECT_TRUE(helpCalls.empty()) << c.code;
            continue;
        }
        // Exactly one call per F1 press; its argument holds the system at index 0 and the number
        // at index 1.
        ASSERT_EQ(helpCalls.size(), 1u) << c.code;
        EXPECT_EQ(helpCalls[0][0].ToString(), c.system);
        EXPECT_EQ(helpCalls[0][1].ToString(), c.number) << c.code;
    }
}

TEST_F(BaseGeneKeys, EnterMakesNewLinesOnAMemosFirstTwoLinesOnly) {
    // The memo starts with one line, so two Enters bring it to three.
    memo->SetFocus();
    memo->PressKey(VK_RETURN);
    memo->PressKey(VK_RETURN);
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(form->ActiveControl(), memo);
    memo->PressKey(VK_RETURN);  // on the third line Enter moves on
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(form->ActiveControl(), edit);
    edit->PressKey(VK_RETURN);
    EXPECT_EQ(form->ActiveControl(), grid);
}

TEST_F(BaseGeneKeys, EnterWalksAGridAndOpensARowAtItsEnd) {
    // Row 1 is the last row and column 1 the first editable column.
    grid->SetFocus();
    grid->MoveTo(1, 1);  // last row
    grid->PressKey(VK_RETURN);
    EXPECT_EQ(grid->Col(), 2);
    grid->PressKey(VK_RETURN);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);  // first column after the fixed one
    EXPECT_EQ(form->ActiveControl(), grid);
}

TEST_F(BaseGeneKeys, EnterOnAPageEndControlOpensTheNextPage) {
    // Only controls listed in PageEndControls move to the next page on Enter.
    form->PageEndControls.push_back(edit);
    edit->SetFocus();
    edit->PressKey(VK_RETURN);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 1);
    // On the last page it stays.
    form->PageEndControls.push_back(form->edPrintDate);
    // Unlike Ctrl+Tab, Enter at a page end does not wrap from the last page back to the first.
    form->edPrintDate->SetFocus();
    form->edPrintDate->PressKey(VK_RETURN);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 1);
}

TEST_F(BaseGeneKeys, ControlTabAndPageKeysWalkThePagesRoundAbout) {
    // Focus moves to the new page's control, so each later key is pressed on the current active
    // control, not on the edit.
    edit->SetFocus();
    edit->PressKey(VK_TAB, ssCtrl);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 1);
    form->ActiveControl()->PressKey(VK_NEXT, ssCtrl);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 0);
    form->ActiveControl()->PressKey(VK_TAB, ssCtrl | ssShift);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 1);
    form->ActiveControl()->PressKey(VK_PRIOR, ssCtrl);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 0);
}

TEST_F(BaseGeneKeys, APageChangeWaitsForTheFieldCheck) {
    // The handler runs during the page change, so it sees InPageChange set. Setting
    // ValidationFailed is how a field vetoes the move.
    bool sawPageChange = false;
    edit->OnExit = [&](TObject*) {
        sawPageChange = form->InPageChange;
        form->ValidationFailed = edit->Text() == "bad";
    };
    edit->SetFocus();
    edit->SetText("bad");
    // SelectNextPage returns false, the page stays, and InPageChange is cleared again after the
    // veto.
    EXPECT_FALSE(form->pgOption->SelectNextPage(true));
    EXPECT_TRUE(sawPageChange);
    EXPECT_FALSE(form->InPageChange);
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 0);
    edit->SetText("good");
    EXPECT_TRUE(form->pgOption->SelectNextPage(true));
    EXPECT_EQ(form->pgOption->ActivePageIndex(), 1);
}

TEST_F(BaseGeneKeys, TheSystemPageIsLaidOutTheFirstTimeItShows) {
    // Smaller than the system page needs, so the layout must enlarge the form.
    form->SetBounds(0, 0, 200, 90);
    form->pgOption->SetActivePageIndex(1);
    // The first showing of page 1 arranges it: the form grows to at least 315 by 110, and the
    // controls are placed and the font set.
    EXPECT_TRUE(form->SystemPageArranged);
    EXPECT_GE(form->Width(), 315);
    EXPECT_GE(form->Height(), 110);
    EXPECT_EQ(form->edPrintDate->Left(), 60);
    EXPECT_EQ(form->lblToday->Left(), 8);
    EXPECT_EQ(form->tsOption2->Font()->Size(), 9);
    // SystemPageArranged stops any second layout, so a control moved by hand keeps its place when
    // the page is shown again.
    form->edPrintDate->SetLeft(99);
    form->pgOption->SetActivePageIndex(0);
    form->pgOption->SetActivePageIndex(1);
    EXPECT_EQ(form->edPrintDate->Left(), 99);  // never again
}

TEST_F(BaseGeneKeys, EscapeClosesAndControlAltVShowsTheModulesProperties) {
    // The module file must exist in the build directory for the properties dialog to describe it.
    form->SetModuleFileName((test::BuildBinDir() / "VTAJ52C.so").string());
    edit->SetFocus();
    // The dialog request must name the module file.
    edit->PressKey('V', ssCtrl | ssAlt);
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Last().Kind, "Properties");
    EXPECT_NE(HeadlessDialogs().Last().Text.find("VTAJ52C.so"), std::string::npos);
    // Escape starts the close. The form is gone only after the queued messages are processed.
    edit->PressKey(VK_ESCAPE);
    Application().ProcessMessages();
    EXPECT_TRUE(watch->Gone());
}

TEST_F(BaseGeneKeys, MessagesFollowTheFormsSwitches) {
    // Leaving a half-filled form with Cancel raises no field messages.
    form->btnCancel->SetFocus();
    // With Cancel focused, both the reported message and the recorded error are dropped, so the
    // log stays empty.
    form->ReportMessage("E;000005");
    form->RecordError("lost");
    EXPECT_EQ(form->MessageLog(), "");

    edit->SetFocus();
    // A warning with a negative number is only logged; each log entry ends with "; ".
    form->ReportMessage("W;-000004;7");  // logged, never shown
    EXPECT_EQ(form->MessageLog(), "W;-000004;7; ");
    EXPECT_TRUE(HeadlessDialogs().Requests().empty());
    // An empty report clears the log.
    form->ReportMessage("");
    EXPECT_EQ(form->MessageLog(), "");

    // While a page change is validated only errors reach the user.
    form->InPageChange = true;
    // An information dialog is skipped during a page change and returns 0. An error is still shown
    // and returns a nonzero result.
    EXPECT_EQ(form->MessageDlg("note", TMsgDlgType::mtInformation, mbOKOnly), 0);
    EXPECT_TRUE(HeadlessDialogs().Requests().empty());
    EXPECT_NE(form->MessageDlg("broken", TMsgDlgType::mtError, mbOKOnly), 0);
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Last().Text, "broken");
    form->InPageChange = false;
}

}  // namespace
}  // namespace zb
