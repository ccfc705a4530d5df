// The base form: disabled glyphs on its buttons, fonts and input methods at
// creation, the language files of its class chain, the one-time conversion
// of its texts and the language texts it looks up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/SelectPnl.h"
#include "controls/ZbcEdit.h"
#include "forms/framework/DisabledGlyph.h"
#include "forms/framework/ZBForm.h"
#include "platform/core/Published.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestSupport.h"

namespace zb {

// An edit that offers an input method, as edits on an Asian desktop do.
class TImeEdit : public TEdit {
    ZB_CLASS(TImeEdit, TEdit)
public:
    using TEdit::TEdit;
    const std::string& ImeName() const { return imeName_; }
    void SetImeName(const std::string& name) { imeName_ = name; }

private:
    // Starts non-empty so that the font test's check that no input method is preselected after
    // creation shows a real change; an empty default would pass that check without the form doing
    // anything.
    std::string imeName_ = "Chinese (Simplified) - Microsoft Pinyin";
};
// Publishes ImeName as a string property under the type name TImeName. The creation test expects
// this property to be emptied when the form is created.
ZB_PUBLISHED(TImeEdit){
    prop::String("ImeName", &TImeEdit::ImeName, &TImeEdit::SetImeName, "TImeName"),
};

// Three levels below the base form; only some of them have a language file.
class TfrmChainA : public TZbForm {
    ZB_CLASS(TfrmChainA, TZbForm)
public:
    explicit TfrmChainA(TComponent* owner) : TZbForm(owner) {
        // These names match the elements in the language files the fixture writes. lblShared is in
        // every file, while lblA, lblC and lblBase each appear in one file. Each label is placed
        // below the ones already pushed, so they land at y = 8, 28, 48 and 68.
        for (const char* name : {"lblShared", "lblA", "lblC", "lblBase"})
            labels.push_back(Make<TLabel>(this, this, name, 8, 8 + 20 * static_cast<int>(labels.size()), 80, 16, "-"));
    }
    // Casts whatever FindComponent returns, so the name must be one of the four labels made in the
    // constructor.
    std::string Text(const std::string& name) const { return static_cast<TLabel*>(FindComponent(name))->Caption(); }
    // Puts the "-" marker back on every label, so the next load shows exactly which labels it set
    // and which it left alone.
    void Reset() {
        for (TLabel* l : labels) l->SetCaption("-");
    }
    std::vector<TLabel*> labels;
};
// No level writes a file for TfrmChainB, so the chain test can show that a class without a
// language file is passed over while the levels above and below it still load.
class TfrmChainB : public TfrmChainA {
    ZB_CLASS(TfrmChainB, TfrmChainA)
public:
    using TfrmChainA::TfrmChainA;
};
class TfrmChainC : public TfrmChainB {
    ZB_CLASS(TfrmChainC, TfrmChainB)
public:
    using TfrmChainB::TfrmChainB;
};
ZB_PUBLISHED(TfrmChainA){};
ZB_PUBLISHED(TfrmChainB){};
ZB_PUBLISHED(TfrmChainC){};

namespace {

using FormPtr = std::unique_ptr<TZbForm, FreeObject>;

// A base form holding what `build` puts on it, made the way forms are made:
// the constructor builds the components, then OnCreate runs.
FormPtr NewForm(const std::function<void(TZbForm&)>& build) {
    FormPtr form(new TZbForm(nullptr));
    build(*form);
    // Runs only after build, so the creation-time work (disabled images, fonts, input methods)
    // sees every component the test placed on the form.
    form->AfterConstruction();
    return form;
}

// A client installation named in the registry on a desktop of `codePage`,
// its screen in the same code page unless its OrkelC.ini says otherwise.
class Installation {
public:
    // The environment variable gives the desktop code page. The registry entry then tells the
    // client where its installation folder is.
    explicit Installation(const std::string& codePage, const std::string& orkelC = "")
        : codePage_("ZB_SYSTEM_CODEPAGE", codePage) {
        reg_.Write("[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\nClientPath=" + Path() + "\n");
        // The folder must exist before Write puts OrkelC.ini or language files into it.
        std::filesystem::create_directories(Path());
        // With no OrkelC.ini, the screen's code page follows the desktop's.
        if (!orkelC.empty()) Write("OrkelC.ini", orkelC);
    }
    // Both the folder and the files written through Write live under the temporary registry's
    // directory, as paths relative to "inst".
    std::string Path() const { return (reg_.Dir().Path() / "inst").string(); }
    void Write(const std::string& relative, const std::string& text) const {
        reg_.Dir().Write("inst/" + relative, text);
    }

private:
    test::TempRegistry reg_;
    test::EnvGuard codePage_;
};

// --- disabled glyphs ------------------------------------------------------

const TColor kFace = ColorToRGB(clBtnFace);
// System colours are resolved to plain RGB values, so they can be compared directly with pixels
// read from a bitmap.
const TColor kShadow = ColorToRGB(clBtnShadow);
const TColor kHighlight = ColorToRGB(clBtnHighlight);

// Both bounds are inclusive. For example, FillRect(b, 4, 4, 11, 11) paints an 8 x 8 block.
void FillRect(TBitmap& b, int left, int top, int right, int bottom, TColor c) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) b.SetPixel(x, y, c);
}

