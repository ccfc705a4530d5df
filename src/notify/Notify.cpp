// The receivers dialog: the grid of receivers, its editors and keys, the
// receivers XML read and written, and the pickers of system and portal users.
#include "notify/Notify.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "env/XmlFunc.h"
#include "forms/framework/BaseGene.h"
#include "notify/PortalUser.h"
#include "platform/core/Published.h"
#include "platform/core/StringList.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/XmlDom.h"
#include "util/JobParams.h"

namespace zb {

namespace {

// One header per column, indexed by the notifycol numbers; the array is sized by notifycol::Count,
// so a column added there must get a header here as well.
const char* const kHeaders[notifycol::Count] = {"收件人", "姓名", "手机号码", "邮箱地址",
                                                "类型",   "消息", "短信",     "邮件"};
// Widths in pixels in the same column order; they add up to 475, which is less than the 531-pixel
// grid.
const int kColWidths[notifycol::Count] = {47, 50, 80, 133, 68, 33, 32, 32};
constexpr const char* kSystemKind = "1.系统用户";
constexpr const char* kPortalKind = "5.Portal用户";
constexpr const char* kColumn0Hint = "[F2]系统用户开窗";
constexpr const char* kChecked = "Y";
// The checked and unchecked texts the check-box editor writes into the flag cells; CheckValue
// relies on the checked one being kChecked.
constexpr const char* kCheckValues = "Y;N";
// The message, short message and e-mail flags, in the order Msg holds them.
constexpr int kFlagColumns[] = {notifycol::Message, notifycol::ShortMessage, notifycol::EMail};
// The lookup window's list of the suite's users, and what a picked row holds.
constexpr const char* kUserTable = "ZEBMA";
constexpr const char* kUserKey = "04";
// PickSystemUser copies these slots into the columns ID, ID+1, ID+2 and ID+3, so the four text
// columns must stay next to each other, in this order, starting at notifycol::ID.
constexpr int kPickedUserSlots = 4;  // number, name, mobile number, e-mail address

// The first character of a text; empty for an empty text.
std::string FirstCharacter(const std::string& text) { return Utf8Copy(text, 0, 1); }

// The job form the dialog was opened for; null when it stands alone.
TfrmBaseGene* JobFormOf(const TComponent* dialog) { return dyn_cast<TfrmBaseGene>(dialog->Owner()); }

}  // namespace

ZB_PUBLISHED(TfrmNotify){};

TfrmNotify::TfrmNotify(TComponent* owner, const std::string& portalFlag, const std::string& portalAddress)
    : TZbForm(owner), PortalFlag(portalFlag), PortalAddress(portalAddress) {
    // The name and the texts set here are the defaults that ConvertTexts and LangText can replace
    // in FormCreate.
    SetName("frmNotify");
    SetCaption("被通知人");
    SetBounds(Left(), Top(), 539, 234);
    grReceive = Make<TStringAlignGrid>(this, this, "grReceive", 0, 0, 531, 166);
    grReceive->SetColCount(notifycol::Count);
    grReceive->SetRowCount(2);
    grReceive->SetFixedCols(0);
    grReceive->SetFixedRows(1);
    grReceive->SetDefaultRowHeight(18);
    for (int col = 0; col < notifycol::Count; ++col) {
        grReceive->SetColWidths(col, kColWidths[col]);
        grReceive->SetCells(col, 0, kHeaders[col]);
    }
    grReceive->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goColSizing |
                          goEditing | goAlwaysShowEditor);
    // Ctrl+Delete and Down on the last row are handled by the grid itself; F2 is caught by the
    // form's OnKeyDown.
    grReceive->OnKeyDown = Handler<&TfrmNotify::grReceiveKeyDown>(this);
    grReceive->OnEditButtonClick = Handler<&TfrmNotify::grReceiveEditButtonClick>(this);
    // The two memos stay hidden and only hold lists of texts: me04 holds the hint for column 0 and
    // me01 holds the kinds of user, so the language files can translate them like any other
    // control.
    me04 = Make<TMemo>(this, this, "me04", 8, 172, 89, 21);
    me04->SetVisible(false);
    me04->Lines()->Add(kColumn0Hint);
    me01 = Make<TMemo>(this, this, "me01", 104, 172, 89, 21);
    me01->SetVisible(false);
    me01->Lines()->Add(kSystemKind);
    me01->Lines()->Add(kPortalKind);
    // OK has both a modal result and a click handler, and the click builds ReceiversXml before the
    // dialog closes with mrOk. EditNotifyReceivers reads ReceiversXml only after it sees mrOk.
    BitBtn1 = Make<TBitBtn>(this, this, "BitBtn1", 360, 174, 75, 25, "确定");
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(mrOk);
    BitBtn1->OnClick = Handler<&TfrmNotify::BitBtn1Click>(this);
    BitBtn2 = Make<TBitBtn>(this, this, "BitBtn2", 444, 174, 75, 25, "取消");
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);
    OnKeyDown = Handler<&TfrmNotify::FormKeyDown>(this);
}

