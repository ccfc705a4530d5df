// The portal's users: request, answer and the picker of one user.
#include "notify/PortalUser.h"

#include <memory>
#include <vector>

#include "env/XmlFunc.h"
#include "platform/core/Published.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "platform/xml/XmlDom.h"
#include "util/JobParams.h"

namespace zb {

namespace {

// This text starts every failure message the portal functions show.
constexpr const char* kCallError = "Call portal webservice error! ";
// What ends the first line of a failure message.
constexpr const char* kLineBreak = "\n\r";

// With the 8 MiB limit, 8 << 20 shifted right by 20 gives "larger than 8 MiB.".
std::string TooLarge() { return "The answer is larger than " + std::to_string(kMaxPortalAnswerBytes >> 20) + " MiB."; }

// The value of the field of that name in a record; empty when it has none.
std::string FieldValue(const XmlNode& record, const char* name) {
    // The record's child Field element whose name attribute matches is found, and its value
    // attribute is returned. For example, "Id" selects Field[@name='Id'].
    return GetAttr(record.SelectSingleNode(std::string("Field[@name='") + name + "']"), "value");
}

// Whether the portal's answer says it succeeded; the user is told otherwise.
bool AnswerSucceeded(const std::string& answer) {
    // The size is checked before parsing, so an oversized answer is never loaded.
    if (answer.size() > kMaxPortalAnswerBytes) {
        ShowMessage(std::string(kCallError) + kLineBreak + TooLarge());
        return false;
    }
    const XmlDocument doc = LoadXmlTextNormalized(answer);
    // The first Status element anywhere in the answer that carries a code attribute decides the
    // result. If there is none, the parser's error reason is added to the message when it has one.
    const XmlNode status = doc.SelectSingleNode("//Status[@code]");
    if (!status) {
        const std::string why = doc.ParseErrorReason();
        ShowMessage(std::string(kCallError) + kLineBreak + "The answer has no Status code" +
                    (why.empty() ? "." : ": " + why));
        return false;
    }
    // Only the code "0" is a success. Any other code shows the Description attribute of the first
    // Status element that has one.
    if (GetAttr(status, "code") == "0") return true;
    ShowMessage(std::string(kCallError) + kLineBreak +
                GetAttr(doc.SelectSingleNode("//Status[@Description]"), "Description"));
    return false;
}

}  // namespace

std::string PortalLocale(const std::string& sysCodePage) {
    if (sysCodePage == "936") return "zh_CN";
    if (sysCodePage == "950") return "zh_TW";
    return "ch_US";
}

std::string PortalUsersRequest(const std::string& userID, const std::string& companyID, const std::string& locale) {
    // The user, company and locale go through XmlEscape, so quotes or ampersands in them cannot
    // break the attributes. The password is always sent empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"" +
           XmlEscape(userID) + "\" password=\"\"/> " + "    <Connection application=\"QUARN\" source=\"\"/> " +
           "    <Organization name=\"" + XmlEscape(companyID) + "\"/> " + "    <Locale language=\"" +
           XmlEscape(locale) + "\"/> " + "  </Access> " + "  <RequestContent/> " + "</Request>";
}

std::string GetPortalUsers(const std::string& portalAddress, const std::string& userID, const std::string& companyID,
                           const std::string& sysCodePage) {
    // An empty address returns empty without making any call or showing any message.
    if (portalAddress.empty()) return {};
    const std::string request = PortalUsersRequest(userID, companyID, PortalLocale(sysCodePage));
    std::string answer;
    try {
        answer = CallWebService(portalAddress, kPortalUsersMethod, request);
    } catch (const std::exception& e) {
        // A call that throws is reported with the exception's text, and the result is empty.
        ShowMessage(std::string(kCallError) + e.what() + kLineBreak + "Result:" + answer);
        return {};
    }
    // An empty answer returns empty without a message. A failing Status has already been shown by
    // AnswerSucceeded.
    if (answer.empty() || !AnswerSucceeded(answer)) return {};
    return answer;
}

Variant ReadPortalUsers(const std::string& answer) {
    // The size limit is applied here too, because this function can be called with any text, not
    // only with the result of GetPortalUsers.
    if (answer.empty() || answer.size() > kMaxPortalAnswerBytes) return {};
    std::vector<Variant> users;
    // Every Record element at any depth becomes one [Id, Name] pair. A missing field becomes an
    // empty text.
    for (const XmlNode& record : LoadXmlTextNormalized(answer).SelectNodes("//Record"))
        users.push_back(VarArrayOf({Variant(FieldValue(record, "Id")), Variant(FieldValue(record, "Name"))}));
    return users.empty() ? Variant() : VarArrayOf(users);
}

// ---- the picker ----------------------------------------------------------------------

ZB_PUBLISHED(TfrmPortalUser){};

TfrmPortalUser::TfrmPortalUser(TComponent* owner) : TfrmZbDialog(owner) {
    SetName("frmPortalUser");
    SetCaption("Portal 用户信息查询");
    SetClientWidth(359);
    SetClientHeight(426);
    grUser = Make<TStringAlignGrid>(this, this, "grUser", 0, 0, 359, 388);
    grUser->SetColCount(2);
    grUser->SetRowCount(2);
    grUser->SetFixedCols(0);
    grUser->SetFixedRows(1);
    grUser->SetDefaultRowHeight(18);
    grUser->SetColWidths(0, 154);
    grUser->SetColWidths(1, 143);
    // Row selection with no goEditing means the user selects whole rows and cannot edit the cells.
    grUser->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    grUser->SetCells(0, 0, "用户编号");
    grUser->SetCells(1, 0, "用户名称");
    BitBtn1 = Make<TBitBtn>(this, this, "BitBtn1", 190, 396, 75, 25, "确定");
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(mrOk);
    BitBtn2 = Make<TBitBtn>(this, this, "BitBtn2", 274, 396, 75, 25, "取消");
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);
}

