// The general job form's plan panel: the user's condition plans for this
// program in a list on the left, opened, deleted and renamed there, shown in
// one of four view styles. Saving starts here too but is the option form's.
#include <iterator>

#include "forms/framework/BaseGene.h"
#include "platform/core/CodePage.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// The provider name on the remote server that ClientDataSet1 gets its plan records from;
// BuildPlanPanel sets it.
constexpr const char* kPlanProvider = "pvdConSave";
constexpr const char* kPlanIndex = "Index1";
// The index keys, in the order FindKey gets its values (name, user, program) in btnOpenClick and
// lstConditionEdited; changing this order breaks both lookups.
constexpr const char* kPlanKeyFields = "NCONDITION;CREATOR;PROGRAMME";
// The cursor TWaitCursor shows while the server works.
constexpr TCursor kSQLWaitCursor = -17;

// The view styles in the order the tool button cycles them.
struct TPlanView {
    const char* Name;
    TViewStyle Style;
    // The handler that shows this style; ToolButton1Click calls it through this pointer, so a
    // button click and a menu pick run the same code.
    void (TfrmBaseGene::*Execute)(TObject*);
    // The radio menu item SetPlanView checks for this style; a member pointer lets one table serve
    // every form instance.
    TMenuItem* TfrmBaseGene::*Item;
};
// The position in this table is both ToolButton1's Tag and the index each View...Execute passes to
// SetPlanView, so a reorder must change all of them together.
const TPlanView kPlanViews[] = {
    {"ViewIcon", TViewStyle::vsIcon, &TfrmBaseGene::ViewIconExecute, &TfrmBaseGene::miViewIcon},
    {"ViewSmallIcon", TViewStyle::vsSmallIcon, &TfrmBaseGene::ViewSmallIconExecute, &TfrmBaseGene::miViewSmallIcon},
    {"ViewList", TViewStyle::vsList, &TfrmBaseGene::ViewListExecute, &TfrmBaseGene::miViewList},
    {"ViewReport", TViewStyle::vsReport, &TfrmBaseGene::ViewReportExecute, &TfrmBaseGene::miViewReport},
};
// The wrap-around count for ToolButton1Click.
constexpr int kPlanViewCount = static_cast<int>(std::size(kPlanViews));

// The SQL-wait cursor while the server is asked; the default one after,
// whatever happens.
class TWaitCursor {
public:
    // A local TWaitCursor restores the default cursor in its destructor, so a throwing server call
    // cannot leave the wait cursor on.
    TWaitCursor() { Screen().SetCursor(kSQLWaitCursor); }
    ~TWaitCursor() { Screen().SetCursor(crDefault); }
    // No copies, so the default cursor is set once per wait.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Plain icons: squares of one colour each in a dark frame.
void FillImages(TImageList& list, int size, std::initializer_list<TColor> colours) {
    list.SetWidth(size);
    list.SetHeight(size);
    // One bitmap serves all colours; each pass first paints it black again.
    TBitmap icon(size, size);
    for (TColor colour : colours) {
        icon.Fill(clBlack);
        // Only pixels 1 to size-2 are coloured, which leaves a one-pixel black frame; at size 18
        // the coloured square is 16 by 16.
        for (int y = 1; y < size - 1; ++y)
            for (int x = 1; x < size - 1; ++x) icon.SetPixel(x, y, colour);
        // Icons get indexes in the order of the colours: in ImageList1, 0 is yellow (each list
        // item), and 1 to 4 are green, blue, red and gray (save, open, delete, view button).
        list.Add(&icon);
    }
}

// A date as the class library shows it in short form.
std::string ShortDateText(double date) {
    // A zero date gives empty text instead of a formatted one.
    if (date == 0) return {};
    std::string text = FormatDateTime(FormatSettings().ShortDateFormat, date);
    for (char& c : text)
        if (c == '/') c = FormatSettings().DateSeparator;
    return text;
}

// The item is owned by the form and appended to the end of the menu, so the call order sets the
// menu order.
TMenuItem* MenuItem(TfrmBaseGene* form, TPopupMenu* menu, const std::string& name, const std::string& caption,
                    const std::string& hint, int image, TNotifyEvent onClick) {
    auto* item = new TMenuItem(form);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetHint(hint);
    item->SetImageIndex(image);
    item->OnClick = std::move(onClick);
    menu->Items()->Add(item);
    return item;
}

// The parent is set last, after caption, hint, image and handler are in place.
TToolButton* ToolButton(TfrmBaseGene* form, TToolBar* bar, const std::string& name, const std::string& caption,
                        const std::string& hint, int image, TNotifyEvent onClick) {
    auto* button = new TToolButton(form);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetImageIndex(image);
    button->OnClick = std::move(onClick);
    button->SetParent(bar);
    return button;
}

}  // namespace

