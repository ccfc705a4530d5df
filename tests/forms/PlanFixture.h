// A job form with one control of each kind a plan keeps, and a plan server
// of the tests' own that keeps its plans in memory and tells every call made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"
#include "platform/remote/AutoObject.h"
#include "platform/remote/ClientDataSet.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestSupport.h"
#include "util/JobParams.h"

namespace zb {

class TfrmPlanProbe : public TfrmBaseGene {
    ZB_CLASS(TfrmPlanProbe, TfrmBaseGene)

public:
    // Each control is created with this form as owner and tsOption1 as parent, under the name that
    // plan entries such as "edCust.text" or "sp02.style" look it up by, so renaming one makes
    // every entry that uses it find no component.
    explicit TfrmPlanProbe(TComponent* owner) : TfrmBaseGene(owner) {
        edCust = Make<TEdit>(this, tsOption1, "edCust", 8, 8, 100, 21);
        chkAll = Make<TCheckBox>(this, tsOption1, "chkAll", 8, 32, 100, 17, "全部");
        cboKind = Make<TComboBox>(this, tsOption1, "cboKind", 8, 52, 100, 21);
        // Three items, so index 2 is the highest index a plan can put back; the codec tests apply
        // 2 and check that the count stays 3.
        cboKind->Items()->SetText("进口\n出口\n内销\n");
        sp02 = Make<TSelectPanel>(this, tsOption1, "sp02", 8, 76, 292, 49, "编号");
        // Each panel keeps a fixed style, and its plan line begins with that style's name:
        // sp_Range, sp_Discrete or sp_UserChoice.
        sp02->SetStyle(TSelectStyle::sp_Range);
        spList = Make<TSelectPanel>(this, tsOption1, "spList", 8, 130, 162, 106, "清单");
        spList->SetStyle(TSelectStyle::sp_Discrete);
        spChoice = Make<TSelectPanel>(this, tsOption1, "spChoice", 180, 130, 162, 106, "任选");
        spChoice->SetStyle(TSelectStyle::sp_UserChoice);
        // A plain mask edit until a test names it in SetDateFields; applying a date to it then
        // also sets its edit mask to DateMask().
        edDue = Make<TMaskEdit>(this, tsOption1, "edDue", 8, 240, 85, 21);
        chkBit = Make<TBitCheckBox>(this, tsOption1, "chkBit", 100, 240, 80, 17, "位图");
        lblNote = Make<TLabel>(this, tsOption1, "lblNote", 8, 264, 100, 17, "说明");
    }

    // Records one line per call; the codec tests expect a before call even for entries whose
    // property is passed over.
    void BeforeApplyValue(TComponent* component, const std::string& line) override {
        hooks.push_back("before " + component->Name() + " " + line);
    }
    // The codec tests expect no after call for select panels or for a class-valued entry, so
    // entries without an after line are expected.
    void AfterApplyValue(TComponent* component, const std::string& line) override {
        hooks.push_back("after " + component->Name() + " " + line);
    }

    TEdit* edCust;
    TCheckBox* chkAll;
    TComboBox* cboKind;
    TSelectPanel* sp02;
    TSelectPanel* spList;
    TSelectPanel* spChoice;
    TMaskEdit* edDue;
    TBitCheckBox* chkBit;
    TLabel* lblNote;
    // Hook calls in the order they came; tests clear it before comparing a later apply.
    std::vector<std::string> hooks;
};

namespace test {

// The plan calls of the application server, on plans held in memory.
class PlanServer {
public:
    // One stored plan, with its fields in the order of the pvdConSave columns NCONDITION, CREATOR,
    // PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION.
    struct Plan {
        std::string Name, User, Program, Date, Controls, Values;
    };

