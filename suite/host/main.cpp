// vtaj52-host: the client shell. Loads the job plug-in, opens its job with a
// login, optionally fills it from command-line settings, shows it with the
// headless user agent and tells what happened: in words, in detail
// (--verbose) or as JSON (--json).
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FormOutline.h"
#include "GuiShell.h"
#include "HostReport.h"
#include "InputDayPicker.h"
#include "NotifyRequest.h"
#include "PeriodicRequest.h"
#include "PlanRequest.h"
#include "ReportCounter.h"
#include "SiteEdition.h"
#include "WorkCenter.h"
#include "platform/core/Exceptions.h"
#include "platform/data/ZbADO.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UserAgent.h"
#include "plugin/DLLBaseCtrller.h"
#include "util/JobParams.h"

namespace {

using zb::Variant;
using zb::suite::THostReport;

constexpr const char* kUsage =
    "usage: vtaj52-host [options]\n"
    "\n"
    "Opens the job of a plug-in for a user, the way the suite's desktop client\n"
    "does, and shows it to the headless user agent, which plays the person at\n"
    "the screen. Then it tells what happened: the job's title, the outcome\n"
    "(queued as job N, ran directly as job N, cancelled, or nothing submitted),\n"
    "every dialog the job showed, and every message it looked up.\n"
    "\n"
    "The job:\n"
    "  --plugin FILE       the plug-in (default: the edition below, else VTAJ52C.so beside\n"
    "                      this program or in ../lib)\n"
    "  --edition NAME      the plug-in of that edition (EDITIONS), from editions/NAME/\n"
    "                      beside this program or in ../lib (default: the edition the\n"
    "                      suite home names, if any)\n"
    "  --user ID           login user (default admin)\n"
    "  --company ID        login company (default DEMO)\n"
    "  --company-db NAME   login company database (default DEMODB)\n"
    "  --database FILE     the suite database the shell answers the job from (default:\n"
    "                      ZB_SUITE_CONNECT, ZB_SUITE_DB, or suite.db in the registered\n"
    "                      server folder)\n"
    "\n"
    "A run request, handed to the job with SetParams before the form is shown (only\n"
    "when a setting is given):\n"
    "  --set NAME=VALUE    the text VALUE for the control NAME (repeatable)\n"
    "  --range NAME=FROM,TO\n"
    "                      a range for the selection panel NAME; either side may be empty\n"
    "  --list NAME=ITEM[,ITEM...]\n"
    "                      a list for the selection panel NAME, one entry per ITEM\n"
    "  --run-mode N        what the job does once it has checked and taken the values:\n"
    "                      0 nothing more, 1 submits them (and confirms it), 2 submits\n"
    "                      them quietly, 5 runs the job directly and closes (default 1)\n"
    "\n"
    "The person at the screen:\n"
    "  --click FORM:NAME   click component NAME on form FORM (repeatable, in order)\n"
    "  --input-day DAY     what the date picker picks, one DAY per F2 on a date field\n"
    "                      (repeatable): yyyymmdd, or \"cancel\"; once the days given are\n"
    "                      used up, the picker confirms the day it offers\n"
    "  --modeless          show the form modelessly instead of modally\n"
    "  --gui               show the job in real windows for a person to use (after the\n"
    "                      clicks, the person has the form until it closes); needs a\n"
    "                      display\n"
    "  Once the clicks are used up, the person cancels a modal form; a modeless one\n"
    "  is closed.\n"
    "\n"
    "What is told:\n"
    "  --print-form        also the form as it is shown: every visible control in tab\n"
    "                      order with its kind, text and state, after the form has taken\n"
    "                      on its language (the person's first look, before any click)\n"
    "  --verbose           also the controller's calls and notifications, its raw outcome\n"
    "                      (ResultCode, ResultData and GetResults as Variant JSON), what the\n"
    "                      user agent did and loops it had to end\n"
    "  --json              everything above as one JSON document instead\n"
    "  --help              this text\n"
    "\n"
    "Exit status: 0 when the job opened and the run went as asked; 1 otherwise, with\n"
    "one line on stderr for each failure.\n";

struct TShellOptions {
    std::string plugin, edition, user = "admin", company = "DEMO", companyDB = "DEMODB", database;
    std::vector<zb::TRequestSetting> settings;
    std::vector<std::pair<std::string, std::string>> clicks;
    std::vector<Variant> inputDays;
    int runMode = zb::runmode::Submit;
    bool modeless = false, printForm = false, verbose = false, json = false, gui = false;
    zb::suite::TPeriodicRequest periodic;
    zb::suite::TNotifyRequest notify;
    zb::suite::TPlanRequest plan;
};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

int Fail(const std::string& line) {
    std::cerr << "vtaj52-host: " << OneLine(line) << '\n';
    return 1;
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::filesystem::path(std::string(buf, n)).parent_path().string() : ".";
}

std::string Usage() {
    std::string usage = kUsage;
    const std::string mark = "EDITIONS";
    usage.replace(usage.find(mark), mark.size(), zb::suite::EditionChoice());
    return usage;
}

// The plug-in of an edition, or without one the plug-in beside the program.
std::string DefaultPlugin(const std::string& edition) {
    const std::filesystem::path bin = ProgramFolder(), lib = bin.parent_path() / "lib";
    const std::vector<std::filesystem::path> candidates =
        edition.empty() ? std::vector{bin / "VTAJ52C.so", lib / "VTAJ52C.so"}
                        : std::vector{zb::suite::EditionPlugin(bin, edition), zb::suite::EditionPlugin(lib, edition)};
    for (const auto& p : candidates)
        if (std::filesystem::exists(p)) return p.string();
    return candidates.front().string();
}

// The value a setting gives its control: a text, a range [#4, from, to] or
// a list [#5, [item], ...], the shapes a job form's selection panels take.
std::optional<Variant> SettingValue(const std::string& option, const std::string& text) {
    if (option == "--set") return Variant(text);
    std::vector<std::string> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (option == "--range") {
        if (items.size() != 2) return std::nullopt;
        return zb::RangeValue(items[0], items[1]);
    }
    zb::TListRows rows;
    for (const auto& item : items) {
        if (item.empty()) return std::nullopt;
        rows.push_back({item});
    }
    return zb::ListValue(rows);
}

// Reads the command line; an exit status when the shell is done already
// (--help, or a bad option).
std::optional<int> ParseOptions(int argc, char** argv, TShellOptions& o) {
    const bool savesPlan = zb::suite::TPlanRequest::SavesPlan(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string text;
        if (opt == "--help" || opt == "-h") {
            std::cout << Usage() << zb::suite::TPeriodicRequest::Usage() << zb::suite::TNotifyRequest::Usage()
                      << zb::suite::TPlanRequest::Usage();
            return 0;
        } else if (opt == "--plugin") {
            if (!value(o.plugin)) return Fail("--plugin needs a file");
        } else if (opt == "--edition") {
            if (!value(o.edition) || !zb::suite::IsEditionName(o.edition))
                return Fail("--edition needs " + zb::suite::EditionChoice());
        } else if (opt == "--user") {
            if (!value(o.user)) return Fail("--user needs an ID");
        } else if (opt == "--company") {
            if (!value(o.company)) return Fail("--company needs an ID");
        } else if (opt == "--company-db") {
            if (!value(o.companyDB)) return Fail("--company-db needs a name");
        } else if (opt == "--database") {
            if (!value(o.database)) return Fail("--database needs a file");
        } else if (opt == "--input-day") {
            if (!value(text) || (text != "cancel" && !zb::suite::IsYmdDay(text)))
                return Fail("--input-day needs a day yyyymmdd or \"cancel\"");
            o.inputDays.push_back(Variant(text == "cancel" ? std::string() : text));
        } else if (opt == "--modeless") {
            o.modeless = true;
        } else if (opt == "--gui") {
            o.gui = true;
        } else if (opt == "--print-form") {
            o.printForm = true;
        } else if (opt == "--verbose") {
            o.verbose = true;
        } else if (opt == "--json") {
            o.json = true;
        } else if (opt == "--run-mode") {
            if (!value(text) || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2)
                return Fail("--run-mode needs a number from 0 to 99");
            o.runMode = std::stoi(text);
        } else if (opt == "--click") {
            auto at = value(text) ? text.find(':') : std::string::npos;
            if (at == std::string::npos || at == 0 || at + 1 == text.size()) return Fail("--click needs FORM:NAME");
            o.clicks.emplace_back(text.substr(0, at), text.substr(at + 1));
        } else if (opt == "--set" || opt == "--range" || opt == "--list") {
            auto at = value(text) ? text.find('=') : std::string::npos;
            std::optional<Variant> setting;
            if (at != std::string::npos && at != 0) setting = SettingValue(opt, text.substr(at + 1));
            if (!setting)
                return Fail(opt == "--set"     ? "--set needs NAME=VALUE"
                            : opt == "--range" ? "--range needs NAME=FROM,TO"
                                               : "--list needs NAME=ITEM[,ITEM...]");
            o.settings.push_back({text.substr(0, at), std::move(*setting)});
        } else if (zb::suite::TPlanRequest::IsOption(opt, savesPlan)) {
            if (zb::suite::TPlanRequest::TakesValue(opt) && !value(text)) return Fail(opt + " needs a value");
            if (auto error = o.plan.Take(opt, text)) return Fail(*error);
        } else if (zb::suite::TPeriodicRequest::IsOption(opt)) {
            if (!value(text)) return Fail(opt + " needs a value");
            if (auto error = o.periodic.Take(opt, text)) return Fail(*error);
        } else if (zb::suite::TNotifyRequest::IsOption(opt)) {
            if (!value(text)) return Fail(opt + " needs a value");
            if (auto error = o.notify.Take(opt, text)) return Fail(*error);
        } else {
            return Fail("unknown option \"" + opt + "\" (try --help)");
        }
    }
    if (auto error = o.periodic.Check(o.runMode)) return Fail(*error);
    if (auto error = o.notify.Check(o.runMode)) return Fail(*error);
    if (auto error = o.plan.Check(o.periodic.Requested(), o.runMode)) return Fail(*error);
    if (!o.plugin.empty() && !o.edition.empty()) return Fail("give --plugin or --edition, not both");
    if (o.plugin.empty() && o.edition.empty()) o.edition = zb::suite::RegisteredEdition();
    if (!o.edition.empty() && !zb::suite::IsEditionName(o.edition))
        return Fail("the suite home names the edition \"" + o.edition + "\", which is none of " +
                    zb::suite::EditionChoice());
    if (o.plugin.empty()) o.plugin = DefaultPlugin(o.edition);
    return std::nullopt;
}

// The job's form, reached the way any host reaches it: through the window
// handle the controller gives. Null once the form is gone.
zb::TCustomForm* JobFormOf(zb::TDLLBaseController& ctrl) {
    const std::uint32_t handle = ctrl.GetHandle();
    return handle ? zb::dyn_cast<zb::TCustomForm>(zb::FindControl(handle)) : nullptr;
}

// The job's title in what GetResults answered; empty when it holds none.
std::string ProgramName(const Variant& results) {
    constexpr int kProgramName = 3;
    if (!zb::VarIsArray(results) || zb::VarArrayDimCount(results) != 1 ||
        zb::VarArrayLowBound(results, 1) > kProgramName || zb::VarArrayHighBound(results, 1) < kProgramName)
        return "";
    return zb::VarToStr(results[kProgramName]);
}

// The scripted person, with one look in front of the script: on its first
// turn on the job form it hands the form, as shown, to `look`.
class TShellAgent : public zb::TUserAgent {
public:
    TShellAgent(zb::TDLLBaseController& ctrl, std::function<void(zb::TCustomForm&)> look,
                zb::TUserAgent* person = nullptr)
        : ctrl_(ctrl), look_(std::move(look)), person_(person) {}

