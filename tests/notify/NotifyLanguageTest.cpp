// The receivers dialog and the portal user picker on an English and on a
// Traditional Chinese desktop: headers, kinds, hints and buttons come from the
// shipped language files.
#include <gtest/gtest.h>

#include <fstream>

#include "jobs/VTAJ52/VTAJ52CF.h"
#include "lang/TranslatorU.h"
#include "notify/Notify.h"
#include "notify/PortalUser.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/UserAgent.h"
#include "support/JobFormFixture.h"

namespace zb {
namespace {

// Every text the two dialogs show a person.
std::vector<std::string> ShownTexts(const TCustomForm& form) {
    // Collects the form caption, each button caption, and every cell text and cell hint of each
    // grid, row by row and column by column.
    std::vector<std::string> texts = {form.Caption()};
    for (TComponent* c : form.ComponentList()) {
        if (auto* button = dyn_cast<TButton>(c)) texts.push_back(button->Caption());
        auto* grid = dyn_cast<TStringAlignGrid>(c);
        // The null check in the loop condition makes components that are not grids add no cells.
        for (int row = 0; grid && row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col) {
                texts.push_back(grid->Cells(col, row));
                texts.push_back(grid->CellHint(col, row));
            }
    }
    return texts;
}

class NotifyLanguage : public test::JobFormFixture<TfrmVTAJ52> {
protected:
    // The dialogs as shown on a desktop of that code page: the receivers
    // dialog with a system user, and the portal user picker it opens.
    std::vector<std::vector<std::string>> ShownIn(const std::string& codePage) {
        const auto profile = home_.ClientFolder() / "OrkelC.ini";
        std::string text = test::ReadFile(profile);
        text.replace(text.find("UICodePage=936"), 14, "UICodePage=" + codePage);
        std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;
        TfrmVTAJ52* job = Open();
        job->Show();
        std::vector<std::vector<std::string>> shown;
        TScriptedAgent agent;
        agent.Then("frmNotify", [&shown](TCustomForm& form) {
            auto& dialog = static_cast<TfrmNotify&>(form);
            Variant choice;
            PickPortalUser(&dialog, VarArrayOf({VarArrayOf({Variant("P1"), Variant("Guest")})}), choice);
            shown.push_back(ShownTexts(dialog));
            dialog.BitBtn2->Click();
        });
        agent.Then("frmPortalUser", [&shown](TCustomForm& form) {
            shown.push_back(ShownTexts(form));
            form.SetModalResult(mrCancel);
        });
        TUserAgentScope scope(&agent);
        EditNotifyReceivers(job, "<Root><R1 ID=\"demo\" Name=\"Demo\" Type=\"1\" Msg=\"YNN\"/></Root>", "N", "");
        EXPECT_EQ(agent.Pending(), 0u);
        return shown;
    }
};

TEST_F(NotifyLanguage, AnEnglishDesktopShowsNoChinese) {
    // Code page 437 should give the English texts. Every byte of every shown text must be below
    // 0x80, so no Chinese text remains.
    const auto shown = ShownIn("437");
    ASSERT_EQ(shown.size(), 2u);
    const std::vector<std::string>& picker = shown[0];
    const std::vector<std::string>& dialog = shown[1];
    EXPECT_EQ(dialog[0], "Receivers");
    EXPECT_EQ(picker[0], "Receivers") << "the picker takes its owner's caption";
    for (const char* text : {"Receiver", "1.System user", "[F2] System user lookup", "OK"})
        EXPECT_NE(std::find(dialog.begin(), dialog.end(), text), dialog.end()) << text;
    EXPECT_NE(std::find(picker.begin(), picker.end(), "User ID"), picker.end());
    for (const auto& texts : shown)
        for (const std::string& t : texts)
            for (unsigned char c : t) ASSERT_LT(c, 0x80) << t;
}

TEST_F(NotifyLanguage, ATraditionalDesktopShowsNoSimplifiedCharacter) {
    // Sets the system code page to 950 for this test. A text that GBToBig5 returns unchanged holds
    // nothing it would convert, so no simplified character was shown.
    test::EnvGuard system("ZB_SYSTEM_CODEPAGE", "950");
    TTranslator translator;
    const auto shown = ShownIn("950");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(std::find(shown[1].begin(), shown[1].end(), "1.系統使用者"), shown[1].end());
    for (const auto& texts : shown)
        for (const std::string& t : texts) EXPECT_EQ(translator.GBToBig5(t), t) << t;
}

}  // namespace
}  // namespace zb
