// vtaj52-host: the client shell. Loads the job plug-in, opens its job with a
// login, optionally fills it from command-line settings, shows it with the
// headless user agent and prints what happened.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InputDayPicker.h"
#include "PeriodicRequest.h"
#include "ReportCounter.h"
#include "WorkCenter.h"
#include "platform/core/Exceptions.h"
#include "platform/data/ZbADO.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UserAgent.h"
#include "plugin/DLLBaseCtrller.h"
#include "util/JobParams.h"

namespace {

using zb::Variant;

constexpr const char* kUsage =
    "usage: vtaj52-host [options]\n"
    "\n"
    "Loads the job plug-in, opens its job for a user and shows it with the\n"
    "headless user agent; prints the notifications, the outcome (ResultCode,\n"
    "ResultData), the dialogs shown and the message log.\n"
    "\n"
    "options:\n"
    "  --plugin FILE      the plug-in (default: VTAJ52C.so beside this program or in ../lib)\n"
    "  --user ID          login user (default admin)\n"
    "  --company ID       login company (default DEMO)\n"
    "  --company-db NAME  login company database (default DEMODB)\n"
    "  --set NAME=VALUE   a run-parameter setting for the control NAME (repeatable);\n"
    "                     the settings go to the job with SetParams\n"
    "  --range NAME=FROM,TO\n"
    "                     a range setting for the selection panel NAME (either side may be empty)\n"
    "  --list NAME=ITEM[,ITEM...]\n"
    "                     a list setting for the selection panel NAME, one entry per ITEM\n"
    "  --run-mode N       run mode of the settings: 0 check only, 1 or 2 submit,\n"
    "                     5 run directly (default 1)\n"
    "  --modeless         show the form modelessly instead of modally\n"
    "  --click FORM:NAME  the user agent clicks component NAME on form FORM (repeatable, in order)\n"
    "  --input-day DAY    what the date picker picks, in order, one DAY per F2 on a date\n"
    "                     (repeatable): yyyymmdd, or \"cancel\"; without it, and once\n"
    "                     the days given are used up, the picker confirms the day it offers\n"
    "  --database FILE    the suite database for the host object (default: ZB_SUITE_CONNECT,\n"
    "                     ZB_SUITE_DB, or suite.db in the registered server folder)\n"