    zb::TScriptedAgent Script;

    std::size_t Pending() const { return Script.Pending() + (look_ ? 1 : 0); }
    const std::vector<std::string>& Log() const { return log_; }

    bool Turn(zb::TCustomForm& form) override {
        if (look_ && &form == JobFormOf(ctrl_)) {
            auto look = std::move(look_);
            look_ = nullptr;
            log_.push_back((form.Name().empty() ? form.ClassName() : form.Name()) + ": print the form");
            look(form);
            return true;
        }
        const bool acted = Script.Turn(form);
        // A step may open a dialog whose turns come in the middle of it: each
        // line of the script's log is taken once, in the order it was written.
        log_.insert(log_.end(), Script.Log().begin() + static_cast<std::ptrdiff_t>(logged_), Script.Log().end());
        logged_ = Script.Log().size();
        // With a person at the screen, the person has the form once the script is played.
        return acted || (person_ && Script.Pending() == 0 && person_->Turn(form));
    }

private:
    zb::TDLLBaseController& ctrl_;
    std::function<void(zb::TCustomForm&)> look_;
    zb::TUserAgent* person_;
    std::vector<std::string> log_;
    std::size_t logged_ = 0;  // lines of the script's log taken into log_
};

// Drives one job through its controller and fills the report.
class TShellRun {
public:
    TShellRun(TShellOptions& options, THostReport& report, zb::TDLLBaseController& ctrl, const Variant& hostObject,
              zb::TUserAgent* person = nullptr)
        : o_(options), r_(report), ctrl_(ctrl), agent_(ctrl, LookAtForm(options, report), person), person_(person) {
        // A plan is opened first (the run request follows it) and saved before the clicks.
        if (o_.plan.Opens()) options.plan.AddOpenStep(Script(), hostObject, [this] { return Request(); });
        if (o_.plan.Saves()) options.plan.AddSaveSteps(Script(), hostObject);
        for (const auto& [form, name] : o_.clicks) AddClick(form, name);
        // The receivers are given before a periodic schedule, whose steps end with OK.
        if (o_.notify.Requested()) options.notify.AddSteps(Script(), hostObject, !o_.periodic.Requested());
        if (o_.periodic.Requested()) options.periodic.AddSteps(Script(), hostObject);
    }