// 16 x 16 on olive (the transparent colour): a yellow square 4..11 holding
// a white pixel and a light grey one (R+G+B exactly 384) among yellow, and a
// dark grey one.
void YellowSquareGlyph(TBitmap& b) {
    b.SetSize(16, 16);
    b.Fill(clOlive);
    FillRect(b, 4, 4, 11, 11, clYellow);
    b.SetPixel(7, 7, clWhite);
    b.SetPixel(7, 9, RGB(128, 128, 128));
    // 100 + 100 + 100 = 300 is below the 384 that the test expects not to count as dark, so this
    // pixel is engraved.
    b.SetPixel(9, 9, RGB(100, 100, 100));
}

// A picture to the edge: light grey with a dark square; only the
// bottom-left pixel has its own colour, so nothing else is transparent.
void NoBorderGlyph(TBitmap& b) {
    b.SetSize(16, 16);
    b.Fill(RGB(230, 230, 230));
    FillRect(b, 6, 6, 9, 9, RGB(40, 40, 40));
    // Being the only pixel in this colour, the bottom-left corner is the sole transparent pixel.
    // Its neighbour (0,14) therefore touches transparency and gets a shadow.
    b.SetPixel(0, 15, RGB(250, 10, 10));
}

// A white square on black, black being the transparent colour.
void BlackBackgroundGlyph(TBitmap& b) {
    b.SetSize(16, 16);
    // Black is dark, yet as the transparent colour it must become button face rather than shadow.
    b.Fill(clBlack);
    FillRect(b, 4, 4, 11, 11, clWhite);
}

