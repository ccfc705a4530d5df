// The customs job shown on an English and on a Traditional Chinese desktop:
// every caption, hint and list text of every control, on every page, comes
// from the shipped language files (or the conversion) in that language.
#include <gtest/gtest.h>

#include <fstream>

#include "controls/BtChkBox.h"
#include "forms/batch/GeneConditionCF.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "lang/TranslatorU.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "support/JobFormFixture.h"

namespace zb {
namespace {

// Every text a person may see on a component: caption, hint, and the lines
// of its published string lists (a panel's range words and child hints).
std::vector<std::pair<std::string, std::string>> ShownTexts(const TComponent& root) {
    std::vector<std::pair<std::string, std::string>> texts;
    auto add = [&](const TComponent& c, const char* what, const std::string& text) {
        if (!text.empty()) texts.emplace_back(c.Name() + "." + what, text);
    };
    std::vector<const TComponent*> todo = {&root};
    while (!todo.empty()) {
        const TComponent* c = todo.back();
        todo.pop_back();
        for (TComponent* owned : c->ComponentList()) todo.push_back(owned);
        if (const auto* control = dyn_cast<TControl>(c)) {
            add(*c, "Caption", control->Caption());
            add(*c, "Hint", control->Hint());
        } else if (const auto* item = dyn_cast<TMenuItem>(c)) {
            add(*c, "Caption", item->Caption());
        }
        for (const char* list : {"BeginWords", "FinalWords", "ChildHints"})
            if (const PropInfo* p = GetPropInfo(c, list); p && p->Kind == TypeKind::Class)
                if (const auto* lines = dyn_cast<TStrings>(GetObjectProp(*c, *p)))
                    for (int i = 0; i < lines->Count(); ++i) add(*c, list, lines->Strings(i));
    }
    return texts;
}

class CustomsJobLanguage : public test::JobFormFixture<TfrmVTAJ52> {
protected:
    // The client's desktop in another code page, the form shown there.
    TfrmVTAJ52* ShowIn(const std::string& codePage) {
        const auto profile = home_.ClientFolder() / "OrkelC.ini";
        std::string text = test::ReadFile(profile);
        const std::size_t at = text.find("UICodePage=");
        text.replace(at, text.find_first_of("\r\n", at) - at, "UICodePage=" + codePage);
        std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;
        TfrmVTAJ52* form = Open();
        form->Show();
        return form;
    }
};

TEST_F(CustomsJobLanguage, AnEnglishDesktopShowsNoChinese) {
    TfrmVTAJ52* form = ShowIn("437");
    EXPECT_EQ(form->btnQuery->Caption(), "Direct");
    EXPECT_EQ(form->chk02d->Caption(), "Domestic sale");
    for (const auto& [where, text] : ShownTexts(*form)) {
        if (where == form->Name() + ".Caption") continue;  // the title holds the company's own name
        for (unsigned char c : text) ASSERT_LT(c, 0x80) << where << ": " << text;
    }
}

TEST_F(CustomsJobLanguage, ATraditionalDesktopShowsNoSimplifiedCharacter) {
    // A Traditional desktop's system runs in BIG5 too, so even the title bar is converted.
    test::EnvGuard system("ZB_SYSTEM_CODEPAGE", "950");
    TfrmVTAJ52* form = ShowIn("950");
    TTranslator translator;
    for (const auto& [where, text] : ShownTexts(*form))
        EXPECT_EQ(translator.GBToBig5(text), text) << where << ": " << text;
}

// The plan dialog speaks the desktop's language as its job does.
TEST_F(CustomsJobLanguage, ThePlanDialogSpeaksTheDesktopsLanguage) {
    TTranslator translator;
    for (const char* codePage : {"437", "950"}) {
        SCOPED_TRACE(codePage);
        test::EnvGuard system("ZB_SYSTEM_CODEPAGE", codePage);
        TfrmVTAJ52* form = ShowIn(codePage);
        std::unique_ptr<TfrmGeneCondition, FreeObject> dialog(
            TCustomForm::Create<TfrmGeneCondition>(form, form->DateFields, 4));
        dialog->Show();
        for (const auto& [where, text] : ShownTexts(*dialog)) {
            if (where == dialog->Name() + ".Caption") continue;  // the job's title
            if (std::string(codePage) == "437")
                for (unsigned char c : text) ASSERT_LT(c, 0x80) << where << ": " << text;
            else
                EXPECT_EQ(translator.GBToBig5(text), text) << where << ": " << text;
        }
        for (TComboBox* combo : {dialog->cboSetDay_B2, dialog->cboSetDay2})
            EXPECT_EQ(combo->Items()->Strings(0), std::string(codePage) == "437" ? "+/- days" : "加/減");
        dialog.reset();
        form->Free();
        form_ = nullptr;
        Application().ProcessMessages();
    }
}

}  // namespace
}  // namespace zb
