// The batch form: its resource, settings, the log-flag option slot and the
// host's run mode 5 (run directly, then close).
#include "forms/batch/BaseBatchCF.h"

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {

ZB_PUBLISHED(TfrmBaseBatch){};

namespace {

// The run mode in which the host asks for direct processing.
constexpr int kDirectRunMode = runmode::Direct;

}  // namespace

TfrmBaseBatch::TfrmBaseBatch(TComponent* owner) : TfrmBaseOpt(owner) {
#if ZB_WITH_QUEUE_MESSAGES
    ADO1 = std::make_unique<TZbADOConnection>();
#endif
    SetName("frmBaseBatch");
    BuildBatchResource();
}

TfrmBaseBatch::~TfrmBaseBatch() = default;

void TfrmBaseBatch::BuildBatchResource() {
    SetBounds(Left(), Top(), 500, 358);
    btnQuery = Make<TBitBtn>(this, Panel1, "btnQuery", 24, 7, 81, 28, "直接处理");
    btnQuery->SetHint("直接处理");
    btnQuery->SetShowHint(true);
    btnQuery->SetTabOrder(2);
    btnQuery->OnClick = Handler<&TfrmBaseBatch::btnQueryClick>(this);
    btnOk->SetCaption("后台处理");
    btnOk->SetHint("后台处理");
    btnOk->SetBounds(144, 7, 81, 29);
    btnCancel->SetBounds(263, 7, 81, 29);
    btnPeriod->SetBounds(383, 7, 81, 29);
    lblToday->SetCaption("作业日期");
    lblToday->SetLeft(28);
    grpGenTime->SetCaption("运行方式");
    chkLog = Make<TBitCheckBox>(this, tsOption2, "chkLog", 8, 210, 193, 14, "生成Log文档");
    chkLog->SetTabOrder(2);
}

void TfrmBaseBatch::InitJobSettings() {
    TfrmBaseOpt::InitJobSettings();
    ProgramKind.assign(1, 'B');  // (a literal here trips a false -Wrestrict of GCC 12)
    FrameSlots = 2;
    ShowDoneMessage = true;
}

bool TfrmBaseBatch::LoadParams(const Variant& login) {
    const bool ready = TfrmBaseOpt::LoadParams(login);
    btnQuery->SetEnabled(LocalServer);
    CheckDirectProcessing();
    return ready;
}

void TfrmBaseBatch::CheckDirectProcessing() {
    Variant master;
    if (!QueryTable("ADMMB", "11", false, master, VarArrayOf({Variant(UpperCase(ProgramCode))}))) return;
    if (IsEmptyOrNull(master)) return;
    if (VarToStr(ArrayElement(master, 3)) == "Y") btnQuery->SetEnabled(false);
}

bool TfrmBaseBatch::GetOptionCaptions(Variant& captions, int jobSlots) {
    const bool result = TfrmBaseOpt::GetOptionCaptions(captions, jobSlots);
    captions[jobSlots + 1] = CaptionPair(chkLog->Caption(), chkLog->Name());
    return result;
}

bool TfrmBaseBatch::GetOptionValues(Variant& values, int jobSlots) {
    const bool result = TfrmBaseOpt::GetOptionValues(values, jobSlots);
    values[jobSlots + 1] = Variant(YesNo(chkLog->Checked()));
    return result;
}

// Direct processing runs even when its button is disabled: the host asked for
// it. The button's handler is called as a click would (through the required-
// field check when there is one).
bool TfrmBaseBatch::RunRequestAction(int mode) {
    if (mode == kDirectRunMode) btnQuery->OnClick(btnQuery);
    Close();
    return TfrmBaseOpt::RunRequestAction(mode);
}

void TfrmBaseBatch::btnPeriodClick(TObject* sender) {
    TfrmBaseOpt::btnPeriodClick(sender);
    btnQuery->SetEnabled(!Periodic() && LocalServer);
    CheckDirectProcessing();
}

}  // namespace zb
