/*
 * Sets up the base form that every library form derives from. The constructor lays out the form,
 * registers the selection panel's text conversion, creates the code converter (and, when built
 * with language files, the language controller), and binds FormCreate and FormShow as the form's
 * events. FormCreate then prepares each owned component, and FormShow applies the language files
 * of the form's class chain. ConvertTexts, the code-page getters and the language-text lookups all
 * go through the converter created here, so the constructor must run before any of them.
 */
#include "forms/framework/ZBForm.h"

#include <vector>

#include "controls/SelectPnl.h"
#include "forms/framework/DisabledGlyph.h"
#include "forms/framework/SelectPanelConversion.h"
#include "platform/core/Published.h"
#include "platform/core/TypInfo.h"
#include "platform/os/Paths.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Graphics.h"
#if ZB_WITH_LABELLED_EDITS
#include "controls/ZbcEdit.h"
#endif

namespace zb {

ZB_PUBLISHED(TZbForm){};

TZbForm::TZbForm(TComponent* owner) : TForm(owner) {
    SetName("ZBForm");
    SetCaption("ZBForm");
    SetBounds(Left(), Top(), 400, 191);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    SetScaled(false);
    SetShowHint(true);
    Font()->SetName("宋体");
    Font()->SetHeight(-13);
    Font()->SetCharset(DEFAULT_CHARSET);

    // Registered before the converter exists, so a later ConvertForm finds the selection panel's
    // conversion. A static inside the call makes it register only once, however many forms are
    // built.
    RegisterSelectPanelConversion();
    ZbConverter = new TCodeConverter(this);
    ZbConverter->SetName("ZbConverter");
    ZbConverter->SetDesignType(TDesignType::dtClient);
#if ZB_WITH_LANGUAGE_FILES
    LangController = new TZbLangController(this);
    LangController->SetName("LangController");
#endif

    // Bound to the virtual methods, so a descendant's override runs through these same events.
    OnCreate = Handler<&TZbForm::FormCreate>(this);
    OnShow = Handler<&TZbForm::FormShow>(this);
}

void TZbForm::FormCreate(TObject*) {
    // Cleared on each creation, so ConvertTexts converts this form once.
    Converted = false;
#if ZB_WITH_LANGUAGE_FILES
    AutoTranslate = true;
#endif
    // The English fonts are used only when the converter's UI code page is exactly "437". Any
    // other value, or an empty one, leaves the fonts as designed.
    const bool englishFonts = UICodePage() == "437";
    // Only the components the form owns directly are visited, in ComponentCount order.
    for (int i = 0; i < ComponentCount(); ++i) PrepareComponent(*Components(i), englishFonts);
}

namespace {
// The font a component publishes; null when it has none.
TFont* PublishedFont(const TComponent& component) {
    const PropInfo* p = GetPropInfo(&component, "Font");
    // A published Font of any other kind, or one that is not a TFont, counts as none.
    return p && p->Kind == TypeKind::Class ? dynamic_cast<TFont*>(GetObjectProp(component, *p)) : nullptr;
}
}  // namespace

// On an English desktop the form's Chinese font may be missing; Tahoma with
// the GB character set still shows the Chinese texts.
void TZbForm::PrepareComponent(TComponent& component, bool englishFonts) {
    const PropInfo* ime = GetPropInfo(&component, "ImeName");
    // The input-method name is cleared only where it is a writable string property. Other
    // components are left untouched.
    if (ime && ime->Kind == TypeKind::String && ime->IsWritable()) SetStrProp(component, *ime, "");
    if (TFont* font = englishFonts ? PublishedFont(component) : nullptr) {
        font->SetCharset(GB2312_CHARSET);
        font->SetName("Tahoma");
    }
    GiveDisabledGlyphs(component);
}

void TZbForm::FormShow(TObject*) {
#if ZB_WITH_LANGUAGE_FILES
    // Reruns on every show while AutoTranslate holds, so each showing rereads the language files.
    if (AutoTranslate) Translate(true);
#endif
}

#if ZB_WITH_LANGUAGE_FILES
void TZbForm::LoadLanguage(TComponent* target, bool withAncestors) {
    ApplyChain(target, withAncestors, TForm::StaticClassInfo());
}

void TZbForm::LoadOwnLanguage(TComponent* target, bool withAncestors) {
    ApplyChain(target, withAncestors, TZbForm::StaticClassInfo());
}

namespace {
// Target's class names, outermost first, from below `stopBelow` (and never
// above the class library's form) down to Target's own class.
std::vector<std::string> LanguageChain(const TComponent& target, bool withAncestors, const ClassInfo& stopBelow) {
    if (!withAncestors) return {target.ClassName()};
    std::vector<std::string> names;
    // For B derived from A derived from TZbForm, LoadOwnLanguage gives [A, B] and LoadLanguage
    // gives [TZbForm, A, B]. A target outside TForm's line is walked up to its root class.
    for (const ClassInfo* c = &target.ClassType(); c; c = c->Parent()) {
        if (c == &stopBelow || c == &TForm::StaticClassInfo()) break;
        // Inserting at the front turns the upward walk into an outermost-first list.
        names.insert(names.begin(), c->Name());
    }
    return names;
}
}  // namespace

void TZbForm::ApplyChain(TComponent* target, bool withAncestors, const ClassInfo& stopBelow) {
    if (!target) return;
    for (const std::string& name : LanguageChain(*target, withAncestors, stopBelow)) {
        LangController->SetLangPackageName(name);
        // Missing files are skipped silently. Each file that exists is read over the previous
        // ones, so the most derived file has the last word.
        if (!FileExists(LangController->FileName())) continue;
        LangController->SetActive(true);
        LangController->Reader().ReadComponent(target);
    }
}
#endif

void TZbForm::ConvertTexts() {
    // Converting twice would run already-converted texts through the translator again.
    if (Converted) return;
    ZbConverter->ConvertForm(this, true);
    Converted = true;
}

int TZbForm::ShowMsg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return ZbConverter->MessageDialog(text, type, buttons);
}