// ---- resource ---------------------------------------------------------------

void TfrmBaseGene::BuildPlanPanel() {
    ImageList1 = new TImageList(this);
    ImageList1->SetName("ImageList1");
    // The 18-pixel list serves the toolbar, the popup menu and the small-icon views; the 24-pixel
    // list serves only the large-icon view.
    FillImages(*ImageList1, 18, {clYellow, clGreen, clBlue, clRed, clGray});
    ImageList2 = new TImageList(this);
    ImageList2->SetName("ImageList2");
    FillImages(*ImageList2, 24, {clYellow});

    lblCondition = Make<TLabel>(this, pnlCondition, "lblCondition", 0, 0, 151, 21, " 条件方案");
    lblCondition->SetAlign(TAlign::alTop);
    lblCondition->SetLayout(TTextLayout::tlCenter);

    // Top 21 sits it just under the 21-pixel-high label.
    ToolBar1 = Make<TToolBar>(this, pnlCondition, "ToolBar1", 0, 21, 151, 24);
    ToolBar1->SetAlign(TAlign::alTop);
    ToolBar1->SetButtonWidth(25);
    ToolBar1->SetButtonHeight(24);
    ToolBar1->SetFlat(true);
    ToolBar1->SetImages(ImageList1);
    btnInsert =
        ToolButton(this, ToolBar1, "btnInsert", "保存(&S)", "保存", 1, Handler<&TfrmBaseGene::btnInsertClick>(this));
    btnOpen = ToolButton(this, ToolBar1, "btnOpen", "开启(&O)", "开启", 2, Handler<&TfrmBaseGene::btnOpenClick>(this));
    btnDelete =
        ToolButton(this, ToolBar1, "btnDelete", "删除(&D)", "删除", 3, Handler<&TfrmBaseGene::btnDeleteClick>(this));
    ToolButton1 =
        ToolButton(this, ToolBar1, "ToolButton1", "ViewIcon", "", 4, Handler<&TfrmBaseGene::ToolButton1Click>(this));
    ToolButton1->SetStyle(TToolButtonStyle::tbsDropDown);
    ToolButton1->SetTag(0);

    muOperation = new TPopupMenu(this);
    muOperation->SetName("muOperation");
    muOperation->SetImages(ImageList1);
    // Menu items reuse the buttons' handlers, so both paths behave alike.
    miOpen = MenuItem(this, muOperation, "miOpen", "开启(&O)", "开启", 2, Handler<&TfrmBaseGene::btnOpenClick>(this));
    miDelete =
        MenuItem(this, muOperation, "miDelete", "删除(&D)", "删除", 3, Handler<&TfrmBaseGene::btnDeleteClick>(this));

    mnList = new TPopupMenu(this);
    mnList->SetName("mnList");
    miViewIcon =
        MenuItem(this, mnList, "miViewIcon", "大型图标(&G)", "", -1, Handler<&TfrmBaseGene::ViewIconExecute>(this));
    miViewSmallIcon = MenuItem(this, mnList, "miViewSmallIcon", "小型图标(&M)", "", -1,
                               Handler<&TfrmBaseGene::ViewSmallIconExecute>(this));
    miViewList =
        MenuItem(this, mnList, "miViewList", "清单(&L)", "", -1, Handler<&TfrmBaseGene::ViewListExecute>(this));
    miViewReport =
        MenuItem(this, mnList, "miViewReport", "详细信息(&D)", "", -1, Handler<&TfrmBaseGene::ViewReportExecute>(this));
    // A shared group index lets checking one view item uncheck the others, which SetPlanView
    // relies on.
    for (TMenuItem* item : {miViewIcon, miViewSmallIcon, miViewList, miViewReport}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
    }
    miViewIcon->SetChecked(true);
    ToolButton1->SetDropdownMenu(mnList);

    lstCondition = Make<TListView>(this, pnlCondition, "lstCondition", 0, 45, 151, 200);
    lstCondition->SetAlign(TAlign::alClient);
    lstCondition->SetLargeImages(ImageList2);
    lstCondition->SetSmallImages(ImageList1);
    lstCondition->SetPopupMenu(muOperation);
    lstCondition->SetSortType(TSortType::stText);
    lstCondition->SetViewStyle(TViewStyle::vsIcon);
    // A double-click opens the plan just as the Open button does.
    lstCondition->OnDblClick = Handler<&TfrmBaseGene::btnOpenClick>(this);
    lstCondition->OnEdited = Handler<&TfrmBaseGene::lstConditionEdited>(this);
    lstCondition->OnKeyDown = Handler<&TfrmBaseGene::lstConditionKeyDown>(this);

    // The index on the key fields is what lets FindKey locate a plan by name, user and program.
    ClientDataSet1->SetProviderName(kPlanProvider);
    ClientDataSet1->SetRemoteServer(MainMidas.get());
    ClientDataSet1->AddIndex(kPlanIndex, kPlanKeyFields);
    ClientDataSet1->SetIndexName(kPlanIndex);
}