// The headers take the language's texts, as the receivers dialog's do.
void TfrmPortalUser::FormCreate(TObject* sender) {
    TfrmZbDialog::FormCreate(sender);
    for (int col = 0; col < grUser->ColCount(); ++col)
        grUser->SetCells(col, 0,
                         LangText("TfrmPortalUser", "Cells" + std::to_string(col) + "0", grUser->Cells(col, 0), false));
}

void TfrmPortalUser::ShowUsers(const Variant& users) {
    const int count = ArrayCount(users);
    // One empty row stays below the headers when there is nobody to pick.
    grUser->SetRowCount(std::max(count, 1) + 1);
    grUser->SetRows(1, {});
    for (int k = 0; k < count; ++k) {
        const Variant user = ArrayElement(users, k);
        grUser->SetRows(k + 1, {VarToStr(ArrayElement(user, 0)), VarToStr(ArrayElement(user, 1))});
    }
    grUser->SetRow(1);
    // The count is kept so that CurrentUser can tell the empty filler row from a real user.
    userCount_ = count;
}

bool TfrmPortalUser::CurrentUser(Variant& choice) const {
    const int row = grUser->Row();
    // With no users, userCount_ is 0, so even row 1 is rejected.
    if (row < 1 || row > userCount_) return false;
    choice = VarArrayOf({Variant(grUser->Cells(0, row)), Variant(grUser->Cells(1, row))});
    return true;
}

bool PickPortalUser(TComponent* owner, const Variant& users, Variant& choice) {
    std::unique_ptr<TfrmPortalUser, FreeObject> form(TCustomForm::Create<TfrmPortalUser>(owner));
    form->ShowUsers(users);
    const TModalResult result = form->ShowModal();
    Variant picked;
    // The current row is read whatever button closed the picker, but it is used only together with
    // mrOk.
    const bool chosen = form->CurrentUser(picked);
    if (result == mrOk && chosen) {
        choice = picked;
        return true;
    }
    // On Cancel, or when no user row is current, choice is set to the empty text.
    choice = Variant(std::string());
    return false;
}

}  // namespace zb