void TZbForm::GetSysCodePage(std::string& text) const { text = ZbConverter->SysCodePage; }
void TZbForm::GetUICodePage(std::string& text) const { text = ZbConverter->UICodePage; }
std::string TZbForm::SysCodePage() const { return ZbConverter->SysCodePage; }
std::string TZbForm::UICodePage() const { return ZbConverter->UICodePage; }

void TZbForm::GetLangText(const std::string& section, const std::string& key, std::string& text, bool convertDefault,
                          const std::string& def) const {
    // With convertDefault, the default goes through the converter's ToUI before it is used as the
    // fallback.
    std::string fallback = convertDefault ? ZbConverter->ToUI(Variant(def)).ToString() : def;
#if ZB_WITH_LANGUAGE_FILES
    // The fallback is handed to the reader as its default. Builds without language files always
    // return the fallback.
    text = ReadLangMsg(LangController->DesignType(), section, key, fallback);
#else
    text = fallback;
#endif
}

std::string TZbForm::LangText(const std::string& section, const std::string& key, const std::string& def,
                              bool convertDefault) const {
    std::string text;
    GetLangText(section, key, text, convertDefault, def);
    return text;
}

namespace {
// A button whose glyph holds a single image gets [image, disabled image].
template <class Button>
void GiveDisabledGlyph(Button* button) {
    if (!button || button->NumGlyphs() != 1 || button->Glyph()->Empty()) return;
    MakeDisabledGlyph(*button->Glyph());
    button->SetNumGlyphs(2);
}
}  // namespace

// The first rule that matches the component's class. (The suite's lookup
// combo with a button would come second; this library carries none.)
void TZbForm::GiveDisabledGlyphs(TComponent& component) {
#if ZB_WITH_LABELLED_EDITS
    // Checked first and returns at once. The remaining rules are exclusive, so a component gets at
    // most one of them.
    if (auto* edit = dyn_cast<TZbBtnDBEdit>(&component)) {
        GiveDisabledGlyph(edit->Button());
        return;
    }
#endif
    if (auto* speedButton = dyn_cast<TSpeedButton>(&component)) {
        GiveDisabledGlyph(speedButton);
    } else if (auto* bitButton = dyn_cast<TBitBtn>(&component)) {
        GiveDisabledGlyph(bitButton);
    } else if (auto* panel = dyn_cast<TSelectPanel>(&component)) {
        GiveDisabledGlyph(panel->BeginButton);
        GiveDisabledGlyph(panel->FinalButton);
        GiveDisabledGlyph(panel->ListButton);
    }
}

}  // namespace zb
