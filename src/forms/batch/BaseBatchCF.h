// TfrmBaseBatch: the option form of batch jobs. Besides background
// processing (the inherited OK, "后台处理") it offers direct processing
// ("直接处理"): the job is registered with the application server, run at once
// in this process or on the server, and the program's notification messages
// are written into the suite's message queue (in editions that write them).
//
//   BaseBatchCF.cpp      resource, settings, the log-flag slot, run mode 5
//   BaseBatchDirect.cpp  direct processing
#pragma once

#include <memory>
#include <string>

#include "forms/batch/BaseOpt.h"
#include "platform/data/ZbADO.h"
#include "util/Features.h"

namespace zb {

class TfrmBaseBatch : public TfrmBaseOpt {
    ZB_CLASS(TfrmBaseBatch, TfrmBaseOpt)

public:
    explicit TfrmBaseBatch(TComponent* owner = nullptr);
    ~TfrmBaseBatch() override;

    // ---- form resource -------------------------------------------------
    TBitBtn* btnQuery = nullptr;
    TBitCheckBox* chkLog = nullptr;
#if ZB_WITH_QUEUE_MESSAGES
    // The result database of direct processing, connected on the first run
    // and kept for the later ones.
    std::unique_ptr<TZbADOConnection> ADO1;
#endif

    bool ShowDoneMessage = false;

    void InitJobSettings() override;
    bool LoadParams(const Variant& login) override;
    bool GetOptionCaptions(Variant& captions, int jobSlots) override;
    bool GetOptionValues(Variant& values, int jobSlots) override;
    bool RunRequestAction(int mode) override;

    void btnPeriodClick(TObject* sender) override;
    virtual void btnQueryClick(TObject* sender);

protected:
    // Direct processing is offered for a server in this process, unless the
    // program master forbids it.
    void CheckDirectProcessing();

private:
    void BuildBatchResource();
    // The steps of direct processing (BaseBatchDirect.cpp).
    std::string RegisterJob();
    bool RunJob(const std::string& answer);
#if ZB_WITH_QUEUE_MESSAGES
    void WriteNotifications();
#endif
    void ReportRunFailure();
};

}  // namespace zb
