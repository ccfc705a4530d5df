// TfrmBaseGene: the general job form every job of the suite is built on.
//
// It owns what a job form needs besides its own conditions: initialisation
// from the host's login array with the connection to the application server
// and the host's service objects, the condition pages with the system page
// (print date), the job parameter protocol through which derived forms hand
// over their conditions, the date and required-field checks, quick-pick
// queries, the shared keyboard handling, coded messages from the host's
// message table and the host's run requests.
//
// A derived job form builds its controls in its constructor (after this
// one), overrides the collectors and settings it needs, and inherits the
// rest. Each override of a virtual operation calls the inherited one first
// and stops when it returns false.
//
// The implementation is split by concern:
//   BaseGene.cpp           resource, creation, messages, system
//                          information, showing and closing
//   BaseGeneInit.cpp       login array, host services, job settings,
//                          program master, application server, user rights
//   BaseGeneKeys.cpp       keyboard, pages, system page, help
//   BaseGeneChecks.cpp     date fields and required fields
//   BaseGeneQuickPick.cpp  F2 queries into edits and selection panels
//   BaseGeneParams.cpp     job parameter array and run requests
//   BaseGeneRun.cpp        the program's job library run in this process
//   BaseGenePlans.cpp      the plan panel: list, open, delete, rename, views
//   BaseGeneCodec.cpp      condition values into a plan's texts and back
//
// Editions without condition plans have neither the plan panel nor the
// codec: the condition pages fill the form.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "env/MessageText.h"
#include "forms/framework/JobForm.h"
#include "forms/framework/ZBForm.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"
#include "platform/remote/ClientDataSet.h"
#include "platform/remote/SocketConnection.h"
#include "util/Features.h"

namespace zb {

class TBitBtn;
class TCustomDrawGrid;
class TCustomEdit;
class TDBLabel;
class TExtPageControl;
class TF2Button;
class TImageList;
class TLabel;
class TListItem;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSelectPanel;
class TSplitter;
class TTabSheet;
class TToolBar;
class TToolButton;

// The required colour of required fields: a light yellow.
inline constexpr TColor RequiredColor = static_cast<TColor>(0xAFFFFF);
// Feature bit: the form wants the host's F2 window object.
inline constexpr unsigned char FeatureF2Window = 4;

class TfrmBaseGene : public TZbForm, public IJobForm {
    ZB_CLASS(TfrmBaseGene, TZbForm)

public:
    explicit TfrmBaseGene(TComponent* owner = nullptr);
    ~TfrmBaseGene() override;

    // ---- form resource -------------------------------------------------
#if ZB_WITH_PLANS
    TPanel* pnlCondition = nullptr;
    TSplitter* Splitter1 = nullptr;
#endif
    TExtPageControl* pgOption = nullptr;
    TTabSheet* tsOption1 = nullptr;
    TTabSheet* tsOption2 = nullptr;
    TDBLabel* lblToday = nullptr;
    TMaskEdit* edPrintDate = nullptr;
    TF2Button* btnPrintDate = nullptr;
    TPanel* Panel1 = nullptr;
    TBitBtn* btnOk = nullptr;
    TBitBtn* btnCancel = nullptr;
#if ZB_WITH_PLANS
    // Plan panel.
    TListView* lstCondition = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* btnInsert = nullptr;
    TToolButton* btnOpen = nullptr;
    TToolButton* btnDelete = nullptr;
    TToolButton* ToolButton1 = nullptr;  // cycles the view styles
    TLabel* lblCondition = nullptr;
    TPopupMenu* muOperation = nullptr;
    TMenuItem* miOpen = nullptr;
    TMenuItem* miDelete = nullptr;
    TPopupMenu* mnList = nullptr;
    TMenuItem* miViewIcon = nullptr;
    TMenuItem* miViewSmallIcon = nullptr;
    TMenuItem* miViewList = nullptr;
    TMenuItem* miViewReport = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ImageList2 = nullptr;
    // The user's plans of this program, as the provider "pvdConSave" gives them.
    std::unique_ptr<TClientDataSet> ClientDataSet1;
#endif
    // The connection to the application server (not a component here).
    std::unique_ptr<TSocketConnection> MainMidas;

