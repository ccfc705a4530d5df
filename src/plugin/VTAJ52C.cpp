// The library's start-up block: the units' initialisations first (the batch
// controller becomes the controller class), then the job-form class. Nothing
// else runs at load.
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "plugin/DLLBTCtrller.h"
#include "plugin/DLLRegistration.h"

namespace {

struct StartUp {
    StartUp() {
        zb::RegisterBatchController();
        zb::frmBaseBatchClass() = zb::JobFormClassOf<zb::TfrmVTAJ52>();
    }
};
const StartUp startUp;

}  // namespace
