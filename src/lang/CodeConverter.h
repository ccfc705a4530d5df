// TCodeConverter: makes forms written in Simplified Chinese (GB) usable on a
// Traditional Chinese (BIG5) desktop and carries texts between a database in
// one code page and a screen in the other. Every form owns one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "env/ConvertMode.h"
#include "lang/DesignType.h"
#include "lang/TranslatorU.h"
#include "platform/core/Component.h"
#include "platform/core/Variant.h"
#include "platform/ui/Dialogs.h"

namespace zb {

class TCustomForm;
class TFont;
class TListView;

// The settings the converter takes from the client profile.
struct TConverterProfile {
    std::string SysCodePage = "936";
    std::string UICodePage = "936";
    std::string DBCodePage = "936";
    int UIConvertMode = cmNone;  // a TConvertMode
    int DBConvertMode = cmNone;
    std::string TranslatorLibrary = TTranslator::DefaultLibraryName;
};

// The client profile's settings (OrkelC.ini and the system code page).
TConverterProfile ClientConverterProfile();

// Converts the texts of a control the converter cannot know (it lives in a
// layer the converter does not see): `convert` converts one text in the
// form's direction.
using TControlConversion =
    std::function<void(TComponent& component, const std::function<std::string(const std::string&)>& convert)>;

class TCodeConverter : public TComponent {
    ZB_CLASS(TCodeConverter, TComponent)

public:
    // Reads the client profile. Throws the translator's errors when the
    // screen needs conversion and the translation library cannot serve.
    // Editions without the translation library's binding make no translator:
    // their forms and values are never converted.
    explicit TCodeConverter(TComponent* owner = nullptr);
    TCodeConverter(TComponent* owner, const TConverterProfile& profile);
    ~TCodeConverter() override;

    std::string SysCodePage = "936";
    std::string UICodePage = "936";
    std::string DBCodePage = "936";
    int UIConvertMode = cmNone;
    int DBConvertMode = cmNone;

    // Stored with the form; setting it does not read the profile again.
    TDesignType DesignType() const { return designType_; }
    void SetDesignType(TDesignType t) { designType_ = t; }
    // Null without a translator, and always in an edition without the binding.
    TTranslator* Translator() const;

    // Converts the whole form once, before it is first shown.
    void ConvertForm(TCustomForm* form, bool deep);

    // Value converted by `mode` (cmBig5ToGB, cmGBToBig5; other modes leave
    // it), arrays element by element. Throws EVariantError for a null
    // element of a one-dimensional array under those two modes.
    Variant ConvertVariant(int mode, const Variant& value) const;
    Variant ToUI(const Variant& value) const { return ConvertVariant(UIConvertMode, value); }
    // The inverse of UIConvertMode; never throws: a failed conversion gives
    // `value` back.
    Variant FromUI(const Variant& value) const;
    Variant DataToUI(const Variant& value) const { return ConvertVariant(DBConvertMode, value); }
    // The inverse of DBConvertMode; never throws, as FromUI.
    Variant UIToData(const Variant& value) const;

    // The translator's conversions; EInvalidOperation without a translator.
    std::string Big5ToGB(const std::string& text) const;
    std::string GBToBig5(const std::string& text) const;

    // A message dialog with the owner form's caption in the converted font;
    // 0 without showing anything for an empty text.
    int MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

    // cmNone, cmBig5ToGB and cmGBFonts give "SimSun" with the GB character
    // set (134), cmGBToBig5 and cmBig5Fonts "SimSun" with BIG5 (136); other
    // modes leave the font alone.
    static void ApplyFontRule(TFont& font, int mode);

    using TTextConversion = std::function<std::string(const std::string&)>;
    // The column captions and the texts of every row of a list view.
    static void ConvertListView(TListView& view, const TTextConversion& convert);

    // Registers the conversion of a class's own texts under the modes that
    // convert texts (components of that class and its descendants).
    static void RegisterControlConversion(const ClassInfo& classInfo, TControlConversion conversion);
    // Drops every conversion registered for exactly that class (a unit that
    // goes away, a test that is done).
    static void UnregisterControlConversion(const ClassInfo& classInfo);

private:
    void Setup(const TConverterProfile& profile);
    std::string ConvertText(int mode, const std::string& text) const;
    void ConvertComponent(TComponent& component, int mode, bool deep);

    TDesignType designType_ = TDesignType::dtClient;
    // A TTranslator, held by its base: an edition without the translation
    // library's binding then references nothing of the translator, not even
    // its type (as a sanitizer's dynamic-type checks would).
    std::unique_ptr<TObject> translator_;
};

}  // namespace zb