    // ---- state the framework relies on ---------------------------------
    Variant HostObject;
    Variant F2Window;
    Variant Validator;
    Variant Counter;
    Variant AppServer;
    unsigned char Features = 0;
    std::string UserID;
    std::string CompanyID;
    std::string CompanyDB;
    HWND HostWindow = 0;
    Variant HostExtra;
    std::string CaptionSuffix;
    std::string IdentText;
    std::unique_ptr<TStringList> SysInfoList;
    std::string ProgramCode;
    std::string ProgramName;
    std::string FormTitle;
    std::string ServerClass;
    std::string ProgramKind;
    int EnvCount = 0;
    int OptionCount = 0;
    int FrameSlots = 1;
    Variant Params;
    bool CaptionsCollected = false;
    bool UseNames = true;
    bool AutoSubmit = false;
    bool ShowConfirm = true;
    int ProductID = 3;
    bool WantLog = false;
    std::string BaseLimited;  // wide text kept as UTF-8
    // Two of the user's option flags (characters 7 and 8 of the rights
    // record's flag text), handed to every F2 query for the lookup window.
    bool F2Flag1 = false;
    bool F2Flag2 = false;
    // The user rights record as the server's GetPower answered it; element 1
    // holds six comma-separated items. The framework itself reads only the
    // flags; the rest is kept, as the server gave it, for the job forms.
    struct TUserRights {
        std::string ProgramRight;   // item 1: the user's right to the program
        bool FirstOption = false;   // item 2 is "Y"
        bool SecondOption = false;  // item 3 is "Y"
        std::string OptionFlags;    // item 4: one "Y"/"N" per option; 7 and 8 are the F2 flags
        std::string FirstNote;      // item 5
        std::string SecondNote;     // item 6
        std::string Element2, Element3;
    } UserRights;
    int VersionType = 0;  // the host's version type
    std::vector<TControl*> PageEndControls;
    TWinControl* LastFocused = nullptr;
    bool InPageChange = false;
    bool SystemPageArranged = false;
    int ResultCode = 0;
    Variant ResultData;
    std::string ModuleFileName;
    bool LocalServer = false;
#if ZB_WITH_PLANS
    std::string PlanControls;
#endif
    std::unique_ptr<TStringList> ColorList;
    std::string DateFields;
    std::unique_ptr<TStringList> DateHooks;
    std::string RequiredSpec;
    std::unique_ptr<TStringList> RequiredHooks;
    bool ValidationFailed = false;
#if ZB_WITH_PLANS
    std::unique_ptr<TStringList> DateConditions;
    // Why the last SavePlan failed: the server's answer or the error met.
    std::string PlanError;
#endif

    // The message machinery, wired to this form (host object, converter,
    // Cancel and page-change switches).
    TMessageTexts Messages;

    // ---- published properties -------------------------------------------
    const TNotifyEvent& OnDateFieldEnter() const { return onDateFieldEnter_; }
    const TNotifyEvent& OnDateFieldExit() const { return onDateFieldExit_; }
    const TNotifyEvent& OnRequiredExit() const { return onRequiredExit_; }
    bool GetWantLog() const { return WantLog; }
    void SetWantLog(bool on) { WantLog = on; }

    // ---- virtual operations -------------------------------------------
    virtual void ArrangeSystemPage();
    virtual bool CollectParams();
    virtual void InitJobSettings();
    virtual void PickPhrase(TControl* control);
    virtual void SetRequiredFields(const std::string& spec);
#if ZB_WITH_PLANS
    virtual void PrepareDataSets();
#endif
    virtual void ConnectHost();
    virtual bool LoadParams(const Variant& login) override;
    virtual bool GetOptionValues(Variant& values, int jobSlots);
    virtual bool ApplyRequestValues(const Variant& values);
    virtual bool GetEnvValues(Variant& values, int count);
    virtual bool GetOptionCaptions(Variant& captions, int jobSlots);
    // The caption pairs of all option slots (1..OptionCount, Null where no
    // collector fills one), for the forms that name the job's date fields.
    Variant OptionCaptionSlots();
    virtual void AfterLoadRights() {}
    virtual void F2GetData(const std::string& table, const std::string& key, const Variant& params,
                           const std::string& filter, bool multi, Variant& result);
    virtual void ConfigureConnection(TSocketConnection& connection) {}
    // Runs the program's job library in this process (the application server
    // object lives here too); true when its controller ran the job without
    // raising.
    virtual bool RunInProcess(const std::string& answer, const std::string& code, const std::string& extra,
                              const std::string& companyID, const std::string& userID, const std::string& serverClass,
                              const std::string& programKind, const std::string& companyDB, const Variant& values,
                              int count, const std::string& numberText);
    virtual bool RunRequestAction(int mode) { return true; }
#if ZB_WITH_PLANS
    // Condition plans: the values of the listed controls stored under a name
    // on the server, and put back into the controls.
    virtual bool SavePlan(const std::string& controlList, const std::string& planName, bool replace);
    virtual bool ApplyPlan(const std::string& controlList, const std::string& valueText);
    virtual bool LoadPlanList();
    virtual bool AfterOpenPlan() { return true; }
#endif
    // Around each value a plan or a run request puts into a control.
    virtual void BeforeApplyValue(TComponent* component, const std::string& valueText) {}
    virtual void AfterApplyValue(TComponent* component, const std::string& valueText) {}
    // Dynamic methods of the original, overridable here as virtuals.
    virtual void F2KeyPressed(Word key, TControl* control);
    virtual void CreateHostObjects();
    virtual void CreateF2Window();