    void Run() {
        ctrl_.OnNotify = [this](std::int32_t code, zb::TObject*) { Notified(code); };
        zb::TUserAgentScope scope(&agent_);
        try {
            if (Open() && (o_.plan.Opens() || Request())) Show();
        } catch (const std::exception& e) {
            Failed(std::string("the job failed: ") + e.what());
        }
        try {
            Finish();
        } catch (const std::exception& e) {
            Failed(std::string("the job failed as it closed: ") + e.what());
        }
        // Steps play in order: the ones left are the last clicks asked for.
        for (std::size_t i = o_.clicks.size() - Script().Pending(); i < o_.clicks.size(); ++i) {
            const auto& [form, name] = o_.clicks[i];
            Failed("--click " + form + ":" + name + " was not played: no form " + form + " was in front for it");
        }
        r_.Agent = agent_.Log();
        r_.Agent.insert(r_.Agent.end(), o_.notify.Log().begin(), o_.notify.Log().end());
    }

    // A failure goes to stderr as it happens and into the report.
    void Failed(const std::string& line) {
        Fail(line);
        r_.Failures.push_back(OneLine(line));
    }

private:
    zb::TScriptedAgent& Script() { return agent_.Script; }

    static std::function<void(zb::TCustomForm&)> LookAtForm(const TShellOptions& o, THostReport& r) {
        if (!o.printForm) return nullptr;
        r.Form.emplace();  // stays empty unless the form is shown
        return [&r](zb::TCustomForm& form) { r.Form = zb::suite::OutlineForm(form); };
    }