// The two columns of the detailed view, each as wide as its header.
void TfrmBaseGene::SetUpPlanColumns() {
    // Clearing first keeps repeated calls from adding duplicate columns.
    TListColumns& columns = *lstCondition->Columns();
    columns.Clear();
    const struct {
        std::string Caption;
        TAlignment Alignment;
    } wanted[] = {
        {LangText("TfrmBaseGene", "sProjectName", "方案名称"), TAlignment::taRightJustify},
        {LangText("TfrmBaseGene", "sCreateTime", "创建时间"), TAlignment::taLeftJustify},
    };
    for (const auto& w : wanted) {
        TListColumn* column = columns.Add();
        column->SetCaption(w.Caption);
        column->SetAlignment(w.Alignment);
        // Each width is the caption's pixel width plus 12 pixels of margin.
        column->SetWidth(TextWidth(*lstCondition->Font(), w.Caption) + 12);
    }
}

// The plans' texts are shown converted for the screen and typed back into
// the data's code page; their labels too are shown on the screen.
void TfrmBaseGene::PrepareDataSets() {
    // LoadPlanList closes and reopens the data set, so the hook prepares the fields after every
    // open; the next line covers a set that is already open.
    ClientDataSet1->AfterOpen = [this](TDataSet& dataSet) { PreparePlanFields(dataSet); };
    if (ClientDataSet1->Active()) PreparePlanFields(*ClientDataSet1);
}

void TfrmBaseGene::PreparePlanFields(TDataSet& dataSet) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Fields(i);
        field.SetDisplayLabel(ZbConverter->ToUI(Variant(field.DisplayLabel())).ToString());
        // Handlers already set are kept, and a reopen does not replace the ones set here.
        if (!field.OnGetText)
            field.OnGetText = [this](const TField& f) {
                return ZbConverter->DataToUI(Variant(f.AsString())).ToString();
            };
        if (!field.OnSetText)
            field.OnSetText = [this](TField& f, const std::string& text) {
                f.SetAsString(ZbConverter->UIToData(Variant(text)).ToString());
            };
    }
}

// ---- the list -----------------------------------------------------------------