    // ---- public operations ----------------------------------------------
    void SetModuleFileName(const std::string& fileName) override;
    bool IsDllModule() const;
    // The program code a module file name gives (not yet in upper case):
    // "VTAJ52C.so" -> "VTAJ52"; at least six characters of the name.
    static std::string ProgramCodeOf(const std::string& moduleFileName, bool library);
    void SetOptionCount(int jobSlots);
    void ApplyRequest(const Variant& block);
    bool CheckRequestNames(const Variant& values);
    void PutDateRange(const std::string& fromText, const std::string& toText, Variant& values, int index);
    void PutSelectPanel(TSelectPanel* panel, Variant& values, int index);

    void ReportMessage(const std::string& spec);
    void RecordError(const std::string& text);
    void GetMessageText(const std::string& kind, const std::string& id, std::string& text);
    int ShowMessageCode(const std::string& kind, const std::string& id, const std::vector<Variant>& args,
                        TMsgDlgButtons buttons = 0);
    int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
    const std::string& MessageLog() const { return Messages.MessageLog(); }
    const std::string& MessageTextLog() const { return Messages.MessageTextLog(); }

    void LoadUserRights(const Variant& rights);
    bool QueryTable(const std::string& table, const std::string& key, bool query, Variant& result,
                    const Variant& params);
    void GetCounter(const std::string& name, const Variant& params, Variant& result);
    void SysInfo(const std::string& key, std::string& value);
    std::string SysInfo(const std::string& key);
    int DateFormat();
    void DateSep(std::string& sep);
    std::string DateSep();

    // Date and required fields.
    void SetDateFields(const std::string& names);
    bool CheckDateField(TControl* control, bool prepare);
    std::string NormalizeDate(const std::string& text);
    void InputDate(const std::string& text, std::string& result);
    std::string DateMask();
    std::string EmptyDateText();
    bool CheckRequired(const std::string& spec);
    bool IsMaskTextEmpty(TComponent* component);
    // The component of that name is one of the declared date fields.
    bool IsDateField(const std::string& name) const;
    // The text shows no date or a real one (what a date field may hold).
    bool IsDateText(const std::string& text);
    // A date ("yyyymmdd" or in the user's format) as a date field shows it:
    // in the user's format, the year filling the mask's year part (an era
    // year of 88 shows as 088). Any other text comes back as it is.
    std::string DateFieldText(const std::string& text);
    // Puts a date into a field and reads it back; a field that does not hold
    // that date afterwards is reported ("E;000005"), focused and fails the
    // validation.
    bool PutDate(TCustomEdit* field, const std::string& text);
    // The field shows the same real date (or the same absence of one) as `text`.
    bool HoldsDate(const TCustomEdit* field, const std::string& text);
    // Every date field in use holds no date or a real one; the first that
    // does not is reported ("E;000005") and focused.
    bool CheckDateFields();
    void RecordColors(TWinControl* container);
    void RestoreColors(TWinControl* container);
#if ZB_WITH_CATEGORY_CAPTIONS
    // The fallback caption of a goods-category key ("SYS007".."SYS010"),
    // empty for any other key.
    std::string CategoryCaption(const std::string& key);
#endif

    // Finds the program's job library in the server's package folders and
    // brings it up to date through the host's file service; a library missing
    // everywhere is fetched into the package folder ("S_PKG"). Without the
    // new-file download: the first package folder holding it.
    bool FindJobLibrary(const std::string& code, const std::vector<std::string>& folders, std::string& path);
    // The caption the form shows: title, edition, company in brackets.
    std::string ShownCaption() const;

#if ZB_WITH_PLANS
    // The plan codec (BaseGeneCodec.cpp). The value text of the listed
    // controls as SavePlan stores it.
    std::string PlanValueText(const std::string& controlList);
    // A date control's value as a plan keeps it: its date, or begin #3 end,
    // as "yyyymmdd", moved by the control's entry in DateConditions.
    std::string DateConditionText(TControl* control);
    std::string ListText(TSelectPanel* panel);
    bool ListFromText(TSelectPanel* panel, const std::string& line, int field);
#endif

    // Quick pick.
    void SelectPanelF2(TControl* control, const std::string& table, const std::string& key, const Variant& params,
                       const std::string& filter, bool allColumns);
    static std::string JoinRow(const Variant& row, const TSelectPanel& panel, bool allColumns);

