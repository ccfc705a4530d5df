// The option form saves its conditions as a named plan: the plan dialog
// names it and says how its dates move, the codec stores it, the list shows it.
#include "forms/batch/BaseOpt.h"
#include "forms/batch/GeneConditionCF.h"
#include "platform/core/Exceptions.h"
#include "util/JobParams.h"

namespace zb {

// A plan the server does not take is said so, as the server's other refusals
// of the plan panel are, rather than the dialog closing as if it were saved.
void TfrmBaseOpt::btnInsertClick(TObject* sender) {
    TfrmBaseGene::btnInsertClick(sender);
    Variant chosen;
    ShowConditionDialog(DateFields, this, FrameworkDateFields, chosen);
    const std::string name = VarToStr(ArrayElement(chosen, 0));
    if (name.empty()) return;
    if (!SavePlan(PlanControls, name, ArrayElement(chosen, 2).ToBool())) throw Exception(PlanError);
    LoadPlanList();
}

}  // namespace zb
