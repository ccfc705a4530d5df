/*
 * Drives one batch job form for a host through the controller interface. OpenJob creates the form
 * on its first call from the registered job-form class and hooks the form's show, hide and destroy
 * events, so each event runs the form's own handler first and then the base controller's. The
 * other calls act only while Form is set, and otherwise return -1, 0, cancel or an empty text.
 * DoDestroy keeps the form's result before it goes and clears Form, after which IsClosed is true.
 */
#include "plugin/DLLBTCtrller.h"

#include "platform/core/Published.h"
#include "platform/os/Module.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"
#include "plugin/DLLRegistration.h"
#include "util/LibStrs.h"

namespace zb {

ZB_PUBLISHED(TDLLBTCtrller){};

// Makes this class the controller class the library creates; the start-up block calls it before it
// assigns the job-form class.
void RegisterBatchController() { DLLControllerClass() = TDLLControllerClass::Of<TDLLBTCtrller>(); }

TDLLBTCtrller::~TDLLBTCtrller() {
    if (Form) CloseJob();
}

std::string TDLLBTCtrller::GetFormVersion() { return Form ? Form->JobIdentText() : std::string(); }

WordBool TDLLBTCtrller::GetVisible() { return Form && Form->JobForm().Visible() ? WordTrue : WordFalse; }

void TDLLBTCtrller::SetVisible(WordBool Value) {
    if (!Form) return;
    TForm& form = Form->JobForm();
    form.SetVisible(Value != 0);
    if (Value == 0) return;
    // A minimized form is restored first; otherwise showing it and bringing it to the front would
    // leave it minimized.
    if (form.WindowState() == TWindowState::wsMinimized) form.SetWindowState(TWindowState::wsNormal);
    SetForegroundWindow(form.Handle());
}

std::uint32_t TDLLBTCtrller::GetHandle() { return Form ? static_cast<std::uint32_t>(Form->JobForm().Handle()) : 0; }

std::int32_t TDLLBTCtrller::OpenJob(Variant Params) {
    const Variant login = Params;
    if (!Form) {
        const TJobFormClass& cls = frmBaseBatchClass();
        // The job-form class must be assigned before the first OpenJob, or no form can be made.
        if (!cls) throw Exception("ZEB DLL Internal Error :\rNot Assign \"frmBaseBatchClass\" varible");
        Form = cls.Create(nullptr);
        Form->SetModuleFileName(ThisModuleFileName());
        Form->SetJobHostObject(HostObject);
        DoCreated(this);
    }
    HookForm();
    // 0 when the form accepts the login parameters, -1 when it refuses them; a second OpenJob
    // reuses the form and only reloads them.
    return Form->LoadParams(login) ? 0 : -1;
}

void TDLLBTCtrller::HookForm() {
    // A second OpenJob finds this controller's own handlers installed; saving
    // them as the form's would make every show, hide or destroy call itself
    // without end, so the form's own handlers stay saved and nothing is re-hooked.
    TForm& form = Form->JobForm();
    const TNotifyEvent ownShow = Handler<&TDLLBTCtrller::DoShow>(this);
    if (form.OnShow == ownShow) return;
    OldOnShow = form.OnShow;
    form.OnShow = ownShow;
    OldOnHide = form.OnHide;
    form.OnHide = Handler<&TDLLBTCtrller::DoHide>(this);
    OldOnDestroy = form.OnDestroy;
    form.OnDestroy = Handler<&TDLLBTCtrller::DoDestroy>(this);
}

std::int32_t TDLLBTCtrller::Apply(const Variant& envelope) {
    try {
        Form->ApplyRequest(envelope);
        return 0;
    } catch (...) {
        // The host expects a result code, never an exception, from a run request.
        return -1;
    }
}

std::int32_t TDLLBTCtrller::SetParams(Variant Params) {
    if (!Form || Params.IsNull() || !Params.IsArray()) return -1;
    return Apply(Params);
}

std::int32_t TDLLBTCtrller::SetParam(std::int32_t Code, Variant Value) {
    if (!Form || Code != 5) return -1;
    // Only code 5 is taken. Its value is wrapped as [False, Value], the shape of the inner part of
    // a run-request block with its use-names flag off.
    return Apply(VarArrayOf({Variant(false), Value}));
}

Variant TDLLBTCtrller::RunModal() {
    if (!Form) return Variant(mrCancel);
    return Variant(static_cast<int>(Form->JobForm().ShowModal()));
}

void TDLLBTCtrller::CloseJob() {
    if (!Form) return;
    TForm& form = Form->JobForm();
    // A form already being destroyed is not freed a second time.
    if (form.IsDestroying()) return;
    form.Free();
}

std::int32_t TDLLBTCtrller::GetResults(Variant& Values) {
    if (!Form) return -1;
    // Bounds 0..3: user ID, company ID, program code and program name.
    Variant result = VarArrayCreate({0, 3}, VarType::Variant);
    result[0] = Variant(Form->JobUserID());
    result[1] = Variant(Form->JobCompanyID());
    result[2] = Variant(Form->JobProgramCode());
    result[3] = Variant(Form->JobProgramName());
    Values = result;
    return 0;
}

bool TDLLBTCtrller::IsClosed() { return Form == nullptr; }

void TDLLBTCtrller::DoShow(TObject* Sender) {
    if (OldOnShow.Assigned()) OldOnShow(Sender);
    TDLLBaseController::DoShow(Sender);
}

void TDLLBTCtrller::DoHide(TObject* Sender) {
    if (OldOnHide.Assigned()) OldOnHide(Sender);
    TDLLBaseController::DoHide(Sender);
}

void TDLLBTCtrller::DoDestroy(TObject* Sender) {
    if (Form) {
        // The outcome is read while the form still exists, before the form's own destroy handler
        // runs.
        ResultCode = Form->JobResultCode();
        // The outcome as the host reads it: texts are wide texts.
        ResultData = WideTexts(Form->JobResultData());
        if (OldOnDestroy.Assigned()) OldOnDestroy(Sender);
        TDLLBaseController::DoDestroy(Sender);
    }
    // Form is cleared even when no form was set, so IsClosed is true from here on and every other
    // call sees no form.
    Form = nullptr;
}

}  // namespace zb
