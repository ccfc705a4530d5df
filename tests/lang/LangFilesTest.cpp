// The framework's own language files as the suite ships them: every section
// and key the forms ask for has a text in each language, the files load, the
// English texts are English and the Traditional Chinese ones hold no
// Simplified characters, and a form of the framework's classes shows them.
#include <gtest/gtest.h>

#include <filesystem>

#include "lang/CodeConverter.h"
#include "lang/LanguageController.h"
#include "lang/TranslatorU.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "support/TestSupport.h"

namespace zb {
namespace {

struct Key {
    const char* section;
    const char* key;
};
const Key kKeys[] = {
    {"TfrmBaseGene", "sPublicVer"},
    {"TfrmBaseGene", "sExeVer"},
    {"TfrmBaseGene", "sProjectName"},
    {"TfrmBaseGene", "sCreateTime"},
    {"TfrmBaseGene", "sDeleteProj"},
    {"TfrmBaseGene", "sProjNameEmpty"},
    {"TfrmBaseGene", "sProjNameError"},
    {"TfrmBaseGene", "sProjNameExist"},
    {"TfrmBaseGene", "sFailedRename"},
    {"TfrmBaseGene", "sOption"},
    {"TfrmBaseGene", "sDatePramError"},
    {"TfrmBaseGene", "sBBM"},
    {"TfrmBaseBatch", "sReason"},
    {"TfrmBaseBatch", "sOver"},
    {"TfrmGeneCondition", "sEmptyProjName"},
    {"TfrmGeneCondition", "sReplaceProj"},
    {"TfrmGeneCondition", "sProjNameError"},
    {"TfrmNotify", "Cells00"},
    {"TfrmNotify", "Cells10"},
    {"TfrmNotify", "Cells20"},
    {"TfrmNotify", "Cells30"},
    {"TfrmNotify", "Cells40"},
    {"TfrmNotify", "Cells50"},
    {"TfrmNotify", "Cells60"},
    {"TfrmNotify", "Cells70"},
    {"TfrmPortalUser", "Cells00"},
    {"TfrmPortalUser", "Cells10"},
};

// The suite's folder in the source tree stands for an installation.
class SuiteLanguage {
public:
    explicit SuiteLanguage(std::string codePage) {
        const std::string base = (test::SourceDir() / "suite").string() + "/";
        previous_ = SetLangProfileSource([base, codePage](TDesignType) { return TLangProfile{base, codePage}; });
    }
    ~SuiteLanguage() { SetLangProfileSource(previous_); }

private:
    TLangProfileSource previous_;
};

TEST(LangFiles, EveryKeyHasATextInEachLanguage) {
    for (const char* codePage : {"950", "437"}) {
        SCOPED_TRACE(codePage);
        SuiteLanguage language(codePage);
        ASSERT_NE(LanguageFolder(TDesignType::dtClient), "");
        for (const Key& k : kKeys) {
            std::string text = ReadLangMsg(TDesignType::dtClient, k.section, k.key, "\x01missing");
            EXPECT_NE(text, "\x01missing") << k.section << "." << k.key;
            EXPECT_FALSE(text.empty()) << k.section << "." << k.key;
        }
    }
}

// Every attribute of every element of the files shipped for one language.
template <class Check>
void ForEveryText(const char* language, Check check) {
    const auto folder = test::SourceDir() / "suite" / "MultiLanguage" / language;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        XmlDocument doc;
        ASSERT_TRUE(doc.Load(entry.path().string())) << entry.path() << ": " << doc.ParseErrorReason();
        ++files;
        for (const XmlNode& element : doc.SelectNodes("//*"))
            for (const XmlNode& attribute : element.Attributes())
                check(entry.path().filename().string() + " " + element.NodeName() + "." + attribute.NodeName(),
                      attribute.Text());
    }
    EXPECT_EQ(files, 7);
}

TEST(LangFiles, TraditionalTextsHoldNoSimplifiedCharacters) {
    TTranslator translator;
    // A Traditional text is what the conversion to Traditional leaves alone.
    ForEveryText("CHT", [&](const std::string& where, const std::string& text) {
        EXPECT_EQ(translator.GBToBig5(text), text) << where;
    });
}

TEST(LangFiles, EnglishTextsAreEnglish) {
    ForEveryText("ENG", [](const std::string& where, const std::string& text) {
        for (unsigned char c : text) EXPECT_LT(c, 0x80) << where;
    });
}

// Stand for the framework's general and batch job forms: the components the
// shipped files name, under the class names the files are named after.
class TfrmBaseGene : public TForm {
    ZB_CLASS(TfrmBaseGene, TForm)

public:
    explicit TfrmBaseGene(TComponent* owner) : TForm(owner) {
        SetName("frmBaseGene");
        SetCaption("海关资料采集");
        btnOk = Make<TBitBtn>(this, this, "btnOk", 8, 8, 75, 25, "确定");
        btnCancel = Make<TBitBtn>(this, this, "btnCancel", 90, 8, 75, 25, "取消");
    }
    TBitBtn *btnOk, *btnCancel;
};
class TfrmBaseBatch : public TfrmBaseGene {
    ZB_CLASS(TfrmBaseBatch, TfrmBaseGene)

public:
    explicit TfrmBaseBatch(TComponent* owner) : TfrmBaseGene(owner) {
        btnOk->SetCaption("后台处理");
        btnQuery = Make<TBitBtn>(this, this, "btnQuery", 170, 8, 75, 25, "直接处理");
    }
    TBitBtn* btnQuery;
};
ZB_PUBLISHED(TfrmBaseGene){};
ZB_PUBLISHED(TfrmBaseBatch){};

TEST(LangFiles, BatchFormShowsTheShippedTexts) {
    {
        SuiteLanguage language("437");
        std::unique_ptr<TfrmBaseBatch, FreeObject> form(TCustomForm::Create<TfrmBaseBatch>(nullptr));
        TZbLangController* controller = new TZbLangController(form.get());
        ApplyLanguageFiles(*controller, *form);
        EXPECT_EQ(form->btnOk->Caption(), "Background");  // the batch file overrides the general one
        EXPECT_EQ(form->btnCancel->Caption(), "Cancel");
        EXPECT_EQ(form->btnQuery->Caption(), "Direct");
        EXPECT_EQ(form->Caption(), "海关资料采集");  // the job's title is not the framework's
    }
    {
        // A Traditional Chinese desktop: the texts no file covers come from
        // the translation library.
        SuiteLanguage language("950");
        std::unique_ptr<TfrmBaseBatch, FreeObject> form(TCustomForm::Create<TfrmBaseBatch>(nullptr));
        TZbLangController* controller = new TZbLangController(form.get());
        ApplyLanguageFiles(*controller, *form);
        TConverterProfile profile;
        profile.SysCodePage = profile.UICodePage = "950";
        profile.UIConvertMode = 2;
        TCodeConverter converter(form.get(), profile);
        converter.ConvertForm(form.get(), true);
        EXPECT_EQ(form->btnOk->Caption(), "後臺處理");
        EXPECT_EQ(form->btnQuery->Caption(), "直接處理");
        EXPECT_EQ(form->Caption(), "海關資料採集");
    }
}

}  // namespace
}  // namespace zb