    // ---- published handlers ---------------------------------------------
    // Bound once to the form's own components; a derived form takes one over
    // by overriding it and calling the inherited handler where it should.
    void FormCreate(TObject* sender) override;
    virtual void FormClose(TObject* sender, TCloseAction& action);
    virtual void FormDestroy(TObject* sender);
    virtual void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    virtual void FormKeyPress(TObject* sender, char& key);
    void FormShow(TObject* sender) override;
    virtual void btnOkClick(TObject* sender);
    virtual void btnCancelClick(TObject* sender);
    virtual void FormResize(TObject* sender);
    virtual void pgOptionChange(TObject* sender);
    virtual void pgOptionChanging(TObject* sender, bool& allowChange);
    virtual void tsOption2Show(TObject* sender);
#if ZB_WITH_PLANS
    // The plan panel's handlers (BaseGenePlans.cpp).
    virtual void btnInsertClick(TObject* sender);
    virtual void btnOpenClick(TObject* sender);
    virtual void btnDeleteClick(TObject* sender);
    virtual void lstConditionEdited(TObject* sender, TListItem* item, std::string& text);
    virtual void lstConditionKeyDown(TObject* sender, Word& key, TShiftState shift) {}
    virtual void ToolButton1Click(TObject* sender);
    virtual void ViewIconExecute(TObject* sender);
    virtual void ViewSmallIconExecute(TObject* sender);
    virtual void ViewListExecute(TObject* sender);
    virtual void ViewReportExecute(TObject* sender);
#endif

    // ---- IJobForm ---------------------------------------------------------
    TForm& JobForm() override { return *this; }
    void SetJobHostObject(const Variant& host) override { HostObject = host; }
    std::string JobIdentText() const override { return IdentText; }
    std::string JobUserID() const override { return UserID; }
    std::string JobCompanyID() const override { return CompanyID; }
    std::string JobProgramCode() const override { return ProgramCode; }
    std::string JobProgramName() const override { return ProgramName; }
    int JobResultCode() const override { return ResultCode; }
    Variant JobResultData() const override { return ResultData; }

    void WndProc(TMessage& message) override;
    void AfterConstruction() override;

protected:
    // Initialisation steps of LoadParams.
    void ResetForLogin();
    bool FormMatchesProgram() const;
    bool ConfigureSocket();
    bool ConnectServer();
    void LookupProgram();
    void ShowHelp();
    void MoveToNextCell(TCustomDrawGrid& grid);
    static TWinControl* FirstEnabledInTabOrder(TWinControl& page);
    // The user is leaving with Cancel: field checks and reports wait.
    bool CancelHasFocus() const;
    // Posts a close request to the form's own window.
    void PostClose();
    // Repaints the host's window (the form moved or was resized).
    void RepaintHostWindow();
    // Loads the job library at `path` and runs the job through its controller.
    bool RunJobLibrary(const std::string& path, const std::string& answer, const std::string& extra,
                       const std::string& companyID, const std::string& userID, const std::string& programKind,
                       const std::string& companyDB, const Variant& values, int count, const std::string& numberText);
    // Texts converted for the screen once the form's texts are converted.
    Variant ForScreen(const Variant& value) const;
    std::string ForScreen(const std::string& text) const;

private:
    void BuildResource();
    void WireMessages();
#if ZB_WITH_PLANS
    // The plan panel (BaseGenePlans.cpp).
    void BuildPlanPanel();
    void SetUpPlanColumns();
    void PreparePlanFields(TDataSet& dataSet);
    void SetPlanView(int style);
    // Applies one entry of a plan; false when its kind of property is one
    // a plan cannot carry (BaseGeneCodec.cpp).
    bool ApplyPlanValue(TComponent& component, const std::string& property, const std::string& line);
    std::string PlanValue(const std::string& entry);
#endif

    // Date and required-field machinery (BaseGeneChecks.cpp).
    void DateFieldEnter(TObject* sender);
    void DateFieldExit(TObject* sender);
    void RequiredExit(TObject* sender);
    void DateFieldEvent(TObject* sender, const std::string& event);
    // CheckDateField without reporting: `spec` gets the message to report.
    bool DateCheck(TControl* control, bool prepare, std::string& spec);
    void HookDateFields(const std::string& names);
    void UnhookDateFields(const std::string& names);
    void RerouteButtons();
    void RestoreButtons();

    bool loginTaken_ = false;  // LoadParams has run
    TNotifyEvent onDateFieldEnter_;
    TNotifyEvent onDateFieldExit_;
    TNotifyEvent onRequiredExit_;
};

#if ZB_WITH_PLANS
// A plan name may take this many bytes of the screen's 8-bit text.
inline constexpr std::size_t PlanNameBytes = 20;
// Whether `name` takes more than PlanNameBytes in the code page `form` shows
// its texts in (an edit counts characters, a plan name is limited in bytes).
bool PlanNameTooLong(const TZbForm& form, std::string_view name);
#endif

}  // namespace zb