    // Like the agent's own click, but a name the form does not have is the
    // shell user's mistake, told as a failure rather than shown to the job.
    void AddClick(const std::string& formName, const std::string& name) {
        Script().Then(
            formName,
            [this, formName, name](zb::TCustomForm& form) {
                auto* control = zb::dyn_cast<zb::TControl>(form.FindComponent(name));
                if (!control) return Failed("--click " + formName + ":" + name + ": the form has no control " + name);
                control->Click();
            },
            "click " + name);
    }

    void Trace(const std::string& line) { r_.Trace.push_back(line); }

    void Notified(std::int32_t code) {
        r_.Notifications.push_back(code);
        Trace("notify " + std::to_string(code));
        // The form's own show handler has run: language and conversions are applied.
        if (code == zb::DLLN_SHOW) NoteCaption();
    }

    void NoteCaption() {
        if (zb::TCustomForm* form = JobFormOf(ctrl_)) r_.Caption = form->Caption();
    }

    bool Open() {
        const std::int32_t opened = ctrl_.OpenJob(zb::LoginArray({o_.user, o_.company, o_.companyDB}));
        r_.Opened = opened;
        Trace("OpenJob " + std::to_string(opened));
        if (opened == 0) {
            // What the form tells of the job before a request may close it.
            ctrl_.GetResults(r_.Results);
            if (zb::TCustomForm* form = JobFormOf(ctrl_)) openedCaption_ = form->Caption();
            return true;
        }
        // The form has asked to close itself; Finish lets it, so its outcome
        // and messages are final, and nothing of a job that is not open is shown.
        Failed("the job did not open (OpenJob " + std::to_string(opened) + ")");
        return false;
    }

