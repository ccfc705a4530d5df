// The general job form: its resource, creation, messages, system
// information, showing and closing. Initialisation from the login array is in
// BaseGeneInit.cpp.
#include "forms/framework/BaseGene.h"

#include <type_traits>

#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"
#include "platform/os/Paths.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WinApi.h"

namespace zb {

// Lists the three event fields and the WantLog property under the names given, so they can be
// reached by name.
ZB_PUBLISHED(TfrmBaseGene){
    prop::Event("OnDateFieldEnter", &TfrmBaseGene::onDateFieldEnter_),
    prop::Event("OnDateFieldExit", &TfrmBaseGene::onDateFieldExit_),
    prop::Event("OnRequiredExit", &TfrmBaseGene::onRequiredExit_),
    prop::Bool("WantLog", &TfrmBaseGene::GetWantLog, &TfrmBaseGene::SetWantLog),
};

namespace {

// Parents the new component only when T is a control and a parent is given; the tab sheets pass
// nullptr and are placed through SetPageControl.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const std::string& name) {
    T* c = new T(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>)
        if (parent) c->SetParent(parent);
    return c;
}

}  // namespace

// The owned lists exist before BuildResource and WireMessages use them; DateConditions and
// ClientDataSet1 exist only in builds with plans.
TfrmBaseGene::TfrmBaseGene(TComponent* owner)
    : TZbForm(owner),
      MainMidas(std::make_unique<TSocketConnection>()),
      SysInfoList(std::make_unique<TStringList>()),
      ColorList(std::make_unique<TStringList>()),
      DateHooks(std::make_unique<TStringList>()),
      RequiredHooks(std::make_unique<TStringList>()) {
#if ZB_WITH_PLANS
    DateConditions = std::make_unique<TStringList>();
    ClientDataSet1 = std::make_unique<TClientDataSet>();
#endif
    BuildResource();
    WireMessages();
}

TfrmBaseGene::~TfrmBaseGene() = default;