void TfrmNotify::FormCreate(TObject* sender) {
    TZbForm::FormCreate(sender);
    // ChooseKind runs before ConvertTexts, so the kind list is already cut down to one line when
    // the texts are converted.
    ChooseKind();
    ConvertTexts();
    // Each header is looked up under the key "Cells<col>0", with its current text as the default.
    // For example, column 3 uses the key "Cells30".
    for (int col = 0; col < notifycol::Count; ++col)
        grReceive->SetCells(
            col, 0, LangText("TfrmNotify", "Cells" + std::to_string(col) + "0", grReceive->Cells(col, 0), false));
    ShowHints();
}

// The language files come with showing and may bring the kinds and the hint
// in the desktop's language: the rows take them on.
void TfrmNotify::FormShow(TObject* sender) {
    TZbForm::FormShow(sender);
    // Showing runs ChooseKind again. Any kind line that the language files brought back is reduced
    // once more to the single allowed kind.
    ChooseKind();
    for (int row = grReceive->FixedRows(); row < grReceive->RowCount(); ++row) {
        const std::string kind = grReceive->Cells(notifycol::Kind, row);
        // The first character of a cell is its type code, and it is mapped back to the current
        // kind line. A code that is not the kept kind, such as "5" while only system users are
        // allowed, turns the cell empty.
        if (!kind.empty()) grReceive->SetCells(notifycol::Kind, row, KindOfType(FirstCharacter(kind)));
    }
    ShowHints();
}

void TfrmNotify::ChooseKind() {
    // Without an address there is no portal to pick from: system users it is.
    const std::string wanted = PortalMode() && !PortalAddress.empty() ? "5" : "1";
    TStrings& kinds = *me01->Lines();
    std::string kept;
    // The first line whose first character matches is kept, even when it is translated. If no line
    // matches, the built-in text for that kind is used instead.
    for (int i = 0; i < kinds.Count() && kept.empty(); ++i)
        if (FirstCharacter(kinds.Strings(i)) == wanted) kept = kinds.Strings(i);
    if (kept.empty()) kept = wanted == "5" ? kPortalKind : kSystemKind;
    kinds.Clear();
    kinds.Add(kept);

    // Column 0 gets an edit button that opens the picker. The kind column is a read-only pick list
    // with only the kept kind in it. The three flag columns share one check-box editor.
    TColumnEditor id;
    id.Kind = TCellEditorKind::ceEditButton;
    grReceive->SetColumnEditor(notifycol::ID, id);
    TColumnEditor kind;
    kind.Kind = TCellEditorKind::cePickList;
    kind.ReadOnly = true;
    kind.PickItems = {kept};
    grReceive->SetColumnEditor(notifycol::Kind, kind);
    TColumnEditor flag;
    flag.Kind = TCellEditorKind::ceCheckBox;
    flag.CheckValues = kCheckValues;
    for (int col : kFlagColumns) grReceive->SetColumnEditor(col, flag);
}

std::string TfrmNotify::KindLine() const {
    const TStrings& kinds = *me01->Lines();
    // Because ChooseKind leaves exactly one line, this is the kind every picked receiver is given.
    // It is empty only if me01 has been emptied.
    return kinds.Count() > 0 ? kinds.Strings(0) : std::string();
}

std::string TfrmNotify::KindOfType(const std::string& type) const {
    const TStrings& kinds = *me01->Lines();
    for (int i = 0; i < kinds.Count(); ++i)
        if (FirstCharacter(kinds.Strings(i)) == type) return kinds.Strings(i);
    return {};
}

std::string TfrmNotify::CheckValue(int col, int row) const {
    // Anything other than exactly "Y", including an empty cell, counts as "N".
    return grReceive->Cells(col, row) == kChecked ? "Y" : "N";
}

void TfrmNotify::ShowHints() {
    const bool editable = (grReceive->Options() & goEditing) != 0;
    // When the grid is read-only, or me04 holds no line, the hint is empty, so calling this clears
    // the column 0 hints.
    const std::string hint = editable && me04->Lines()->Count() > 0 ? me04->Lines()->Strings(0) : std::string();
    for (int row = grReceive->FixedRows(); row < grReceive->RowCount(); ++row)
        grReceive->SetCellHint(notifycol::ID, row, hint);
}

// ---- the receivers XML --------------------------------------------------------------