    bool Request() {
        if (o_.settings.empty()) return true;
        // A periodic submission, or one with receivers, is made with OK after
        // further steps on the form; a plan is saved after the settings.
        const int mode =
            o_.periodic.Requested() || o_.notify.Requested() || o_.plan.Saves() ? zb::runmode::Check : o_.runMode;
        r_.RunMode = mode;
        const std::int32_t result = ctrl_.SetParams(zb::RunRequestBlock(mode, o_.settings));
        r_.RequestResult = result;
        Trace("SetParams " + std::to_string(result));
        // A request that submitted the job has the form close itself.
        zb::Application().ProcessMessages();
        r_.ClosedByRequest = ctrl_.IsClosed();
        if (result != 0) Failed("the job refused the run request (SetParams " + std::to_string(result) + ")");
        return result == 0;
    }

    void Show() {
        if (ctrl_.IsClosed()) return;  // the request has done the job already
        if (!o_.modeless) {
            const Variant shown = ctrl_.RunModal();
            r_.Shown = shown;
            Trace("RunModal " + shown.ToString());
            return;
        }
        ctrl_.SetVisible(zb::WordTrue);
        // A modeless form gets no loop of its own: the shell turns one while
        // the person has something to do, and never for ever.
        for (int turn = 0; !ctrl_.IsClosed() && (person_ || (turn < 1000 && agent_.Pending() > 0)); ++turn) {
            zb::Application().ProcessMessages();
            zb::TCustomForm* form = JobFormOf(ctrl_);
            if (!form || !zb::Application().AgentTurn(form)) break;
        }
    }

    // The outcome reaches the controller as the form is destroyed: let a form
    // that closed itself go, and close one that is still open. The form's
    // results are read while it may still be there.
    void Finish() {
        if (!ctrl_.IsClosed()) ctrl_.GetResults(r_.Results);
        // A form never shown has not taken on its title: the program master's
        // name of the job says more than its design caption.
        if (r_.Caption.empty()) r_.Caption = ProgramName(r_.Results);
        if (r_.Caption.empty()) r_.Caption = openedCaption_;
        zb::Application().ProcessMessages();
        if (!ctrl_.IsClosed()) ctrl_.CloseJob();
        r_.ResultCode = ctrl_.ResultCode;
        r_.ResultData = ctrl_.ResultData;
        if (auto why = o_.notify.Failure(); why && r_.Failures.empty()) Failed(*why);
        if (auto error = o_.plan.Failure(); error && r_.Failures.empty()) Failed(*error);
        r_.PlanOpened = o_.plan.OpenedPlan();
        r_.PlanSaved = o_.plan.SavedPlan();
        if (!o_.periodic.Requested() || !r_.Failures.empty()) return;
        if (o_.periodic.Queued(ctrl_.ResultCode))
            r_.FirstRun = o_.periodic.FirstRun();
        else
            Failed(o_.periodic.OutcomeLine(ctrl_.ResultCode));
    }

