// TfrmVTAJ52: the customs data-capture job — the range of data dates, the
// customs handbooks (a range, or a list picked from the lookup window) and
// the six transaction kinds whose data is captured. Everything about plans,
// run options, schedules, queueing and direct processing is inherited.
#pragma once

#include <vector>

#include "forms/batch/BaseBatchCF.h"

namespace zb {

class TfrmVTAJ52 : public TfrmBaseBatch {
    ZB_CLASS(TfrmVTAJ52, TfrmBaseBatch)

public:
    explicit TfrmVTAJ52(TComponent* owner = nullptr);

    TSelectPanel* sp01 = nullptr;    // data dates to capture
    TSelectPanel* SP03 = nullptr;    // customs handbook numbers
    TGroupBox* gb02 = nullptr;       // the transaction kinds
    TBitCheckBox* chk02a = nullptr;  // bonded import
    TBitCheckBox* chk02b = nullptr;  // bonded export
    TBitCheckBox* chk02c = nullptr;  // approved scrapping
    TBitCheckBox* chk02d = nullptr;  // domestic sale
    TBitCheckBox* chk02e = nullptr;  // factory transfer in
    TBitCheckBox* chk02f = nullptr;  // factory transfer out

    // The job's own option slots.
    static constexpr int kJobSlots = 8;

    void InitJobSettings() override;
    bool LoadParams(const Variant& login) override;
    bool GetOptionValues(Variant& values, int jobSlots) override;
    bool GetOptionCaptions(Variant& captions, int jobSlots) override;
    void F2KeyPressed(Word key, TControl* control) override;

private:
    void BuildJobResource();
    // The boxes in the order of their value slots 3..8 (domestic sale before
    // the two factory transfers, unlike their tab order).
    std::vector<TBitCheckBox*> KindBoxes() const;
};

}  // namespace zb