bool TfrmBaseGene::LoadPlanList() {
    // Without a dispatch server the list is left untouched and false is returned.
    if (AppServer.Type() != VarType::Dispatch) return false;
    TListItems& items = *lstCondition->Items();
    // The user's style is saved here so TRestore can put it back.
    const TViewStyle style = lstCondition->ViewStyle();
    items.BeginUpdate();
    TWaitCursor wait;
    lstCondition->SetViewStyle(TViewStyle::vsList);
    items.Clear();
    // The user's view comes back even when loading fails.
    struct TRestore {
        TListView& list;
        TViewStyle style;
        ~TRestore() {
            list.SetViewStyle(style);
            list.Items()->EndUpdate();
        }
    } restore{*lstCondition, style};
    try {
        // The server is asked to load this user's plans for this program before the data set is
        // reopened, so the reopen reads them.
        AppServer.Call("LoadTable", {VarArrayOf({Variant(UserID), Variant(ProgramCode)})});
        ClientDataSet1->Close();
        ClientDataSet1->Open();
        // Each record becomes one item: the converted name as caption and the short creation date
        // as its one sub-item.
        for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next()) {
            TListItem* item = items.Add();
            item->SetImageIndex(0);
            item->SetCaption(ZbConverter->DataToUI(ClientDataSet1->FieldByName("NCONDITION").Value()).ToString());
            item->SubItems()->Add(ShortDateText(YmdToDate(ClientDataSet1->FieldByName("CREATE_DATE").AsString())));
        }
    } catch (const std::exception& e) {
        // Any standard exception comes out as the library's Exception with the same message.
        throw Exception(e.what());
    }
    return true;
}

void TfrmBaseGene::btnOpenClick(TObject*) {
    TListItem* item = lstCondition->Selected();
    // With no selection or a closed data set nothing happens.
    if (!item || !ClientDataSet1->Active()) return;
    // The caption is converted back to the data's code page so it matches the stored key.
    const Variant name = ZbConverter->UIToData(Variant(item->Caption()));
    // A name not found in the data set opens nothing, silently.
    if (!ClientDataSet1->FindKey({name, Variant(UserID), Variant(ProgramCode)})) return;
    const std::string controls = ClientDataSet1->FieldByName("SCONDITION").AsString();
    const Variant values = ClientDataSet1->FieldByName("VCONDITION").Value();
    TWaitCursor wait;
    // A plan that cannot be applied shows a coded message; AfterOpenPlan runs either way.
    if (!ApplyPlan(controls, ZbConverter->DataToUI(values).ToString())) ShowMessageCode("R", "200235", {});
    AfterOpenPlan();
}