    const TShellOptions& o_;
    THostReport& r_;
    zb::TDLLBaseController& ctrl_;
    TShellAgent agent_;
    zb::TUserAgent* person_;
    std::string openedCaption_;
};

// Every message the job looked up, shown or only logged, in order.
void ReadMessageLog(const zb::DispatchPtr& hostObject, THostReport& report) {
    const Variant log = Variant(hostObject).Get("MessageLog");
    if (!zb::VarIsArray(log)) return;
    for (std::int32_t i = zb::VarArrayLowBound(log, 1); i <= zb::VarArrayHighBound(log, 1); ++i)
        report.Messages.push_back({zb::VarToStr(log[i][0]), zb::VarToStr(log[i][1])});
}

void ReadDialogs(THostReport& report, const zb::suite::TGuiShell* gui) {
    const auto requests = gui ? gui->Dialogs() : zb::HeadlessDialogs().Requests();
    for (const auto& d : requests) report.Dialogs.push_back({d.Kind, d.Caption, d.Text});
}

}  // namespace

int main(int argc, char** argv) {
    TShellOptions options;
    if (std::optional<int> done = ParseOptions(argc, argv, options)) return *done;

    std::unique_ptr<zb::suite::TGuiShell> gui;
    if (options.gui) {
        std::string why;
        if (!(gui = zb::suite::TGuiShell::Open(argc, argv, why))) return Fail(why);
    }

    zb::DispatchPtr hostObject;
    try {
        std::string connection = options.database.empty() ? zb::suite::ServerConnectionString()
                                                          : zb::SqliteConnectionString(options.database);
        hostObject.reset(zb::suite::NewWorkCenter(connection, gui ? gui->Screen() : nullptr));
        if (!options.inputDays.empty()) Variant(hostObject).Put("InputDayAnswers", zb::VarArrayOf(options.inputDays));
    } catch (const std::exception& e) {
        return Fail(std::string("cannot open the suite database: ") + e.what());
    }

    void* lib = dlopen(options.plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return Fail("cannot load the plug-in: " + OneLine(dlerror()));
    auto get = reinterpret_cast<GetControllerFunc>(dlsym(lib, "GetController"));
    if (!get) return Fail("the plug-in " + options.plugin + " exports no GetController");

    THostReport report;
    report.Plugin = options.plugin;
    {
        std::unique_ptr<zb::TDLLBaseController> ctrl;
        try {
            ctrl.reset(get());
        } catch (const std::exception& e) {
            return Fail(std::string("the plug-in gives no controller: ") + e.what());
        }
        if (!ctrl) return Fail("the plug-in gives no controller");
        ctrl->HostObject = Variant(hostObject);
        TShellRun(options, report, *ctrl, Variant(hostObject), gui ? &gui->Person() : nullptr).Run();
        ctrl->OnNotify = nullptr;  // the run that listened is gone
    }
    ReadDialogs(report, gui.get());
    ReadMessageLog(hostObject, report);
    report.Diagnostics = zb::Application().Diagnostics();
    if (options.json)
        zb::suite::WriteJson(std::cout, report);
    else if (options.verbose)
        zb::suite::WriteVerbose(std::cout, report);
    else
        zb::suite::WriteWords(std::cout, report);
    std::cout.flush();
    dlclose(lib);
    return report.Failures.empty() ? 0 : 1;
}