// Probes give coordinates inside the disabled half; the loop adds 16 to x to reach it.
TEST(ZbFormGlyphs, DisabledImageIsEngravedBesideTheOriginal) {
    struct Probe {
        int x, y;  // in the disabled image
        TColor want;
        const char* why;
    };
    struct Case {
        const char* name;
        void (*paint)(TBitmap&);
        std::vector<Probe> probes;
    };
    // For the yellow square, take (4,4): it touches olive, so it is outline and gets shadow. Its
    // highlight falls one pixel right and down at (5,5). The outline pixel (10,4) would put its
    // highlight at (11,5), but (11,5) is itself outline, so shadow wins there. (11,11) puts its
    // highlight at (12,12), outside the square.
    const Case cases[] = {
        {"yellow square",
         YellowSquareGlyph,
         {{7, 7, kFace, "a white pixel among other colours is not engraved"},
          {7, 9, kFace, "R+G+B of 384 is not dark"},
          {9, 9, kShadow, "a dark pixel is engraved"},
          {10, 10, kHighlight, "the highlight lies one pixel right and down"},
          {4, 4, kShadow, "the outline touches the transparent colour"},
          {5, 5, kHighlight, "inside the outline"},
          {11, 5, kShadow, "the shadow is drawn over the highlight"},
          {12, 12, kHighlight, "the highlight reaches past the outline"},
          {6, 6, kFace, "the inside of the square"},
          {0, 0, kFace, "transparent pixels become button face"}}},
        {"no transparent border",
         NoBorderGlyph,
         {{7, 7, kShadow, "dark pixels still show"},
          {10, 10, kHighlight, "with their highlight"},
          {12, 3, kFace, "light pixels do not"},
          {0, 0, kFace, "the picture's edge is no outline"},
          {0, 14, kShadow, "next to the transparent corner"}}},
        {"black transparent colour",
         BlackBackgroundGlyph,
         {{4, 4, kShadow, "the outline of the white square"},
          {7, 7, kFace, "inside the square"},
          {14, 2, kFace, "the background is not engraved"},
          {12, 12, kHighlight, "the outline's highlight"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bitmap is converted as a copy, so the untouched original stays available for
        // comparing the left half.
        TBitmap original, glyph;
        c.paint(original);
        glyph.Assign(&original);
        MakeDisabledGlyph(glyph);
        // The disabled image is appended to the right, so a 16 x 16 glyph becomes 32 x 16 while
        // the height stays the same.
        ASSERT_EQ(glyph.Width(), 32);
        ASSERT_EQ(glyph.Height(), 16);
        // The left half must be the original, pixel for pixel; ASSERT stops at the first mismatch
        // to avoid a flood of failures.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(glyph.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
        EXPECT_EQ(glyph.TransparentColor(), original.TransparentColor());
        for (const Probe& p : c.probes) EXPECT_EQ(glyph.Pixel(16 + p.x, p.y), p.want) << p.why;
    }

    // An empty bitmap is left empty rather than being given a disabled half.
    TBitmap empty;
    MakeDisabledGlyph(empty);
    EXPECT_TRUE(empty.Empty());
}

TEST(ZbFormGlyphs, CreationGivesOneImageButtonsTheirDisabledImage) {
    Installation inst("936");
    TBitmap one, two;
    YellowSquareGlyph(one);
    // Already 32 wide with two images: the grey square sits only in the right half, at x = 20..27.
    // The test checks that creation leaves such a glyph as it is.
    two.SetSize(32, 16);
    two.Fill(clOlive);
    FillRect(two, 20, 4, 27, 11, clGray);

    TBitBtn *bitOne = nullptr, *bitTwo = nullptr, *bitNone = nullptr;
    TSpeedButton* speed = nullptr;
    TGSpeedButton *library = nullptr, *libraryTwo = nullptr;
    TF2Button* f2 = nullptr;
    TZbBtnDBEdit* edit = nullptr;
    TSelectPanel* panel = nullptr;
    FormPtr form = NewForm([&](TZbForm& f) {
        bitOne = Make<TBitBtn>(&f, &f, "bitOne", 8, 8, 75, 25);
        bitOne->SetGlyph(&one);
        bitTwo = Make<TBitBtn>(&f, &f, "bitTwo", 88, 8, 75, 25);
        bitTwo->SetGlyph(&two);
        bitNone = Make<TBitBtn>(&f, &f, "bitNone", 168, 8, 75, 25);
        speed = Make<TSpeedButton>(&f, &f, "speed", 8, 40, 23, 22);
        speed->SetGlyph(&one);
        library = Make<TGSpeedButton>(&f, &f, "library", 40, 40, 23, 22);
        library->SetGlyphIndex(9);  // one 20 x 20 image
        libraryTwo = Make<TGSpeedButton>(&f, &f, "libraryTwo", 72, 40, 23, 22);
        libraryTwo->SetGlyphIndex(4);  // already two images
        f2 = Make<TF2Button>(&f, &f, "f2", 104, 40, 23, 22);
        edit = Make<TZbBtnDBEdit>(&f, &f, "edit", 8, 70, 100, 21);
        panel = Make<TSelectPanel>(&f, &f, "panel", 8, 100, 292, 49, "撷取数据日期");
    });
    // Indices 9 and 4 and the panel's images come from the glyph library. If the library is
    // smaller than this, the width checks that follow would say nothing.
    ASSERT_GE(GlyphMaxBmpID(), 47) << "the glyph library is needed";

    struct Expect {
        const char* name;
        TBitmap* glyph;
        int numGlyphs, width, height;
    };
    // Bitmap glyphs of 16 x 16 double to 32 x 16, and library images of 20 x 20 double to 40 x 20.
    // Every listed button ends up with two images.
    const Expect expects[] = {
        {"bit button, one image", bitOne->Glyph(), bitOne->NumGlyphs(), 32, 16},
        {"speed button", speed->Glyph(), speed->NumGlyphs(), 32, 16},
        {"glyph speed button", library->Glyph(), library->NumGlyphs(), 40, 20},
        {"quick-pick button", f2->Glyph(), f2->NumGlyphs(), 40, 20},
        {"labelled edit's button", edit->Button()->Glyph(), edit->Button()->NumGlyphs(), 40, 20},
        {"panel's begin button", panel->BeginButton->Glyph(), panel->BeginButton->NumGlyphs(), 40, 20},
        {"panel's end button", panel->FinalButton->Glyph(), panel->FinalButton->NumGlyphs(), 40, 20},
        {"panel's list button", panel->ListButton->Glyph(), panel->ListButton->NumGlyphs(), 40, 20},
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(e.numGlyphs, 2) << e.name;
        EXPECT_EQ(e.glyph->Width(), e.width) << e.name;
        EXPECT_EQ(e.glyph->Height(), e.height) << e.name;
    }
    TBitmap engraved;
    engraved.Assign(&one);
    MakeDisabledGlyph(engraved);
    // The form's result equals the direct result of MakeDisabledGlyph on the same picture, not
    // just the right size.
    EXPECT_TRUE(bitOne->Glyph()->Equals(engraved));

    // Two images already, no picture, and the panel's other buttons: left alone.
    EXPECT_EQ(bitTwo->NumGlyphs(), 2);
    EXPECT_TRUE(bitTwo->Glyph()->Equals(two));
    // A button with no picture keeps one image and an empty glyph; nothing is made for it.
    EXPECT_EQ(bitNone->NumGlyphs(), 1);
    EXPECT_TRUE(bitNone->Glyph()->Empty());
    EXPECT_EQ(libraryTwo->NumGlyphs(), 2);
    EXPECT_EQ(libraryTwo->Glyph()->Width(), 40);
    // The delete button, which is not among the begin, end and list buttons, keeps its single
    // 20-wide image.
    EXPECT_EQ(panel->DeleteButton->NumGlyphs(), 1);
    EXPECT_EQ(panel->DeleteButton->Glyph()->Width(), 20);
}

// --- fonts and input methods ----------------------------------------------

TEST(ZbFormCreate, EnglishScreenGivesEveryControlTahomaInTheGBCharacterSet) {
    struct Case {
        const char* desktop;
        const char* orkelC;
        bool english;
    };
    // The screen's code page decides the outcome, not the desktop's. A 936 desktop with
    // UICodePage=437 counts as English, while a 950 desktop with UICodePage=936 does not.
    const Case cases[] = {
        {"437", "", true},
        {"936", "[CodePage]\nUICodePage=437\n", true},  // the screen's code page decides
        {"936", "", false},
        {"950", "[CodePage]\nUICodePage=936\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.orkelC);
        // Each case gets its own installation, so one case's OrkelC.ini and environment never
        // reach the next.
        Installation inst(c.desktop, c.orkelC);
        TLabel* lbl = nullptr;
        TEdit* ed = nullptr;
        TImeEdit* ime = nullptr;
        TSelectPanel* panel = nullptr;
        FormPtr form = NewForm([&](TZbForm& f) {
            lbl = Make<TLabel>(&f, &f, "lbl", 8, 8, 80, 16, "标题");
            ed = Make<TEdit>(&f, &f, "ed", 8, 30, 80, 21);
            // On a non-English screen, this edit's own font and character set survive creation. On
            // an English screen, even this font is replaced.
            ed->Font()->SetName("Arial");
            ed->Font()->SetCharset(ANSI_CHARSET);
            ime = Make<TImeEdit>(&f, &f, "ime", 8, 60, 80, 21);
            panel = Make<TSelectPanel>(&f, &f, "panel", 8, 90, 292, 49, "撷取数据日期");
        });
        EXPECT_EQ(ime->ImeName(), "") << "no input method is preselected";
        // The panel's begin edit is checked too, to show that controls inside a panel are also
        // given the font.
        for (TControl* control : std::vector<TControl*>{lbl, ed, ime, panel, panel->BeginEdit}) {
            const TFont* font = control->Font();
            if (c.english) {
                EXPECT_EQ(font->Name(), "Tahoma") << control->Name();
                EXPECT_EQ(font->Charset(), GB2312_CHARSET) << control->Name();
            } else {
                // Every control except the edit with its own font is expected to get the Chinese
                // default font with DEFAULT_CHARSET.
                const bool own = control == ed;
                EXPECT_EQ(font->Name(), own ? "Arial" : "宋体") << control->Name();
                EXPECT_EQ(font->Charset(), own ? ANSI_CHARSET : DEFAULT_CHARSET) << control->Name();
            }
        }
    }
}

// --- language files -------------------------------------------------------

std::string LabelsFile(const std::string& shared, const std::string& own, const std::string& ownText) {
    // The values are placed between quotes exactly as given; every caller here passes plain words.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Form><lblShared Caption=\"" + shared + "\"/><" + own +
           " Caption=\"" + ownText + "\"/></Form>";
}

class ZbFormLanguage : public ::testing::Test {
protected:
    // The installation is on a 936 desktop, so the files go to the CHS folder. TZbForm, TfrmChainA
    // and TfrmChainC get a file, but TfrmChainB gets none.
    void SetUp() override {
        inst.Write("MultiLanguage/CHS/TZbForm.Lng", LabelsFile("base", "lblBase", "base only"));
        inst.Write("MultiLanguage/CHS/TfrmChainA.Lng", LabelsFile("A", "lblA", "A only"));
        inst.Write("MultiLanguage/CHS/TfrmChainC.Lng", LabelsFile("C", "lblC", "C only"));
        form.reset(TCustomForm::Create<TfrmChainC>(nullptr));
        // The root element is applied to the form first, once per file.
        form->LangController->AfterLoadComponent = [this](TComponent* component, const XmlNode&) {
            // Only the form itself is recorded, which gives one entry per applied file, named by
            // the package being loaded.
            if (isa<TCustomForm>(component)) applied.push_back(form->LangController->LangPackageName());
        };
    }
    // The form is freed first, and then the application handles whatever messages are still
    // pending.
    void TearDown() override {
        form.reset();
        Application().ProcessMessages();
    }
    // The files applied since the last call, by package name.
    std::vector<std::string> Applied() {
        std::vector<std::string> out;
        out.swap(applied);
        return out;
    }

    // Declared before form, so the installation and its files already exist when SetUp creates the
    // form.
    Installation inst{"936"};
    std::unique_ptr<TfrmChainC, FreeObject> form;
    std::vector<std::string> applied;
};

TEST_F(ZbFormLanguage, ShowingAppliesTheFilesOfTheClassChainOutermostFirst) {
    // Showing the form loads the files of its class chain. The order expected below puts TZbForm
    // first and TfrmChainC last, with TfrmChainB missing because it has no file.
    form->Show();
    EXPECT_EQ(Applied(), (std::vector<std::string>{"TZbForm", "TfrmChainA", "TfrmChainC"}));
    // TfrmChainC's file is applied last, so its caption for lblShared overwrites those of A and
    // the base form.
    EXPECT_EQ(form->Text("lblShared"), "C") << "the most derived file wins";
    EXPECT_EQ(form->Text("lblA"), "A only");
    EXPECT_EQ(form->Text("lblC"), "C only");
    EXPECT_EQ(form->Text("lblBase"), "base only");

    // Every showing applies them again, unless the form says otherwise.
    form->Hide();
    // The labels are reset before showing again, so a caption of "C" can only come from applying
    // the files anew.
    form->Reset();
    form->Show();
    EXPECT_EQ(form->Text("lblShared"), "C");
    EXPECT_EQ(Applied().size(), 3u);
    form->Hide();
    form->Reset();
    // With AutoTranslate off, showing loads nothing: the labels keep "-" and no file is recorded.
    form->AutoTranslate = false;
    form->Show();
    EXPECT_EQ(form->Text("lblShared"), "-");
    EXPECT_TRUE(Applied().empty());
}

TEST_F(ZbFormLanguage, OwnLanguageSkipsTheBaseFormAndWithoutAncestorsOnlyTheOwnClass) {
    // LoadOwnLanguage with ancestors skips the base form's file. That is why lblBase keeps "-"
    // while lblShared still comes from C.
    form->LoadOwnLanguage(form.get(), true);
    EXPECT_EQ(Applied(), (std::vector<std::string>{"TfrmChainA", "TfrmChainC"}));
    EXPECT_EQ(form->Text("lblBase"), "-");
    EXPECT_EQ(form->Text("lblShared"), "C");

    form->Reset();
    // Without ancestors, only the most derived class's file is applied, so lblA stays "-".
    form->LoadLanguage(form.get(), false);
    EXPECT_EQ(Applied(), (std::vector<std::string>{"TfrmChainC"}));
    EXPECT_EQ(form->Text("lblA"), "-");
    EXPECT_EQ(form->Text("lblC"), "C only");

    // Without ancestors the own class counts even where the chain stops.
    form->Reset();
    form->LoadOwnLanguage(form.get(), false);
    EXPECT_EQ(Applied(), (std::vector<std::string>{"TfrmChainC"}));
    // The files are loaded onto the bare base form through this form's controller, which is why
    // this form's hook still records them.
    FormPtr base = NewForm([](TZbForm&) {});
    form->LoadOwnLanguage(base.get(), true);
    EXPECT_TRUE(Applied().empty()) << "the base form itself has no file of its own";
    form->LoadOwnLanguage(base.get(), false);
    EXPECT_EQ(Applied(), (std::vector<std::string>{"TZbForm"}));
}

// --- conversion and texts on a BIG5 screen --------------------------------

TEST(ZbFormTexts, TextsAreConvertedOnceAndLanguageTextsFollowTheScreen) {
    // A 950 desktop reads its language files from the CHT folder, and the screen follows the
    // desktop because there is no OrkelC.ini.
    Installation inst("950");
    inst.Write("MultiLanguage/CHT/TfrmChainA.Lng", R"(<?xml version="1.0" encoding="UTF-8"?>
<Form><sTitle Msg="作業標題"/></Form>)");
    TLabel* lbl = nullptr;
    FormPtr form = NewForm([&](TZbForm& f) { lbl = Make<TLabel>(&f, &f, "lbl", 8, 8, 80, 16, "软件"); });
    std::string page;
    form->GetUICodePage(page);
    EXPECT_EQ(page, "950");
    form->GetSysCodePage(page);
    EXPECT_EQ(page, "950");
    EXPECT_EQ(TZbForm::TextConvMode(*form), 2);
    EXPECT_EQ(TZbForm::DataConvMode(*form), 2);  // the database stays GB

    // Converted stays false until ConvertTexts runs. After that it makes further calls do nothing.
    EXPECT_FALSE(form->Converted);
    form->ConvertTexts();
    EXPECT_TRUE(form->Converted);
    EXPECT_EQ(lbl->Caption(), "軟件");
    // The label is given a simplified text again. Since the form is already marked converted, the
    // second call leaves it as it is.
    lbl->SetCaption("软件");
    form->ConvertTexts();
    EXPECT_EQ(lbl->Caption(), "软件") << "a second call converts nothing";

    struct Case {
        const char *section, *key;
        bool convertDefault;
        const char* want;
    };
    // A key present in the file returns the file's text as it is. A missing key or a section
    // without a file returns the default, converted to BIG5 only when convertDefault is true. Each
    // case starts from "unchanged" to show the text is always overwritten.
    const Case cases[] = {
        {"TfrmChainA", "sTitle", true, "作業標題"},
        {"TfrmChainA", "sMissing", true, "軟件"},
        {"TfrmChainA", "sMissing", false, "软件"},
        {"TfrmNoFile", "sTitle", true, "軟件"},
    };
    for (const Case& c : cases) {
        std::string text = "unchanged";
        form->GetLangText(c.section, c.key, text, c.convertDefault, "软件");
        EXPECT_EQ(text, c.want) << c.section << "/" << c.key;
    }

    HeadlessDialogs().Clear();
    // The headless dialog answers No, and ShowMsg passes that answer back as its result.
    HeadlessDialogs().Answer(mrNo);
    EXPECT_EQ(form->ShowMsg("软件", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(HeadlessDialogs().Last().Text, "软件") << "no padding on a BIG5 desktop";
    HeadlessDialogs().Clear();
}

// The selection panel's own texts, its words laid out anew, its list sorted
// again for its converted captions.
TEST(ZbFormTexts, SelectionPanelsConvertTheirOwnTexts) {
    Installation inst("950");
    TSelectPanel* panel = nullptr;
    FormPtr form = NewForm([&](TZbForm& f) {
        panel = Make<TSelectPanel>(&f, &f, "sp01", 8, 8, 292, 49, "撷取手册编号");
        panel->ChildHints()->SetText("选择\n起始\n");
        TStringList words;
        words.SetText("从\n起始日期\n");
        // The same list is refilled for the end words right after this call. The begin words
        // checked later show that the panel keeps its own copy.
        panel->SetBeginWords(&words);
        words.SetText("到\n截止日期\n");
        panel->SetFinalWords(&words);
        panel->SetHintWord("手册编号");
        panel->SetStyle(TSelectStyle::sp_Discrete);
        panel->SetSortListBox(true);
        for (const char* row : {"后台", "发票"}) panel->ListView->AddRow({row, "说明"});
    });
    form->ConvertTexts();
    EXPECT_EQ(panel->Caption(), "擷取手冊編號");
    EXPECT_EQ(panel->ChildHints()->ToVector(), (std::vector<std::string>{"選擇", "起始"}));
    // The begin edit's hint is the second child hint; it reads the same in both scripts.
    EXPECT_EQ(panel->BeginEdit->Hint(), "起始");
    EXPECT_EQ(panel->BeginWords()->ToVector(), (std::vector<std::string>{"從", "起始日期"}));
    // The begin label's caption is the first begin word, converted along with the list.
    EXPECT_EQ(panel->BeginLabel->Caption(), "從");
    EXPECT_EQ(panel->FinalWords()->ToVector(), (std::vector<std::string>{"到", "截止日期"}));
    EXPECT_EQ(panel->HintWord(), "手冊編號");
    // The choice box shows the hint word, so it changes when the hint word is converted.
    EXPECT_EQ(panel->ChoiceBox->Caption(), "手冊編號");
    EXPECT_EQ(panel->Columns()->Items(0)->Caption(), "Data1");
    // 发 sorts before 后, but 發 after 後: the list is sorted for its new texts.
    ASSERT_EQ(panel->Items()->Count(), 2);
    // After conversion, the rows are ordered by their new captions, which reverses the order their
    // simplified texts would give.
    EXPECT_EQ(panel->Items()->Item(0)->Caption(), "後臺");
    EXPECT_EQ(panel->Items()->Item(1)->Caption(), "發票");
    EXPECT_EQ(panel->Items()->Item(1)->SubItems()->Strings(0), "說明");
}

}  // namespace
}  // namespace zb
