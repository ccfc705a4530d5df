// Direct processing: the job is registered with the application server, run
// at once (in this process when the server object lives here, else on the
// server), the program's notification messages go into the suite's message
// queue (in editions that write them), and the server is told how the run
// ended.
#include "env/AlertLog.h"
#include "forms/batch/BaseBatchCF.h"
#include "platform/core/DateTime.h"
#include "platform/core/TextUtils.h"
#include "platform/os/SysInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"
#if ZB_WITH_QUEUE_MESSAGES
#include "env/MessageQueue.h"
#endif

namespace zb {

namespace {

constexpr const char* kErrorAnswer = "ERROR";
#if ZB_WITH_QUEUE_MESSAGES
// The notification definitions of direct processing.
constexpr const char* kDirectRunKind = "6";
constexpr const char* kQueueLog = "MessageQueue";
#endif
// The workstation name as the system's computer-name call gives it.
constexpr std::size_t kComputerNameLength = 15;

std::string Workstation() {
    const std::string name = GetComputerName();
    return name.empty() ? "Unknown" : name.substr(0, kComputerNameLength);
}

// Enables a control again when the scope ends, however it ends.
class TReenable {
public:
    explicit TReenable(TControl& control) : control_(control) { control_.SetEnabled(false); }
    ~TReenable() { control_.SetEnabled(true); }
    TReenable(const TReenable&) = delete;
    TReenable& operator=(const TReenable&) = delete;

private:
    TControl& control_;
};

}  // namespace

void TfrmBaseBatch::btnQueryClick(TObject*) {
    TReenable reenable(*btnQuery);
    if (!CollectParams()) return;
    const std::string answer = RegisterJob();
    if (SameText(answer, kErrorAnswer)) {
        ReportSubmitFailure();
    } else {
        ResultCode = 1;
        ResultData = Variant(answer);
        if (!RunJob(answer)) {
            ReportRunFailure();
            return;
        }
#if ZB_WITH_QUEUE_MESSAGES
        try {
            WriteNotifications();
        } catch (const std::exception& e) {
            // The job has run: a result database that cannot be reached (or a
            // company database name that is none) is reported the way the
            // application reports errors, and the run is still recorded below.
            Application().HandleException(e);
        }
#endif
        if (ShowDoneMessage)
            MessageDlg(LangText("TfrmBaseBatch", "sOver", "处理完毕! ") + ForScreen(MessageTextLog()),
                       TMsgDlgType::mtInformation, mbOKOnly);
    }
    try {
        AppServer.Call("UpdateStatus1", {Variant(answer), Variant(MessageTextLog()), Variant::Date(Now())});
    } catch (const std::exception&) {
        // The run is over either way; a server that cannot record it changes nothing here.
    }
}

std::string TfrmBaseBatch::RegisterJob() {
    try {
        return VarToStr(AppServer.Call("Request1", {WideTexts(Params), Variant(Workstation())}));
    } catch (const std::exception&) {
        return kErrorAnswer;  // the server's description is asked next
    }
}

// In this process for a server object that lives here, else on the server.
// A job library that could not be found or loaded counts as a failed run,
// so nobody is told the job has finished.
bool TfrmBaseBatch::RunJob(const std::string& answer) {
    try {
        Variant values = NarrowTexts(ArrayElement(Params, jobparams::Values));
        const std::string numberText = answer.substr(0, 8) + "0001";
        if (IsLoopbackAddress(MainMidas->Address()))
            return RunInProcess(answer, ProgramCode, "", CompanyID, UserID, ServerClass, ProgramKind, CompanyDB, values,
                                1, numberText);
        std::vector<Variant> args = {Variant(answer), Variant(ProgramCode), Variant(""),          Variant(CompanyID),
                                     Variant(UserID), Variant(ServerClass), Variant(ProgramKind), Variant(CompanyDB),
                                     values,          Variant(1),           Variant(numberText),  Variant(ProductID)};
        AppServer.CallRef("ExecSvrDLL", args);
        return true;
    } catch (const std::exception& e) {
        RecordError(e.what());
        return false;
    }
}

void TfrmBaseBatch::ReportRunFailure() {
    MessageDlg(LangText("TfrmBaseBatch", "sReason", "有问题! 原因: ") + "\r" + ForScreen(MessageTextLog()),
               TMsgDlgType::mtError, mbOKOnly);
}

#if ZB_WITH_QUEUE_MESSAGES
// One message per notification definition of the program. A definition that
// cannot give one, or a row that cannot be written, is logged and the next
// definition goes on.
void TfrmBaseBatch::WriteNotifications() {
    if (!ADO1->Connected()) {
        Variant text;
        GetCounter("ResultConnectString", VarArrayOf({Variant("")}), text);
        ADO1->SetLoginPrompt(false);
        ADO1->SetConnectionString(VarToStr(text));
        ADO1->Open();
    }
    TMessageQueue queue(*ADO1, CompanyDB);
    for (const TNotifyDefinition& definition : queue.Definitions(ProgramCode, kDirectRunKind)) {
        TQueueMessage message;
        message.UserID = UserID;
        message.CompanyID = CompanyID;
        std::string reason;
        if (!MessageFromDefinition(definition.Definition, message, reason)) {
            WriteAlertLog(kQueueLog, ProgramCode + " notification " + definition.Key + " skipped: " + reason, 'D');
            continue;
        }
        try {
            queue.Write(message, queue.ServerStamp());
        } catch (const std::exception& e) {
            WriteAlertLog(kQueueLog, ProgramCode + " notification " + definition.Key + " not written: " + e.what(),
                          'D');
        }
    }
}
#endif

}  // namespace zb
