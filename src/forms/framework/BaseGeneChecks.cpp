// Date fields and required fields: masks in the user's date format, checks
// on leaving a field, required colours and the rerouting of the run buttons.
#include "forms/framework/BaseGene.h"

#include <cstdio>

#include "platform/core/TextUtils.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// The year part of a date mask: four digits, or the two or three of an era year.
std::string YearMask(int format) {
    switch (format) {
    case 1:
    case 2:
    case 3: return "9999";
    case 4: return "99";
    case 5: return "999";
    default: return {};
    }
}

bool DayFirst(int format) { return format == 2 || format == 3; }

// A trimmed field read as a number; -1 when it is not one.
int FieldNumber(const std::string& field) {
    int value = 0;
    return TryStrToInt(Trim(field), value) ? value : -1;
}

}  // namespace

std::string TfrmBaseGene::DateMask() {
    const int format = DateFormat();
    const std::string sep = DateSep(), year = YearMask(format);
    const std::string picture = DayFirst(format) ? "99" + sep + "99" + sep + year : year + sep + "99" + sep + "99";
    return picture + ";1; ";
}

std::string TfrmBaseGene::EmptyDateText() {
    const int format = DateFormat();
    const std::string sep = DateSep(), blanks(YearMask(format).size(), ' ');
    return DayFirst(format) ? "  " + sep + "  " + sep + blanks : blanks + sep + "  " + sep + "  ";
}

// A displayed date as "yyyymmdd". A text that cannot be taken apart comes
// back as typed, so the date check can still reject it.
std::string TfrmBaseGene::NormalizeDate(const std::string& text) {
    std::string rest = Trim(text);
    if (rest.empty() || rest == Trim(EmptyDateText())) return {};
    const std::string typed = rest, sep = DateSep();
    const int f1 = FieldNumber(CutFirstField(rest, sep));
    const int f2 = FieldNumber(CutFirstField(rest, sep));
    const int f3 = FieldNumber(rest);
    if (f1 < 0 || f2 < 0 || f3 < 0) return typed;
    int year = 0, month = 0, day = 0;
    switch (DateFormat()) {
    case 1: year = f1, month = f2, day = f3; break;
    case 2: year = f3, month = f1, day = f2; break;
    case 3: year = f3, month = f2, day = f1; break;
    case 4:
    case 5: year = f1 + 1911, month = f2, day = f3; break;
    default: return {};
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d%.2d%.2d", year, month, day);
    return buf;
}

// The fallback captions of the goods-category keys the company left unnamed.
std::string TfrmBaseGene::CategoryCaption(const std::string& key) {
    static const char* const chinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
    static const char* const english[] = {"Inv.Cate.1", "Inv.Cate.2", "Inv.Cate.3", "Inv.Cate.4"};
    static const char* const keys[] = {"SYS007", "SYS008", "SYS009", "SYS010"};
    const std::string upper = UpperCase(key);
    for (int i = 0; i < 4; ++i)
        if (upper == keys[i]) return UICodePage() == "437" ? english[i] : chinese[i];
    return {};
}

// SCAFFOLD: placeholders until this concern is built.
void TfrmBaseGene::SetDateFields(const std::string&) {}
bool TfrmBaseGene::CheckDateField(TControl*, bool) { return false; }
void TfrmBaseGene::InputDate(const std::string& text, std::string& result) { result = text; }
void TfrmBaseGene::SetRequiredFields(const std::string&) {}
bool TfrmBaseGene::CheckRequired(const std::string&) { return false; }
bool TfrmBaseGene::IsMaskTextEmpty(TComponent*) { return false; }
void TfrmBaseGene::RecordColors(TWinControl*) {}
void TfrmBaseGene::RestoreColors(TWinControl*) {}
void TfrmBaseGene::DateFieldEnter(TObject*) {}
void TfrmBaseGene::DateFieldExit(TObject*) {}
void TfrmBaseGene::RequiredExit(TObject*) {}
void TfrmBaseGene::DateFieldEvent(TObject*, const std::string&) {}
void TfrmBaseGene::HookDateFields(const std::string&) {}
void TfrmBaseGene::UnhookDateFields(const std::string&) {}
void TfrmBaseGene::RerouteButtons() {}
void TfrmBaseGene::RestoreButtons() {}

}  // namespace zb
