// A plan of a job whose list panel holds many rows: the value text written
// from the panel and read back into it stay linear in the rows (n log n with
// the panel's sorted insertion), up to a million rows.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"

namespace {

struct TPlanForm {
    TPlanForm() : form(zb::TCustomForm::Create<zb::TfrmBaseGene>(nullptr)) {
        panel = zb::Make<zb::TSelectPanel>(form, form->tsOption1, "spList", 8, 8, 162, 106, "清单");
        panel->SetStyle(zb::TSelectStyle::sp_Discrete);
    }
    ~TPlanForm() { form->Free(); }
    zb::TfrmBaseGene* form;
    zb::TSelectPanel* panel;
};

void Fill(zb::TSelectPanel& panel, int rows) {
    for (int i = 0; i < rows; ++i) panel.ListView->AddRow({"H" + std::to_string(i), "手册" + std::to_string(i)});
}

void BM_PlanValueText(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TPlanForm plan;
    Fill(*plan.panel, rows);
    for (auto _ : state) benchmark::DoNotOptimize(plan.form->PlanValueText("spList.style;"));
    state.SetComplexityN(rows);
}
BENCHMARK(BM_PlanValueText)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ApplyPlan(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TPlanForm source;
    Fill(*source.panel, rows);
    const std::string text = source.form->PlanValueText("spList.style;");
    TPlanForm target;
    for (auto _ : state) {
        if (!target.form->ApplyPlan("spList.style;", text)) state.SkipWithError("the plan did not open");
        benchmark::DoNotOptimize(target.panel->Items()->Count());
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_ApplyPlan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
