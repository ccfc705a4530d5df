/*
 * Builds and runs the customs data-capture job on top of the batch form. The constructor adds a
 * date-range panel, a handbook panel and six transaction-kind boxes to the first option page.
 * LoadParams ticks every kind. GetOptionValues refuses to continue unless at least one kind is
 * ticked, then fills slot 1 with the dates, slot 2 with the handbooks and slots 3..8 with the
 * kinds. GetOptionCaptions fills the same slots in the same order. F2 opens the date helper on the
 * date edits and the handbook lookup on the handbook panel.
 */
#include "jobs/VTAJ52/VTAJ52CF.h"

#include <initializer_list>

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "platform/core/Published.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"

namespace zb {

ZB_PUBLISHED(TfrmVTAJ52){};

namespace {

void SetLines(TStrings* target, std::initializer_list<const char*> lines) {
    TStringList list;
    for (const char* line : lines) list.Add(line);
    // A single Assign replaces whatever lines the target held before.
    target->Assign(&list);
}

// What both panels share: free entry or quick pick, the range words, no
// column header, no discard text.
void SetUpPanel(TSelectPanel& panel, int glyphIndex, int otherHeight, int otherWidth) {
    panel.SetValueType(TValueType::vt_String);
    panel.SetCanOpenWin(true);
    panel.SetGlyphIndex(glyphIndex);
    TStringList begin, final;
    begin.Add("起");
    begin.Add("起");
    final.Add("止");
    final.Add("止");
    panel.SetBeginWords(&begin);
    panel.SetFinalWords(&final);
    panel.SetHintWord("区间选择");
    panel.SetOtherHeight(otherHeight);
    panel.SetOtherWidth(otherWidth);
    panel.SetShowColumnHeader(false);
    panel.SetUseDiscard(false);
    panel.SetUseVertical(false);
    panel.SetColumnsAutoSize(true);
    panel.SetHideSelection(false);
}

TBitCheckBox* MakeKind(TfrmVTAJ52* form, const std::string& name, int left, int top, int tabOrder,
                       const std::string& caption) {
    auto* box = Make<TBitCheckBox>(form, form->gb02, name, left, top, 79, 14, caption);
    box->SetTabOrder(tabOrder);
    return box;
}

}  // namespace

TfrmVTAJ52::TfrmVTAJ52(TComponent* owner) : TfrmBaseBatch(owner) {
    SetName("frmVTAJ52");
    // Runs after the base constructor, so the inherited pgOption, tsOption1, grpAlarm and chkLog
    // already exist to be resized and moved.
    BuildJobResource();
}

void TfrmVTAJ52::BuildJobResource() {
    SetBounds(Left(), Top(), 572, 386);
    pgOption->SetWidth(423);
    pgOption->SetHeight(316);

    sp01 = Make<TSelectPanel>(this, tsOption1, "sp01", 20, 7, 292, 49, "撷取数据日期");
    sp01->SetTabOrder(0);
    sp01->SetStyle(TSelectStyle::sp_Range);
    sp01->SetDateSign("/");
    sp01->SetUserChoice(true);
    SetUpPanel(*sp01, 9, 105, 200);
    SetLines(sp01->ChildHints(), {"用户自定输入方式", "[F2]日期快手", "日期快手", "[F2]日期快手", "日期快手",
                                  "多选-己选择的信息", "多选-信息开窗", "多选-删除一笔信息", "多选-删除己选信息"});

    SP03 = Make<TSelectPanel>(this, tsOption1, "SP03", 20, 66, 162, 106, "撷取手册编号");
    SP03->SetTabOrder(1);
    SP03->SetStyle(TSelectStyle::sp_UserChoice);
    SP03->SetUserChoice(false);
    SetUpPanel(*SP03, 8, 45, 353);
    SetLines(SP03->ChildHints(), {"用户自定输入方式", "[F2]海关手册信息查询", "海关手册信息查询",
                                  "[F2]海关手册信息查询", "海关手册信息查询", "[F2]海关手册信息查询",
                                  "海关手册信息查询", "多选-删除一笔信息", "多选-删除己选信息"});

    // The kind boxes below are created with tab orders 0..5, with chk02d last.
    gb02 = Make<TGroupBox>(this, tsOption1, "gb02", 20, 183, 389, 93, "选择交易代码");
    gb02->SetTabOrder(2);
    chk02a = MakeKind(this, "chk02a", 24, 30, 0, "保税进口");
    chk02b = MakeKind(this, "chk02b", 141, 30, 1, "保税出口");
    chk02c = MakeKind(this, "chk02c", 256, 30, 2, "核准报废");
    chk02e = MakeKind(this, "chk02e", 24, 62, 3, "转厂(入)");
    chk02f = MakeKind(this, "chk02f", 141, 62, 4, "转厂(出)");
    chk02d = MakeKind(this, "chk02d", 256, 62, 5, "内销");

    // Moves the inherited alarm group and log box to make room for the job's own controls.
    grpAlarm->SetTop(157);
    chkLog->SetBounds(12, 222, chkLog->Width(), chkLog->Height());
}

std::vector<TBitCheckBox*> TfrmVTAJ52::KindBoxes() const { return {chk02a, chk02b, chk02c, chk02d, chk02e, chk02f}; }

void TfrmVTAJ52::InitJobSettings() {
    TfrmBaseBatch::InitJobSettings();
    // The eight job slots: dates, handbooks and six kinds.
    SetOptionCount(kJobSlots);
    // For a ProgramCode of "X", the server class is "XS.Class1".
    ServerClass = ProgramCode + "S.Class1";
    SetDateFields("sp01");
}

bool TfrmVTAJ52::LoadParams(const Variant& login) {
    if (!TfrmBaseBatch::LoadParams(login)) return false;
    try {
        // Every kind starts ticked, so a fresh job captures all six.
        for (TBitCheckBox* box : KindBoxes()) box->SetChecked(true);
        // Enter on the last kind goes on to the next page.
        PageEndControls.push_back(chk02d);
        return true;
    } catch (const std::exception& e) {
        RecordError(e.what());
        return false;
    }
}

bool TfrmVTAJ52::GetOptionValues(Variant& values, int jobSlots) {
    const std::vector<TBitCheckBox*> kinds = KindBoxes();
    bool anyKind = false;
    for (const TBitCheckBox* box : kinds) anyKind = anyKind || box->Checked();
    // With no kind ticked, the user is sent to the first page and focus goes to chk02a when it can
    // take it. The base values are never collected in this case.
    if (!anyKind) {
        ShowMessageCode("E", "100219", {Variant(gb02->Caption())});
        pgOption->SetActivePage(tsOption1);
        if (chk02a->CanFocus()) chk02a->SetFocus();
        return false;
    }
    // The base values are gathered only after the job's own check passes.
    if (!TfrmBaseBatch::GetOptionValues(values, jobSlots)) return false;
    try {
        PutDateRange(sp01->BeginEdit->Text(), sp01->FinalEdit->Text(), values, 1);
        PutSelectPanel(SP03, values, 2);
        // The value slot is the box's place in KindBoxes plus 3. For example, chk02d at index 3
        // goes to slot 6.
        for (std::size_t i = 0; i < kinds.size(); ++i)
            values[static_cast<int>(i) + 3] = Variant(YesNo(kinds[i]->Checked()));
        return true;
    } catch (const std::exception&) {
        // A value the array cannot take: the collection reports the gap.
        return false;
    }
}

bool TfrmVTAJ52::GetOptionCaptions(Variant& captions, int jobSlots) {
    if (!TfrmBaseBatch::GetOptionCaptions(captions, jobSlots)) return false;
    try {
        const TControl* controls[] = {sp01, SP03, chk02a, chk02b, chk02c, chk02d, chk02e, chk02f};
        // Control i goes to slot i + 1, matching the value slots. For example, chk02d at index 5
        // gets caption slot 6, as its value does.
        for (int i = 0; i < kJobSlots; ++i) captions[i + 1] = CaptionPair(controls[i]->Caption(), controls[i]->Name());
        return true;
    } catch (const std::exception&) {
        return false;  // as with the values: silently refused
    }
}

void TfrmVTAJ52::F2KeyPressed(Word key, TControl* control) {
    // The base handler always runs first, even with a null control.
    TfrmBaseBatch::F2KeyPressed(key, control);
    if (!control) return;
    if (control == sp01->BeginEdit || control == sp01->FinalEdit) {
        auto* edit = static_cast<TCustomEdit*>(control);
        std::string date;
        InputDate(edit->Text(), date);
        // The edit is rewritten only when the date helper returned a different text.
        if (date != edit->Text()) PutDate(edit, date);
        return;
    }
    // Any control the handbook panel owns (its edits) opens the handbook lookup with the entered
    // text.
    if (control->Owner() == SP03) {
        SelectPanelF2(control, "CUSTA", "01", VarArrayOf({Variant("")}), control->Text(), false);
    }
}

}  // namespace zb