    "  --help             this text\n";

int Fail(const std::string& line) {
    std::string text = line;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    std::cerr << "vtaj52-host: " << text << '\n';
    return 1;
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::filesystem::path(std::string(buf, n)).parent_path().string() : ".";
}

std::string DefaultPlugin() {
    std::filesystem::path bin = ProgramFolder();
    for (const auto& p : {bin / "VTAJ52C.so", bin.parent_path() / "lib" / "VTAJ52C.so"})
        if (std::filesystem::exists(p)) return p.string();
    return (bin / "VTAJ52C.so").string();
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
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

// Every message the job looked up, shown or only logged, in order.
void PrintMessageLog(const zb::DispatchPtr& hostObject) {
    const Variant log = Variant(hostObject).Get("MessageLog");
    if (!zb::VarIsArray(log)) return;
    for (std::int32_t i = zb::VarArrayLowBound(log, 1); i <= zb::VarArrayHighBound(log, 1); ++i)
        std::cout << "message " << OneLine(zb::VarToStr(log[i])) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    std::string plugin, user = "admin", company = "DEMO", companyDB = "DEMODB", database;
    std::vector<zb::TRequestSetting> settings;
    std::vector<std::pair<std::string, std::string>> clicks;
    std::vector<Variant> inputDays;
    long runMode = 1;
    bool modeless = false;
    zb::suite::TPeriodicRequest periodic;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string text;
        if (opt == "--help" || opt == "-h") {
            std::cout << kUsage << zb::suite::TPeriodicRequest::Usage();
            return 0;
        } else if (opt == "--plugin") {
            if (!value(plugin)) return Fail("--plugin needs a file");
        } else if (opt == "--user") {
            if (!value(user)) return Fail("--user needs an ID");
        } else if (opt == "--company") {
            if (!value(company)) return Fail("--company needs an ID");
        } else if (opt == "--company-db") {
            if (!value(companyDB)) return Fail("--company-db needs a name");
        } else if (opt == "--database") {
            if (!value(database)) return Fail("--database needs a file");
        } else if (opt == "--input-day") {
            if (!value(text) || (text != "cancel" && !zb::suite::IsYmdDay(text)))
                return Fail("--input-day needs a day yyyymmdd or \"cancel\"");
            inputDays.push_back(Variant(text == "cancel" ? std::string() : text));
        } else if (opt == "--modeless") {
            modeless = true;
        } else if (opt == "--run-mode") {
            if (!value(text) || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2)
                return Fail("--run-mode needs a number from 0 to 99");
            runMode = std::stol(text);
        } else if (opt == "--click") {
            auto at = value(text) ? text.find(':') : std::string::npos;
            if (at == std::string::npos || at == 0) return Fail("--click needs FORM:NAME");
            clicks.emplace_back(text.substr(0, at), text.substr(at + 1));
        } else if (opt == "--set" || opt == "--range" || opt == "--list") {
            auto at = value(text) ? text.find('=') : std::string::npos;
            std::optional<Variant> setting;
            if (at != std::string::npos && at != 0) setting = SettingValue(opt, text.substr(at + 1));
            if (!setting)
                return Fail(opt == "--set"     ? "--set needs NAME=VALUE"
                            : opt == "--range" ? "--range needs NAME=FROM,TO"
                                               : "--list needs NAME=ITEM[,ITEM...]");
            settings.push_back({text.substr(0, at), std::move(*setting)});
        } else if (zb::suite::TPeriodicRequest::IsOption(opt)) {
            if (!value(text)) return Fail(opt + " needs a value");
            if (auto error = periodic.Take(opt, text)) return Fail(*error);
        } else {
            return Fail("unknown option \"" + opt + "\" (try --help)");
        }
    }
    if (auto error = periodic.Check(runMode)) return Fail(*error);
    if (plugin.empty()) plugin = DefaultPlugin();

    zb::DispatchPtr hostObject;
    try {
        std::string connection =
            database.empty() ? zb::suite::ServerConnectionString() : zb::SqliteConnectionString(database);
        hostObject.reset(zb::suite::NewWorkCenter(connection));
        if (!inputDays.empty()) Variant(hostObject).Put("InputDayAnswers", zb::VarArrayOf(inputDays));
    } catch (const std::exception& e) {
        return Fail(std::string("cannot open the suite database: ") + e.what());
    }

    void* lib = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return Fail("cannot load the plug-in: " + OneLine(dlerror()));
    auto get = reinterpret_cast<GetControllerFunc>(dlsym(lib, "GetController"));
    if (!get) return Fail("the plug-in " + plugin + " exports no GetController");

    int rc = 0;
    {
        std::unique_ptr<zb::TDLLBaseController> ctrl;
        try {
            ctrl.reset(get());
        } catch (const std::exception& e) {
            return Fail(std::string("the plug-in gives no controller: ") + e.what());
        }
        if (!ctrl) return Fail("the plug-in gives no controller");
        ctrl->HostObject = Variant(hostObject);
        ctrl->OnNotify = [&](std::int32_t code, zb::TObject*) { std::cout << "notify " << code << std::endl; };

        zb::TScriptedAgent agent;
        for (const auto& [form, name] : clicks) agent.Click(form, name);
        if (periodic.Requested()) periodic.AddSteps(agent, Variant(hostObject));
        zb::TUserAgentScope scope(&agent);
        try {
            const Variant login = zb::LoginArray({user, company, companyDB});
            std::int32_t opened = ctrl->OpenJob(login);
            std::cout << "OpenJob " << opened << std::endl;
            if (opened != 0) {
                // The form has asked to close itself; let it, so its outcome and
                // messages are final, and show nothing of a job that is not open.
                zb::Application().ProcessMessages();
                if (!ctrl->IsClosed()) ctrl->CloseJob();
                rc = Fail("the job did not open (OpenJob " + std::to_string(opened) + ")");
            } else if (!settings.empty()) {
                // A periodic submission is made on the periodic page, after the settings.
                const int mode = periodic.Requested() ? zb::runmode::Check : static_cast<int>(runMode);
                const Variant block = zb::RunRequestBlock(mode, settings);
                std::cout << "SetParams " << ctrl->SetParams(block) << std::endl;
                // A request that submitted the job has the form close itself.
                zb::Application().ProcessMessages();
            }
            if (rc != 0 || ctrl->IsClosed()) {
                // Nothing to show: the job did not open, or it is done already.
            } else if (modeless) {
                ctrl->SetVisible(zb::WordTrue);
                // The agent gets its turns from the message loop; a script
                // that stops making progress must not keep the shell alive.
                for (int turn = 0; turn < 1000 && !ctrl->IsClosed() && agent.Pending() > 0; ++turn)
                    zb::Application().ProcessMessages();
                if (!ctrl->IsClosed()) ctrl->CloseJob();
            } else {
                // Called before anything is printed: the notifications it sends come first.
                const Variant shown = ctrl->RunModal();
                std::cout << "RunModal " << shown.ToString() << std::endl;
            }
            Variant results;
            ctrl->GetResults(results);
            // The outcome reaches the controller as the form is destroyed.
            zb::Application().ProcessMessages();
            if (!ctrl->IsClosed()) ctrl->CloseJob();
            std::cout << "ResultCode " << ctrl->ResultCode << "\nResultData " << ctrl->ResultData.ToJson()
                      << "\nResults " << results.ToJson() << std::endl;
            if (periodic.Requested() && rc == 0) {
                const std::string outcome = periodic.OutcomeLine(ctrl->ResultCode);
                if (periodic.Queued(ctrl->ResultCode))
                    std::cout << outcome << std::endl;
                else
                    rc = Fail(outcome);
            }
        } catch (const std::exception& e) {
            rc = Fail(std::string("the job failed: ") + e.what());
        }
        for (const auto& line : agent.Log()) std::cout << "agent " << line << '\n';
        for (const auto& d : zb::HeadlessDialogs().Requests())
            std::cout << "dialog " << d.Kind << " \"" << OneLine(d.Caption) << "\": " << OneLine(d.Text) << '\n';
        PrintMessageLog(hostObject);
    }
    dlclose(lib);
    return rc;
}
