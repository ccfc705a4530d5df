// The customs job against a fresh suite home: opening it to ready (login,
// host services, program master, application server, user rights) and one
// background submission (collecting the job parameter array and queueing it)
// with the application server in this process — the reference — and with
// the daemon over loopback.
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/SelectPnl.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "platform/ui/Mask.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {
namespace {

test::TempSuiteHome& Home() {
    static test::TempSuiteHome home;
    return home;
}

struct FormDeleter {
    void operator()(TfrmVTAJ52* form) const {
        form->Free();
        Application().ProcessMessages();
    }
};
using FormPtr = std::unique_ptr<TfrmVTAJ52, FormDeleter>;

FormPtr OpenJob(benchmark::State& state) {
    FormPtr form(TCustomForm::Create<TfrmVTAJ52>(nullptr));
    form->SetModuleFileName("/opt/zb/VTAJ52C.so");
    form->HostObject = Home().HostObject();
    if (!form->LoadParams(LoginArray({"admin", "DEMO", "DEMODB"}))) state.SkipWithError("the job did not open");
    return form;
}

void BM_OpenJobToReady(benchmark::State& state) {
    if (!Home().Ready()) return state.SkipWithError(Home().Error().c_str());
    for (auto _ : state) {
        FormPtr form = OpenJob(state);
        benchmark::DoNotOptimize(form->AppServer);
    }
}
BENCHMARK(BM_OpenJobToReady)->Unit(benchmark::kMillisecond);

// range(0): 0 the server in this process, 1 the daemon over loopback.
void BM_CollectAndSubmit(benchmark::State& state) {
    if (!Home().Ready()) return state.SkipWithError(Home().Error().c_str());
    std::unique_ptr<test::AppServerDaemon> daemon;
    if (state.range(0) == 1) {
        daemon = std::make_unique<test::AppServerDaemon>(Home().Database());
        if (daemon->Port() == 0) return state.SkipWithError("the daemon did not start");
        Home().SetClientServer("localhost", daemon->Port());
    } else {
        Home().SetClientServer("127.0.0.1", 211);
    }
    FormPtr form = OpenJob(state);
    form->sp01->BeginEdit->SetText("2026/07/01");
    form->sp01->FinalEdit->SetText("2026/12/31");
    for (auto _ : state) {
        if (!form->CollectParams()) return state.SkipWithError("CollectParams refused");
        const Variant answer = form->AppServer.Call("Request", {WideTexts(form->Params)});
        if (answer.ToString() == "ERROR") return state.SkipWithError("the server refused the job");
    }
    state.SetLabel(state.range(0) == 1 ? "daemon over loopback" : "server in this process");
}
BENCHMARK(BM_CollectAndSubmit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zb
BENCHMARK_MAIN();