void TfrmBaseGene::BuildResource() {
    SetName("frmBaseGene");
    SetBounds(Left(), Top(), 509, 355);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    SetBorderIcons(biMaximize);
    Font()->SetName("宋体");
    Font()->SetHeight(-13);

#if ZB_WITH_PLANS
    // Docked left with the splitter after it, so the splitter separates the plan list from the
    // option pages.
    pnlCondition = Make<TPanel>(this, this, "pnlCondition");
    pnlCondition->SetAlign(TAlign::alLeft);
    pnlCondition->SetWidth(151);
    pnlCondition->SetCaption("");
    BuildPlanPanel();
    Splitter1 = Make<TSplitter>(this, this, "Splitter1");
    Splitter1->SetAlign(TAlign::alLeft);
#endif

    Panel1 = Make<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(TAlign::alBottom);
    Panel1->SetHeight(43);
    Panel1->SetCaption("");
    btnOk = Make<TBitBtn>(this, Panel1, "btnOk");
    btnOk->SetCaption("确定");
    btnOk->SetHint("确定");
    btnOk->OnClick = Handler<&TfrmBaseGene::btnOkClick>(this);
    btnCancel = Make<TBitBtn>(this, Panel1, "btnCancel");
    btnCancel->SetCaption("取消");
    btnCancel->SetHint("取消");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->OnClick = Handler<&TfrmBaseGene::btnCancelClick>(this);

    // Client-aligned, so it fills what the left and bottom panels leave.
    pgOption = Make<TExtPageControl>(this, this, "pgOption");
    pgOption->SetAlign(TAlign::alClient);
    pgOption->SetHint("请输入选项条件");
    pgOption->OnChange = Handler<&TfrmBaseGene::pgOptionChange>(this);
    pgOption->OnChanging = Handler<&TfrmBaseGene::pgOptionChanging>(this);
    tsOption1 = Make<TTabSheet>(this, nullptr, "tsOption1");
    tsOption1->SetPageControl(pgOption);
    tsOption1->SetCaption("基本选项");
    tsOption2 = Make<TTabSheet>(this, nullptr, "tsOption2");
    tsOption2->SetPageControl(pgOption);
    tsOption2->SetCaption("系统选项");
    tsOption2->OnShow = Handler<&TfrmBaseGene::tsOption2Show>(this);
    pgOption->SetActivePage(tsOption1);
    SetActiveControl(pgOption);

    // Keeps the edit's own height while fixing its position and width.
    edPrintDate = Make<TMaskEdit>(this, tsOption2, "edPrintDate");
    edPrintDate->SetBounds(60, 8, 85, edPrintDate->Height());
    edPrintDate->SetHint("[F2]日期快手");
    lblToday = Make<TDBLabel>(this, tsOption2, "lblToday");
    lblToday->SetCaption("制表日期");
    lblToday->SetAutoCaption(true);
    lblToday->SetGap(4);
    lblToday->SetFocusControl(edPrintDate);
    lblToday->SetAutoAlign(true);
    btnPrintDate = Make<TF2Button>(this, tsOption2, "btnPrintDate");
    btnPrintDate->SetHint("日期快手");
    btnPrintDate->SetFlat(true);
    btnPrintDate->SetGlyphIndex(9);
    btnPrintDate->SetGap(2);
    // Ties the button to edPrintDate, so its quick pick acts on that edit.
    btnPrintDate->SetF2Control(edPrintDate);
    btnPrintDate->SetAutoAlign(true);

    OnCreate = Handler<&TfrmBaseGene::FormCreate>(this);
    OnShow = Handler<&TfrmBaseGene::FormShow>(this);
    OnClose = Handler<&TfrmBaseGene::FormClose>(this);
    OnDestroy = Handler<&TfrmBaseGene::FormDestroy>(this);
    OnKeyDown = Handler<&TfrmBaseGene::FormKeyDown>(this);
    OnKeyPress = Handler<&TfrmBaseGene::FormKeyPress>(this);
    OnResize = Handler<&TfrmBaseGene::FormResize>(this);
}

// The message unit asks the form for what it needs at the moment it needs
// it, so the switches are always current.
void TfrmBaseGene::WireMessages() {
    TMessageSite& site = Messages.Site();
    site.HostObject = [this] { return HostObject; };
    site.ToDisplay = [this](const std::string& text) { return ZbConverter->ToUI(Variant(text)).ToString(); };
    // Reads UIConvertMode at each call, so a mode change reaches later dialogs.
    site.DialogFont = [this](TFont& font) { TCodeConverter::ApplyFontRule(font, ZbConverter->UIConvertMode); };
    site.UICodePage = [this] { return UICodePage(); };
    site.Form = [this]() -> TCustomForm* { return this; };
    site.LastFocused = [this] { return LastFocused; };
    site.CancelIsActive = [this] { return CancelHasFocus(); };
    site.InPageChange = [this] { return InPageChange; };
    // Goes through SysInfo, so settings get the same lookup and screen conversion as direct calls.
    site.SystemSetting = [this](std::string_view name) { return Variant(SysInfo(std::string(name))); };
}

void TfrmBaseGene::AfterConstruction() {
    TZbForm::AfterConstruction();
    // Makes every TF2Button the form owns at this point flat.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dyn_cast<TF2Button>(Components(i))) button->SetFlat(true);
}

void TfrmBaseGene::FormCreate(TObject* sender) {
    TZbForm::FormCreate(sender);
    // A Traditional-Chinese system shows dates with its own separator.
    if (SysCodePage() == "950") FormatSettings().DateSeparator = LocaleDateSeparator('/');
    Application().SetHintHidePause(500000);
    IdentText = "870401-0.00.00";
    CompanyID.clear();
    ProgramCode.clear();
    ProgramName.clear();
    RequiredSpec.clear();
    DateFields.clear();
    // These defaults point at the form's own handlers; because the fields are published, they can
    // be reassigned by name.
    onDateFieldEnter_ = Handler<&TfrmBaseGene::DateFieldEnter>(this);
    onDateFieldExit_ = Handler<&TfrmBaseGene::DateFieldExit>(this);
    onRequiredExit_ = Handler<&TfrmBaseGene::RequiredExit>(this);
    ValidationFailed = false;
    SystemPageArranged = false;
    // Starts at the form itself, so LastFocused is never null before the first focus change.
    LastFocused = this;
    InPageChange = false;
    ShowConfirm = true;
#if ZB_WITH_PLANS
    PrepareDataSets();
    DateConditions->Clear();
#endif
}

