// The general job form with a selection panel whose list a user (or a host's
// run request) made long: applying a request that fills the list, and
// collecting the job parameter array from it. Both must cost about the same
// per row however long the list is.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"
#include "platform/core/Published.h"
#include "util/JobParams.h"

namespace zb {

class TfrmBenchJob : public TfrmBaseGene {
    ZB_CLASS(TfrmBenchJob, TfrmBaseGene)

public:
    explicit TfrmBenchJob(TComponent* owner) : TfrmBaseGene(owner) {
        SetName("frmBenchJob");
        sp01 = new TSelectPanel(this);
        sp01->SetName("sp01");
        sp01->SetParent(tsOption1);
        sp01->SetStyle(TSelectStyle::sp_Discrete);
        ProgramCode = "BENCHJ";
        EnvCount = 9;
        OptionCount = 2;
    }
    TSelectPanel* sp01;

    bool GetOptionCaptions(Variant& captions, int jobSlots) override {
        if (!TfrmBaseGene::GetOptionCaptions(captions, jobSlots)) return false;
        captions[1] = VarArrayOf({Variant("清单"), Variant("sp01")});
        return true;
    }
    bool GetOptionValues(Variant& values, int jobSlots) override {
        if (!TfrmBaseGene::GetOptionValues(values, jobSlots)) return false;
        PutSelectPanel(sp01, values, 1);
        return true;
    }
};
ZB_PUBLISHED(TfrmBenchJob){};

namespace {

// [#5, [code, name], ...] with `rows` entries.
Variant HandbookList(int rows) {
    TListRows items;
    items.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) items.push_back({"B" + std::to_string(100000000 + i), "手册" + std::to_string(i)});
    return ListValue(items);
}

void BM_ApplyListRequest(benchmark::State& state) {
    const Variant request = RunRequestBlock(runmode::Check, {{"sp01", HandbookList(static_cast<int>(state.range(0)))}});
    auto* form = TCustomForm::Create<TfrmBenchJob>(nullptr);
    for (auto _ : state) {
        form->ApplyRequest(request);
        benchmark::DoNotOptimize(form->sp01->Items()->Count());
    }
    form->Free();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyListRequest)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CollectParams(benchmark::State& state) {
    auto* form = TCustomForm::Create<TfrmBenchJob>(nullptr);
    form->ApplyRequest(RunRequestBlock(runmode::Check, {{"sp01", HandbookList(static_cast<int>(state.range(0)))}}));
    for (auto _ : state) {
        if (!form->CollectParams()) state.SkipWithError("CollectParams refused");
        benchmark::DoNotOptimize(form->Params);
    }
    form->Free();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollectParams)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace zb

BENCHMARK_MAIN();