// Every element below the root is a receiver, whatever its number: a list
// written with gaps in its numbering loses nobody.
void TfrmNotify::LoadReceiversXml(const std::string& xml) {
    // A text over the limit is not parsed at all. It reads as an empty document and leaves a
    // single empty row.
    const XmlDocument doc = xml.size() <= kMaxReceiversXmlBytes ? LoadXmlText(xml) : NewXmlDocument();
    std::vector<XmlNode> receivers;
    if (const XmlNode root = doc.DocumentElement())
        for (const XmlNode& child : root.ChildNodes())
            if (child.NodeType() == XmlNodeType::Element) receivers.push_back(child);
    // The grid is first cut down to one data row and that row is cleared, then it is grown to one
    // row per receiver plus the header. For example, 3 receivers give RowCount 4, and 0 receivers
    // give RowCount 2.
    grReceive->SetRowCount(2);
    grReceive->SetRows(1, {});
    grReceive->SetRowCount(static_cast<int>(std::max<size_t>(receivers.size(), 1)) + 1);
    for (size_t i = 0; i < receivers.size(); ++i) {
        const XmlNode& r = receivers[i];
        const int row = static_cast<int>(i) + 1;
        grReceive->SetCells(notifycol::ID, row, GetAttr(r, "ID"));
        grReceive->SetCells(notifycol::Name, row, GetAttr(r, "Name"));
        if (r.HasAttribute("Mob")) grReceive->SetCells(notifycol::Mobile, row, GetAttr(r, "Mob"));
        if (r.HasAttribute("Mail")) grReceive->SetCells(notifycol::Mail, row, GetAttr(r, "Mail"));
        // A type other than the kept kind gives an empty kind cell, because KindOfType finds no
        // matching line.
        if (r.HasAttribute("Type")) grReceive->SetCells(notifycol::Kind, row, KindOfType(GetAttr(r, "Type")));
        const std::string flags = GetAttr(r, "Msg");
        // Msg is read position by position, in kFlagColumns order. For example, "YNY" checks
        // Message and EMail. A shorter text sets only as many flags as it has characters, and a
        // character other than 'Y' sets nothing.
        for (size_t k = 0; k < std::size(kFlagColumns) && k < flags.size(); ++k)
            if (flags[k] == 'Y') grReceive->SetCells(kFlagColumns[k], row, kChecked);
    }
    ShowHints();
}

// The elements are numbered R1, R2 ... in the order of the filled rows, so a
// reader counting them finds every one.
void TfrmNotify::BuildReceiversXml() {
    XmlDocument doc = LoadXmlText(std::string(kStdXmlDeclaration) + "<Root/>");
    XmlNode root = doc.DocumentElement();
    int added = 0;
    for (int row = grReceive->FixedRows(); row < grReceive->RowCount(); ++row) {
        const std::string id = grReceive->Cells(notifycol::ID, row);
        // Rows with an empty ID are skipped. Rows 1 and 3 filled with row 2 empty give R1 and R2.
        if (id.empty()) continue;
        XmlNode receiver = root.AppendChild(doc.CreateElement("R" + std::to_string(++added)));
        SetAttr(receiver, "ID", id);
        SetAttr(receiver, "Name", grReceive->Cells(notifycol::Name, row));
        if (const std::string mobile = grReceive->Cells(notifycol::Mobile, row); !mobile.empty())
            SetAttr(receiver, "Mob", mobile);
        if (const std::string mail = grReceive->Cells(notifycol::Mail, row); !mail.empty())
            SetAttr(receiver, "Mail", mail);
        if (const std::string kind = grReceive->Cells(notifycol::Kind, row); !kind.empty())
            SetAttr(receiver, "Type", FirstCharacter(kind));
        std::string flags;
        for (int col : kFlagColumns) flags += CheckValue(col, row);
        // Msg always has three characters, one per flag column in kFlagColumns order, for example
        // "YNN".
        SetAttr(receiver, "Msg", flags);
    }
    // With no filled row the result is "N" rather than an empty Root.
    ReceiversXml = added > 0 ? std::string(kStdXmlDeclaration) + root.Xml() : std::string(kNoReceivers);
}

// ---- picking a receiver ---------------------------------------------------------------

void TfrmNotify::PickReceiver() {
    // A pick happens only while the grid is editable, the current column is the ID column, and the
    // current row is a data row.
    if (!(grReceive->Options() & goEditing) || grReceive->Col() != notifycol::ID) return;
    const int row = grReceive->Row();
    if (row < grReceive->FixedRows()) return;
    if (PortalMode())
        PickPortalReceiver(row);
    else
        PickSystemUser(row);
}

