// TfrmZbDialog: the small dialog base of the suite's pickers. F2, F3 and F4
// (and the quick-pick messages that stand for them) reach overridable
// handlers, Enter moves on to the next field, the dialog takes its owner's
// caption, and data-aware combo boxes show their code alone once texts are
// converted.
#pragma once

#include "forms/framework/ZBForm.h"

namespace zb {

class TfrmZbDialog : public TZbForm {
    ZB_CLASS(TfrmZbDialog, TZbForm)

public:
    explicit TfrmZbDialog(TComponent* owner = nullptr);

    // Each focuses `control` when it can take the focus; pickers override them.
    virtual void DoF2Key(Word key, TControl* control);
    virtual void DoF3Key(Word key, TControl* control);
    virtual void DoF4Key(Word key, TControl* control);

    void FormCreate(TObject* sender) override;
    void FormShow(TObject* sender) override;
    virtual void FormKeyDown(TObject* sender, Word& key, TShiftState shift);

    void WndProc(TMessage& message) override;

private:
    // Each data-aware combo box bound to a field shows the part of its
    // selected item before the first tab.
    void ShowComboCodes();
};

}  // namespace zb