void TfrmBaseGene::btnDeleteClick(TObject*) {
    TListItem* item = lstCondition->Selected();
    if (!item) return;
    const std::string name = item->Caption();
    const std::string question = LangText("TfrmBaseGene", "sDeleteProj", "确实要删除此方案吗？") + name;
    // Only a Yes answer goes on to the server.
    if (ShowMsg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    const std::string answer = VarToStr(AppServer.Call(
        "DeleteConTable", {VarArrayOf({ZbConverter->UIToData(Variant(name)), Variant(UserID), Variant(ProgramCode)})}));
    // A non-empty answer is the server's error text; throwing before the reload leaves the list as
    // it was.
    if (!answer.empty()) throw Exception(answer);
    // The list is rebuilt from the server rather than just dropping the item.
    LoadPlanList();
}

// The user has typed a new name over a plan's: checked here first, then
// renamed on the server, then in the data set, so list and data agree.
void TfrmBaseGene::lstConditionEdited(TObject*, TListItem* item, std::string& text) {
    if (!item) return;
    const std::string old = item->Caption();
    // Resetting text to the old name makes the list keep its old caption.
    auto refuse = [&](const char* key, const char* def) {
        ShowMsg(LangText("TfrmBaseGene", key, def), TMsgDlgType::mtError, mbOKOnly);
        text = old;
    };
    // Checks run in order: blank, too long, taken by another item, unchanged.
    if (Trim(text).empty()) return refuse("sProjNameEmpty", "方案名不可空白!");
    if (PlanNameTooLong(*this, text)) return refuse("sProjNameError", "方案名长度不可大于20!");
    // Names are compared as screen text, exactly, skipping the item being edited.
    for (const TListItem* other : lstCondition->Items()->List())
        if (other != item && other->Caption() == text) return refuse("sProjNameExist", "此方案名称已经存在！");
    // An unchanged name makes no server call.
    if (text == old) return;
    const Variant oldName = ZbConverter->UIToData(Variant(old)), newName = ZbConverter->UIToData(Variant(text));
    // The server gets the old key, then the new key, each as name, user, program.
    const std::string answer =
        VarToStr(AppServer.Call("ChangeConName", {VarArrayOf({oldName, Variant(UserID), Variant(ProgramCode)}),
                                                  VarArrayOf({newName, Variant(UserID), Variant(ProgramCode)})}));
    if (!answer.empty()) {
        // The caption is reverted before the throw, so a failed rename leaves the old name shown.
        refuse("sFailedRename", "更改方案名失败!");
        throw Exception(answer);
    }
    // If the set is closed or the old key is missing, only the list shows the new name until the
    // next load.
    if (!ClientDataSet1->Active() || !ClientDataSet1->FindKey({oldName, Variant(UserID), Variant(ProgramCode)})) return;
    ClientDataSet1->Edit();
    ClientDataSet1->FieldByName("NCONDITION").SetValue(newName);
    ClientDataSet1->Post();
}

// The option form saves (with the plan's date conditions); here only the
// field being left is checked, and a field that fails keeps the click.
void TfrmBaseGene::btnInsertClick(TObject*) {
    // Moving focus off the field being edited runs its exit check, which is what sets
    // ValidationFailed.
    if (pnlCondition->CanFocus()) pnlCondition->SetFocus();
    // Abort stops the click without a message.
    if (ValidationFailed) Abort();
}

// ---- view styles ----------------------------------------------------------------

void TfrmBaseGene::SetPlanView(int index) {
    // The index must be 0 to 3; it is not checked.
    const TPlanView& view = kPlanViews[index];
    lstCondition->Items()->BeginUpdate();
    lstCondition->SetViewStyle(view.Style);
    lstCondition->Items()->EndUpdate();
    (this->*view.Item)->SetChecked(true);
}

void TfrmBaseGene::ViewIconExecute(TObject*) { SetPlanView(0); }
void TfrmBaseGene::ViewSmallIconExecute(TObject*) { SetPlanView(1); }
void TfrmBaseGene::ViewListExecute(TObject*) { SetPlanView(2); }
void TfrmBaseGene::ViewReportExecute(TObject*) { SetPlanView(3); }

// Each click shows the next style; a handler is found by its published
// name, so a derived form's own handler of that name is the one called.
void TfrmBaseGene::ToolButton1Click(TObject* sender) {
    // Tag+1 wraps modulo 4, and the added count keeps a negative tag in range: tag 3 gives
    // (0+4)%4=0, and tag -2 gives (-1+4)%4=3.
    const int next = static_cast<int>(((ToolButton1->Tag() + 1) % kPlanViewCount + kPlanViewCount) % kPlanViewCount);
    ToolButton1->SetTag(next);
    // The names come from the same table, so the SameText search always finds the entry at next;
    // case plays no part.
    const std::string handler = std::string(kPlanViews[next].Name) + "Execute";
    for (const TPlanView& view : kPlanViews)
        if (SameText(std::string(view.Name) + "Execute", handler)) return (this->*view.Execute)(sender);
}

// Uses byte length in code page 950 when the UI code page is "950", otherwise 936. A name of
// exactly PlanNameBytes bytes passes; one byte more is too long.
bool PlanNameTooLong(const TZbForm& form, std::string_view name) {
    return ByteLength(name, form.UICodePage() == "950" ? 950 : 936) > PlanNameBytes;
}

}  // namespace zb