    // Each method records its call in Calls before doing anything else, so refused calls are
    // counted too; each method's trailing number matches how many arguments its lambda reads.
    PlanServer() : object_(std::make_shared<TAutoObject>("TPlanServer")) {
        object_->Method(
            "LoadTable",
            [this](TAutoObject::Args& a) {
                Called("LoadTable " + Text(a[0], 0) + " " + Text(a[0], 1));
                // The provider filters by the user and program kept here, so LoadTable must come
                // before the data packet is built.
                user_ = Text(a[0], 0);
                program_ = Text(a[0], 1);
                return Variant(std::string());
            },
            1);
        object_->Method(
            "InsertConTable",
            [this](TAutoObject::Args& a) {
                Called("InsertConTable " + Text(a[0], 0));
                // Kept before the Answer check, so tests can read the array of a save the server
                // refused.
                inserted = a[0];
                // A non-empty Answer is handed back as the refusal and nothing is stored; an empty
                // string means done.
                if (!Answer.empty()) return Variant(Answer);
                // Positions 0 to 5 become name, user, program, date, controls and values; the flag
                // at position 6 is not stored.
                Plans.push_back(
                    {Text(a[0], 0), Text(a[0], 1), Text(a[0], 2), Text(a[0], 3), Text(a[0], 4), Text(a[0], 5)});
                return Variant(std::string());
            },
            1);
        object_->Method(
            "DeleteConTable",
            [this](TAutoObject::Args& a) {
                Called("DeleteConTable " + Text(a[0], 0));
                if (!Answer.empty()) return Variant(Answer);
                // Removes every plan with that name, whatever its user or program.
                std::erase_if(Plans, [&](const Plan& p) { return p.Name == Text(a[0], 0); });
                return Variant(std::string());
            },
            1);
        object_->Method(
            "ChangeConName",
            [this](TAutoObject::Args& a) {
                Called("ChangeConName " + Text(a[0], 0) + " -> " + Text(a[1], 0));
                if (!Answer.empty()) return Variant(Answer);
                for (Plan& p : Plans)
                    if (p.Name == Text(a[0], 0)) p.Name = Text(a[1], 0);
                return Variant(std::string());
            },
            2);
        TProviderTable providers;
        // Only plans of the user and program from the last LoadTable become rows.
        providers.Add("pvdConSave", [this] {
            std::vector<std::vector<Variant>> rows;
            for (const Plan& p : Plans)
                if (p.User == user_ && p.Program == program_)
                    rows.push_back({Variant(p.Name), Variant(p.User), Variant(p.Program), Variant(p.Date),
                                    Variant(p.Controls), Variant(p.Values)});
            return MakeDataPacket({"NCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE", "SCONDITION", "VCONDITION"},
                                  rows);
        });
        providers.PublishOn(*object_);
    }

    // Wraps the same shared object on each call, so every form from NewForm talks to this one
    // server and its Plans.
    Variant Object() const { return Variant(std::static_pointer_cast<IDispatch>(object_)); }
    void Add(const std::string& name, const std::string& controls = "", const std::string& values = "",
             const std::string& date = "20240105") {
        // Stores the plan under u1 and VTAJ52, the login NewForm sets, so the form's list shows
        // it.
        Plans.push_back({name, "u1", "VTAJ52", date, controls, values});
    }

    std::vector<Plan> Plans;
    std::vector<std::string> Calls;
    Variant inserted;    // the last InsertConTable array
    std::string Answer;  // what the changing calls answer (empty: done)

private:
    static std::string Text(const Variant& array, int position) { return VarToStr(ArrayElement(array, position)); }
    void Called(std::string call) { Calls.push_back(std::move(call)); }

    std::shared_ptr<TAutoObject> object_;
    std::string user_, program_;
};

// The probe form with its login state set and the plan server attached.
class PlanFormTest : public ::testing::Test {
protected:
    // Clearing first makes Dialogs() count only the requests of this test.
    void SetUp() override {
        HeadlessDialogs().Clear();
        form = NewForm();
    }
    void TearDown() override {
        if (form) form->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    // The form has no owner; TearDown frees only `form`, so tests free the forms they make here.
    // Sys001 "1" with Sys002 "/" make dates show as "2026/07/01", as the codec tests read back.
    TfrmPlanProbe* NewForm() {
        auto* f = TCustomForm::Create<TfrmPlanProbe>(nullptr);
        f->UserID = "u1";
        f->ProgramCode = "VTAJ52";
        f->AppServer = server.Object();
        f->MainMidas->SetAppServer(server.Object());
        f->SysInfoList->SetValues("Sys001", "1");
        f->SysInfoList->SetValues("Sys002", "/");
        return f;
    }
    const std::vector<TDialogRequest>& Dialogs() { return HeadlessDialogs().Requests(); }

    TempRegistry registry;  // no profile: no code conversion
    PlanServer server;
    TfrmPlanProbe* form = nullptr;
};

}  // namespace test
}  // namespace zb