void TfrmNotify::PickSystemUser(int row) {
    TfrmBaseGene* job = JobFormOf(this);
    // Without a job form there is no lookup window, so the row is left unchanged.
    if (!job) return;
    Variant answer;
    job->F2GetData(kUserTable, kUserKey, Variant(), "", false, answer);
    if (ArrayCount(answer) == 0) return;  // nothing picked
    // The picked row is the answer's first element (or the answer itself,
    // when the window hands back the row alone).
    const Variant user = ArrayElement(answer, 0).IsArray() ? ArrayElement(answer, 0) : answer;
    for (int slot = 0; slot < kPickedUserSlots; ++slot)
        grReceive->SetCells(notifycol::ID + slot, row, VarToStr(ArrayElement(user, slot)));
    grReceive->SetCells(notifycol::Kind, row, KindLine());
    // A picked receiver is given the message flag checked. The short-message and e-mail flags keep
    // what the row already had.
    grReceive->SetCells(notifycol::Message, row, kChecked);
}

void TfrmNotify::PickPortalReceiver(int row) {
    if (PortalAddress.empty()) return;
    const TfrmBaseGene* job = JobFormOf(this);
    // A dialog that stands alone asks the portal with an empty user and company.
    const std::string answer = GetPortalUsers(PortalAddress, job ? job->UserID : std::string(),
                                              job ? job->CompanyID : std::string(), SysCodePage());
    // GetPortalUsers has already told the user why the answer is empty, so this returns without a
    // second message.
    if (answer.empty()) return;
    Variant choice;
    if (!PickPortalUser(this, ReadPortalUsers(answer), choice)) return;
    // Portal users bring only a number and a name, so the mobile and mail cells keep their earlier
    // contents.
    grReceive->SetCells(notifycol::ID, row, VarToStr(ArrayElement(choice, 0)));
    grReceive->SetCells(notifycol::Name, row, VarToStr(ArrayElement(choice, 1)));
    grReceive->SetCells(notifycol::Kind, row, KindLine());
    grReceive->SetCells(notifycol::Message, row, kChecked);
}

// ---- keys and buttons -------------------------------------------------------------------

void TfrmNotify::FormKeyDown(TObject*, Word& key, TShiftState) {
    if (key != VK_F2 || ActiveControl() != grReceive) return;
    // Setting key to 0 consumes F2, so it is not handled again after the pick.
    key = 0;
    PickReceiver();
}

void TfrmNotify::grReceiveKeyDown(TObject*, Word& key, TShiftState shift) {
    const int last = grReceive->RowCount() - 1;
    if (key == VK_DOWN && (shift & (ssShift | ssCtrl | ssAlt)) == 0 && grReceive->Row() == last) {
        // Down on the last data row, with no Shift, Ctrl or Alt, adds a row and moves to it. For
        // example, RowCount 3 becomes 4 with row 3 current. ShowHints gives the new row its column
        // 0 hint.
        grReceive->SetRowCount(last + 2);
        grReceive->SetRow(last + 1);
        ShowHints();
        key = 0;
    } else if (key == VK_DELETE && (shift & ssCtrl)) {
        DeleteRow(grReceive->Row());
        key = 0;
    }
}

// The grid keeps one data row: deleting the only one empties it.
void TfrmNotify::DeleteRow(int row) {
    const int last = grReceive->RowCount() - 1;
    if (row < grReceive->FixedRows() || row > last) return;
    // When the row is the only data row, it is cleared instead of removed, so the grid keeps one
    // editable row below the header.
    if (last == grReceive->FixedRows()) {
        grReceive->SetRows(row, {});
        return;
    }
    // The rows below are shifted up by one. The old last row's hint is cleared before the grid
    // shrinks. For example, deleting row 1 of rows 1 to 3 copies rows 2 and 3 up and leaves
    // RowCount 3.
    for (int r = row; r < last; ++r) grReceive->SetRows(r, grReceive->Rows(r + 1));
    grReceive->SetCellHint(notifycol::ID, last, "");
    grReceive->SetRowCount(last);
}

void TfrmNotify::grReceiveEditButtonClick(TObject*) { PickReceiver(); }

void TfrmNotify::BitBtn1Click(TObject*) { BuildReceiversXml(); }

std::string EditNotifyReceivers(TComponent* owner, const std::string& xml, const std::string& portalFlag,
                                const std::string& portalAddress) {
    // The unique_ptr with FreeObject frees the form on every return path.
    std::unique_ptr<TfrmNotify, FreeObject> form(TCustomForm::Create<TfrmNotify>(owner, portalFlag, portalAddress));
    form->LoadReceiversXml(xml);
    // On Cancel or close, the caller gets its own XML back unchanged, including "N".
    if (form->ShowModal() != mrOk) return xml;
    return form->ReceiversXml;
}

}  // namespace zb
