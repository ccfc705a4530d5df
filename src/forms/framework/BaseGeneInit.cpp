// Initialisation from the login array: host service objects, job settings, the
// program master, the client configuration and the application server.
#include "forms/framework/BaseGene.h"

#include <algorithm>

#include "env/OrkelINI.h"
#include "platform/core/TextUtils.h"
#include "platform/os/Paths.h"
#include "platform/remote/ComObj.h"
#include "platform/ui/Mask.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// The object a test program (not a plug-in) asks its host services of.
constexpr const char* kTestHostProgID = "PilvoWorkCenter.Manager";
// The program kind of a report job; the batch form makes it "B".
constexpr std::string_view kReportKind = "R";

// Element `index` of a one-dimensional array as text; empty beyond its end.
std::string ItemText(const Variant& array, int index) {
    if (!VarIsArray(array) || index < VarArrayLowBound(array, 1) || index > VarArrayHighBound(array, 1)) return {};
    return VarToStr(array[index]);
}

// The n-th character of a flag text is set unless it is missing or "N".
bool FlagSet(const std::string& flags, std::size_t n) { return flags.size() >= n && flags[n - 1] != 'N'; }

}  // namespace

bool TfrmBaseGene::LoadParams(const Variant& login) {
    // Initialised once per form. The company alone cannot tell: a login
    // without one would start a second round that drops the hook lists and
    // with them the controls' own handlers.
    if (loginTaken_ || !CompanyID.empty()) return false;
    loginTaken_ = true;
    try {
        ResetForLogin();
        const int high = VarArrayHighBound(login, 1);
        HostWindow = high >= 3 ? static_cast<HWND>(login[3].ToInt()) : 0;
        if (high >= 4) {
            HostExtra = login[4];
        } else {
            // Initialisation goes on: the connection step then fails on the
            // logged message, so the user learns both what and why.
            ReportMessage("E;000038");
            PostClose();
        }
        Hide();
        UserID = VarToStr(login[0]);
        CompanyID = VarToStr(login[1]);
        CompanyDB = VarToStr(login[2]);
        ConnectHost();
        if (!FormMatchesProgram()) {
            ReportMessage("E;000036");
            PostClose();
            return true;
        }
        bool connected = false;
        if (ConfigureSocket()) {
            ConfigureConnection(*MainMidas);
            connected = !MainMidas->ServerName().empty() && ConnectServer();
        }
        if (!connected) {
            ReportMessage("E;000006");
            PostClose();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        RecordError(e.what());
        return false;
    }
}

void TfrmBaseGene::ResetForLogin() {
    SysInfoList = std::make_unique<TStringList>();
    PageEndControls.clear();
    ColorList = std::make_unique<TStringList>();
    DateHooks = std::make_unique<TStringList>();
    RequiredHooks = std::make_unique<TStringList>();
    F2Window = Variant();
    Validator = Variant();
    Counter = Variant();
    FrameSlots = 1;
    RecordError("");
    edPrintDate->SetText("");
    UseNames = true;
    AutoSubmit = false;
}

// Characters 4 to 6 of the form's name against the first three of the program
// code: frmVTAJ52 belongs to VTAJ52.
bool TfrmBaseGene::FormMatchesProgram() const {
    const std::string name = Name().size() > 3 ? Name().substr(3, 3) : std::string();
    return SameText(name, ProgramCode.substr(0, 3));
}

void TfrmBaseGene::ConnectHost() {
    RecordColors(this);
    CreateHostObjects();
    // Unguarded: a host that cannot even tell its version is no host, and the
    // failure ends the initialisation.
    VersionType = static_cast<int>(HostObject.Get("VersionType").ToInt());
    try {
        ProductID = static_cast<int>(HostObject.Get("ProductID").ToInt());
    } catch (const std::exception&) {
        ProductID = 3;  // hosts that predate the product line
    }
    InitJobSettings();
    CreateF2Window();
}

void TfrmBaseGene::CreateHostObjects() {
    if (!IsDllModule()) {
        try {
            HostObject = CreateOleObject(kTestHostProgID);
        } catch (const std::exception&) {
            HostObject = Variant();  // the version check below reports it
        }
    }
    try {
        Counter = HostObject.Get("Com_Counter");
        SysInfo("");
        CaptionSuffix = SysInfo("ZEB002");
    } catch (const std::exception&) {
        Counter = Variant();  // no system information: every key answers empty
    }
    try {
        Validator = HostObject.Get("Com_Validator");
    } catch (const std::exception&) {
        Validator = Variant();  // table queries answer False
    }
}

void TfrmBaseGene::CreateF2Window() {
    if ((Features & FeatureF2Window) == 0) return;
    try {
        F2Window = HostObject.Get("Com_F2Window");
    } catch (const std::exception&) {
        F2Window = Variant();  // quick picks answer nothing
    }
}

void TfrmBaseGene::InitJobSettings() {
    SetDateFields("edPrintDate");
    ProgramKind = std::string(kReportKind);
    EnvCount = 9;
    Features = 0;
    ProgramCode = UpperCase(ProgramCodeOf(ModuleFileName, IsDllModule()));
    ServerClass = ProgramCode + "S.Class1";
    LookupProgram();
    SetOptionCount(0);
}

// The program code is the file name without the library's letter (C for the
// client library) and extension, at least six characters of the name.
std::string TfrmBaseGene::ProgramCodeOf(const std::string& moduleFileName, bool library) {
    const std::string name = ExtractFileName(moduleFileName);
    const int n = static_cast<int>(name.size()) - static_cast<int>(ExtractFileExt(name).size()) - (library ? 1 : 2);
    return name.substr(0, static_cast<std::size_t>(std::max(n, 6)));
}

void TfrmBaseGene::LookupProgram() {
    try {
        Variant result;
        if (QueryTable("ADMMB", "01", false, result, VarArrayOf({Variant(ProgramCode)}))) {
            ProgramName = VarToStr(result[0]);
            WantLog = VarToStr(result[4]) == "Y";
            if (VarArrayHighBound(result, 1) >= 7 && UICodePage() == "437") ProgramName = VarToStr(result[7]);
        }
    } catch (const std::exception&) {
        ProgramName = ProgramCode;  // a master row of another shape
        WantLog = false;
    }
    FormTitle = ProgramName;
    // A message shown before the form is (the connection failing, say) is
    // captioned with the job, never with the form's design-time name.
    SetCaption(ShownCaption());
}

bool TfrmBaseGene::ConfigureSocket() {
    try {
        MainMidas->Close();
        TOrkelIniC ini;
        if (!MessageLog().empty()) {
            ReportMessage(MessageLog());
            return false;
        }
        const Variant& servers = ini.Servers;
        // Only the first server of the list is used; without a list the
        // connection keeps the address and port it was made with.
        if (VarIsArray(servers) && VarArrayDimCount(servers) == 2 &&
            VarArrayHighBound(servers, 2) >= VarArrayLowBound(servers, 2)) {
            const int first = VarArrayLowBound(servers, 2);
            MainMidas->SetAddress(VarToStr(servers.At({0, first})));
            MainMidas->SetPort(static_cast<int>(servers.At({1, first}).ToInt()));
        }
        return true;
    } catch (const std::exception& e) {
        RecordError(e.what());
        return false;
    }
}

bool TfrmBaseGene::ConnectServer() {
    try {
        AppServer = Variant();
        if (MainMidas->Connected()) MainMidas->Close();
        LocalServer = MainMidas->Address() == "127.0.0.1";
        if (LocalServer) {
            Variant server = CreateOleObject(MainMidas->ServerName());
            MainMidas->SetAppServer(server);
            AppServer = server;
        } else {
            MainMidas->Open();
            if (MainMidas->Connected()) AppServer = MainMidas->AppServer();
        }
        return !AppServer.IsEmpty();
    } catch (const std::exception& e) {
        RecordError(e.what());
        return false;
    }
}

bool TfrmBaseGene::QueryTable(const std::string& table, const std::string& key, bool query, Variant& result,
                              const Variant& params) {
    const Variant data = ZbConverter->UIToData(params);
    if (Validator.IsEmpty()) return false;
    try {
        Validator.Put("ProductID", Variant(ProductID));
        Validator.Put("BaseLimited", Variant::Wide(BaseLimited));
    } catch (const std::exception&) {
        // A validator without these settings still answers plain lookups.
    }
    bool found = false;
    try {
        std::vector<Variant> args = {Variant(table), Variant(key), Variant(CompanyDB), data, result};
        found = Validator.CallRef(query ? "QueryData" : "CheckValue", args).ToBool();
        result = args[4];
    } catch (const std::exception&) {
        return false;
    }
    result = ForScreen(result);
    return found;
}

void TfrmBaseGene::GetCounter(const std::string& name, const Variant& params, Variant& result) {
    result = Variant();
    if (Counter.IsEmpty()) return;
    result = Counter.Call("GetCounter",
                          {Variant(UpperCase(name)), params, VarArrayOf({Variant(CompanyID), Variant(CompanyDB)})});
    result = ForScreen(result);
}

void TfrmBaseGene::LoadUserRights(const Variant& rights) {
    const std::string items = ItemText(rights, 1);
    auto item = [&](int n) { return GetDelimitedField(items, ",", n); };
    UserRights.ProgramRight = item(1);
    UserRights.FirstOption = item(2) == "Y";
    UserRights.SecondOption = item(3) == "Y";
    UserRights.OptionFlags = item(4);
    UserRights.FirstNote = item(5);
    UserRights.SecondNote = item(6);
    UserRights.Element2 = ItemText(rights, 2);
    UserRights.Element3 = ItemText(rights, 3);
    F2Flag1 = FlagSet(UserRights.OptionFlags, 7);
    F2Flag2 = FlagSet(UserRights.OptionFlags, 8);
    BaseLimited = JoinCountedArray(ItemText(rights, 4), rights[5]);
    AfterLoadRights();
}

}  // namespace zb
