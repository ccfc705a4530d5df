// Applying a language file of 500 elements to a form of 500 components, the
// way a form is translated when it is shown: the form's controller finds the
// file of its class in the language folder, opens it and reads the form.
#include <benchmark/benchmark.h>

#include "lang/LanguageController.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace zb;

constexpr int kComponents = 500;

// Builds 500 components in columns of 20: top is 8 + (i % 20) * 24 and left is 8 + (i / 20) * 110,
// so c45 sits at top 128, left 228. The value of i % 10 picks the kind: 0 makes a combo box, 1 a
// list view, 2 a check box and 3 an edit. The other six of every ten are labels, which gives 50 of
// each of the first four kinds and 300 labels.
class TfrmLangBench : public TForm {
    ZB_CLASS(TfrmLangBench, TForm)

public:
    explicit TfrmLangBench(TComponent* owner) : TForm(owner) {
        SetName("frmLangBench");
        SetCaption("作业");
        for (int i = 0; i < kComponents; ++i) {
            const std::string name = "c" + std::to_string(i);
            const int top = 8 + (i % 20) * 24;
            const int left = 8 + (i / 20) * 110;
            switch (i % 10) {
            case 0: {
                auto* combo = Make<TComboBox>(this, this, name, left, top, 100, 21);
                combo->SetStyle(TComboBoxStyle::csDropDownList);
                // Three items with the second selected, so the final check can see that replacing
                // item 0's text leaves ItemIndex at 1.
                combo->Items()->SetText("一\n二\n三\n");
                combo->SetItemIndex(1);
                break;
            }
            case 1: {
                auto* view = Make<TListView>(this, this, name, left, top, 100, 21);
                view->Columns()->Add()->SetCaption("代码");
                view->Columns()->Add()->SetCaption("名称");
                break;
            }
            case 2: Make<TCheckBox>(this, this, name, left, top, 100, 21, "选项"); break;
            case 3: Make<TEdit>(this, this, name, left, top, 100, 21); break;
            default: Make<TLabel>(this, this, name, left, top, 100, 21, "标签"); break;
            }
        }
    }
};
ZB_PUBLISHED(TfrmLangBench){};

// Writes one element per component, keyed to its kind. Combo boxes get items by index (Items_0,
// Items_2), and list views get column captions through Columns_N.Caption paths. Check boxes (i %
// 10 == 2) fall into the default branch with labels. Each text carries the component's number, so
// a value read back shows which element it came from.
std::string MakeFile() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TfrmLangBench Caption=\"Bench\">\n";
    for (int i = 0; i < kComponents; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 10) {
        case 0: xml += "  <c" + n + " Items_0=\"Sunday " + n + "\" Items_2=\"Tuesday\" Hint=\"Day\"/>\n"; break;
        case 1: xml += "  <c" + n + " Columns_0.Caption=\"Code\" Columns_1.Caption=\"Name " + n + "\"/>\n"; break;
        case 3: xml += "  <c" + n + " Text=\"\" Hint=\"提示 " + n + "\" Color=\"clInfoBk\"/>\n"; break;
        default:
            xml += "  <c" + n + " Caption=\"Caption " + n + "\" Hint=\"提示 " + n +
                   "\" Font.Name=\"MingLiU\" Font.Style=\"fsBold\" Color=\"clBtnFace\"/>\n";
        }
    }
    return xml + "</TfrmLangBench>\n";
}

// A language folder of its own for the run: <temp>/MultiLanguage/ENG/.
class BenchFolder {
public:
    // The process id in the folder name keeps runs in separate processes from sharing one folder.
    BenchFolder() : base_(std::filesystem::temp_directory_path() / ("zb_LanguageBench." + std::to_string(::getpid()))) {
        std::filesystem::create_directories(base_ / "MultiLanguage" / "ENG");
        std::ofstream(base_ / "MultiLanguage" / "ENG" / "TfrmLangBench.Lng", std::ios::binary) << MakeFile();
        // The replacement source ignores the design type and returns the folder with a trailing
        // slash. The source it returns is kept so the destructor can put it back.
        previous_ = SetLangProfileSource([base = base_.string() + "/"](TDesignType) {
            return TLangProfile{base, "437"};
        });
    }
    ~BenchFolder() {
        // The old source is restored before the folder is removed, so nothing later resolves files
        // through a deleted path.
        SetLangProfileSource(previous_);
        std::filesystem::remove_all(base_);
    }

private:
    std::filesystem::path base_;
    TLangProfileSource previous_;
};

void BM_ApplyLanguageFile(benchmark::State& state) {
    BenchFolder folder;
    std::unique_ptr<TfrmLangBench, FreeObject> form(TCustomForm::Create<TfrmLangBench>(nullptr));
    auto* controller = new TZbLangController(form.get());
    controller->SetName("LangController");
    for (auto _ : state) {
        // Each turn translates the whole form from the file.
        ApplyLanguageFiles(*controller, *form);
        // Closed again, so the next turn opens and parses the file anew.
        controller->SetActive(false);
    }
    // After the loop, the test checks that the file really took effect: label c4 reads "Caption
    // 4", column 1 of list view c1 reads "Name 1", and combo c0's item 0 reads "Sunday 0" with
    // ItemIndex still 1. Without this check, a run that silently applied nothing would still
    // report times.
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("c4"));
    auto* view = dynamic_cast<TListView*>(form->FindComponent("c1"));
    auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("c0"));
    if (!label || label->Caption() != "Caption 4" || !view || view->Columns()->Items(1)->Caption() != "Name 1" ||
        !combo || combo->Items()->Strings(0) != "Sunday 0" || combo->ItemIndex() != 1)
        state.SkipWithError("the file was not applied");
}
BENCHMARK(BM_ApplyLanguageFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