void TfrmBaseGene::FormShow(TObject* sender) {
    TZbForm::FormShow(sender);
    SetCaption(ShownCaption());
    if (pgOption->PageCount() > 0) {
        // Page 0 is activated and its change handler called directly, so the first page gets the
        // same setup as a user switch.
        pgOption->SetActivePageIndex(0);
        pgOptionChange(pgOption);
    }
    ConvertTexts();
#if ZB_WITH_PLANS
    SetUpPlanColumns();
    try {
        LoadPlanList();
    } catch (const std::exception& e) {
        // The form still opens: its plans are only missing, and the class
        // library tells why.
        Application().HandleException(e);
    }
#endif
}

std::string TfrmBaseGene::ShownCaption() const {
    std::string title = FormTitle;
    // ProductID 5 adds a language text to the title; the result is always the title followed by
    // the suffix in brackets. For example, FormTitle "Sales" and CaptionSuffix "01" give
    // "Sales[01]" for other products.
    if (ProductID == 5) title += LangText("TfrmBaseGene", "sPublicVer", "-普及版");
    return title + "[" + CaptionSuffix + "]";
}

void TfrmBaseGene::btnOkClick(TObject*) {}

void TfrmBaseGene::btnCancelClick(TObject*) { Close(); }

// caFree destroys the form once it closes.
void TfrmBaseGene::FormClose(TObject*, TCloseAction& action) { action = TCloseAction::caFree; }

void TfrmBaseGene::FormResize(TObject*) { RepaintHostWindow(); }

void TfrmBaseGene::FormDestroy(TObject*) {
    PageEndControls.clear();
    SysInfoList->Clear();
    ColorList->Clear();
    DateHooks->Clear();
    RequiredHooks->Clear();
    F2Window = Variant();
    Validator = Variant();
    Counter = Variant();
#if ZB_WITH_PLANS
    ClientDataSet1->Close();
#endif
    // The connection is closed only for a remote server, but its app server is detached in both
    // cases.
    if (!LocalServer) MainMidas->Close();
    MainMidas->SetAppServer(Variant());
    AppServer = Variant();
    HostObject = Variant();
#if ZB_WITH_PLANS
    DateConditions->Clear();
#endif
}

void TfrmBaseGene::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_MOVE:
        // The base handles the move first; the return keeps it from running a second time below.
        TZbForm::WndProc(message);
        RepaintHostWindow();
        return;
    // Records the new active control, then falls through to the base handler.
    case CM_FOCUSCHANGED: LastFocused = ActiveControl(); break;
    case WM_QUICKPICK:
        // LParam is treated as a control pointer and acted on only when it matches a control the
        // form owns; the message is consumed either way.
        if (TControl* control = FindOwnedControl(*this, reinterpret_cast<const void*>(message.LParam)))
            F2KeyPressed(VK_F2, control);
        return;
    default: break;
    }
    TZbForm::WndProc(message);
}

// Posted, so the close happens after the current handler returns.
void TfrmBaseGene::PostClose() { PostMessage(this, WM_CLOSE); }

void TfrmBaseGene::RepaintHostWindow() {
    if (HostWindow) UpdateWindow(HostWindow);
}

void TfrmBaseGene::SetModuleFileName(const std::string& fileName) {
    ModuleFileName = fileName;
    // A module that is not a library loads a fixed parameter array in place of one from a host.
    if (!IsDllModule()) LoadParams(VarArrayOf({Variant("796"), Variant("KXTest60"), Variant("KXTest60")}));
}

// The plug-in is a shared library here; ".Dll" is kept for the Windows names
// a job may still be registered under.
bool TfrmBaseGene::IsDllModule() const {
    std::string ext = ExtractFileExt(ModuleFileName);
    // Case-insensitive, so ".dll" and ".SO" also count.
    return SameText(ext, ".Dll") || SameText(ext, ".so");
}

// ---- messages ------------------------------------------------------------

void TfrmBaseGene::ReportMessage(const std::string& spec) { Messages.ReportMessage(spec); }
// False while btnCancel does not exist yet.
bool TfrmBaseGene::CancelHasFocus() const { return btnCancel && ActiveControl() == btnCancel; }

// Like reports, recorded errors wait while the user is leaving with Cancel.
void TfrmBaseGene::RecordError(const std::string& text) {
    // The error is dropped rather than queued when Cancel has focus.
    if (CancelHasFocus()) return;
    Messages.RecordError(text);
}
void TfrmBaseGene::GetMessageText(const std::string& kind, const std::string& id, std::string& text) {
    text = Messages.GetMessageText(kind, id);
}
int TfrmBaseGene::ShowMessageCode(const std::string& kind, const std::string& id, const std::vector<Variant>& args,
                                  TMsgDlgButtons buttons) {
    return Messages.ShowMessageCode(kind, id, args, buttons);
}
int TfrmBaseGene::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return Messages.MessageDlg(text, type, buttons);
}

// ---- system information ---------------------------------------------------

void TfrmBaseGene::SysInfo(const std::string& key, std::string& value) {
    // A key is looked up in the cached list. An empty key instead refills the cache from Counter's
    // GetSysInfo: a 2-D array whose column i holds the name at [0,i] and the value at [1,i]. In
    // that case value stays empty.
    value.clear();
    if (!key.empty()) {
        int i = SysInfoList->IndexOfName(key);
        if (i >= 0) value = SysInfoList->ValueFromIndex(i);
    } else if (!Counter.IsEmpty()) {
        try {
            // Any failure of the call leaves the cache as it was.
            Variant r = Counter.Call("GetSysInfo", {Variant(CompanyID)});
            if (r.IsArray() && VarArrayDimCount(r) == 2)
                for (int i = VarArrayLowBound(r, 2); i <= VarArrayHighBound(r, 2); ++i)
                    SysInfoList->SetValues(VarToStr(r.At({0, i})), VarToStr(r.At({1, i})));
        } catch (const std::exception&) {
            // Without system information every key answers empty.
        }
    }
#if ZB_WITH_CATEGORY_CAPTIONS
    if (value.empty()) {
        std::string caption = CategoryCaption(key);
        if (!caption.empty()) {
            // A category caption is returned as is, without the screen conversion below.
            value = caption;
            return;
        }
    }
#endif
    value = ForScreen(value);
}

std::string TfrmBaseGene::SysInfo(const std::string& key) {
    std::string value;
    SysInfo(key, value);
    return value;
}

int TfrmBaseGene::DateFormat() { return Messages.DateFormat(); }
void TfrmBaseGene::DateSep(std::string& sep) { sep = Messages.DateSep(); }
std::string TfrmBaseGene::DateSep() { return Messages.DateSep(); }

// Data from the host or the database, shown on the screen. A value the
// converter cannot take (a null cell inside a row) is shown as it came
// rather than lost.
Variant TfrmBaseGene::ForScreen(const Variant& value) const {
    // Until Converted is set, values pass through unchanged.
    if (!Converted) return value;
    try {
        return ZbConverter->DataToUI(value);
    } catch (const std::exception&) {
        return value;
    }
}
// The text overload wraps the value in a Variant, so it takes the same fallback.
std::string TfrmBaseGene::ForScreen(const std::string& text) const { return ForScreen(Variant(text)).ToString(); }

}  // namespace zb
