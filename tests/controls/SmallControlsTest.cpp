/*
 * Exercises the small custom controls on the form that ControlsFixture provides: the bit check
 * box's click cycle, glyph strips and paint layout; the labelled and button edits; the attached
 * DBLabel; the radio button and radio group; the spin edit's sign filtering; and the extended page
 * control's tab drawing. Each test creates its controls with Make on the fixture's form. It then
 * checks positions, states and event counts that the controls compute, mostly through Paint or
 * DrawTab results rather than real drawing. Two fake components feed the DBLabel auto-caption
 * test: a data set that answers one field's display label, and a data source whose published
 * DataSet property points at that data set.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/ZbRadioGroup.h"
#include "controls/ZbSpin.h"
#include "controls/ZbcEdit.h"
#include "platform/core/Published.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ExtCtrls.h"

namespace zb::test {

// A data set that knows the display labels of its fields, and the data
// source that names it, as the data layer provides them.
class TFakeDataSet : public TComponent, public IFieldDisplayLabels {
    ZB_CLASS(TFakeDataSet, TComponent)

public:
    explicit TFakeDataSet(TComponent* owner) : TComponent(owner) {}
    // Answers only for PrintDate, filling label and returning true. Any other field returns false
    // and leaves label untouched, which is what keeps the DBLabel's default caption in the
    // NoSuchField case.
    bool FieldDisplayLabel(std::string_view field, std::string& label) const override {
        if (field != "PrintDate") return false;
        label = "制表日期";
        return true;
    }
};
// Publishes no properties of its own.
ZB_PUBLISHED(TFakeDataSet){};

// Holds a plain pointer to its data set. Both fakes are owned by the component passed to their
// constructors, not by each other.
class TFakeDataSource : public TComponent {
    ZB_CLASS(TFakeDataSource, TComponent)

public:
    explicit TFakeDataSource(TComponent* owner) : TComponent(owner) {}
    TComponent* DataSet() const { return dataSet; }
    void SetDataSet(TComponent* d) { dataSet = d; }
    TComponent* dataSet = nullptr;
};
// DataSet is published as a class-typed property through the getter and setter above.
ZB_PUBLISHED(TFakeDataSource){
    prop::Class("DataSet", &TFakeDataSource::DataSet, &TFakeDataSource::SetDataSet),
};

namespace {

using CheckBoxTest = ControlsFixture;

TEST_F(CheckBoxTest, ClicksToggleAndRaiseOnClickWhileCodeDoesNot) {
    auto* cb = Make<TBitCheckBox>(form, form, "cb", 0, 0, 97, 17);
    int clicks = 0;
    cb->OnClick = [&](TObject*) { ++clicks; };
    // A user click on an unchecked box with AllowGrayed off checks it, gives it focus and fires
    // OnClick.
    cb->Click();
    EXPECT_TRUE(cb->Checked());
    EXPECT_TRUE(cb->Focused());
    cb->Click();
    EXPECT_EQ(cb->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(clicks, 2);
    // Setting Checked from code changes the state without firing OnClick, so the count stays at 2.
    cb->SetChecked(true);
    EXPECT_EQ(clicks, 2);

    // With AllowGrayed on, each click steps unchecked → grayed → checked → unchecked. Three clicks
    // from unchecked therefore give the sequence checked below.
    cb->SetAllowGrayed(true);
    cb->SetChecked(false);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        cb->Click();
        seen.push_back(cb->State());
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked,
                                                 TCheckBoxState::cbUnchecked}));
    // The space bar clicks.
    Word space = VK_SPACE;
    // The loop ended on unchecked, so one space press steps to grayed, as one more click would.
    cb->PressKey(space);
    EXPECT_EQ(cb->State(), TCheckBoxState::cbGrayed);
}

TEST_F(CheckBoxTest, GlyphStripsGiveImageCountsWithinOneToTwo) {
    auto* cb = Make<TBitCheckBox>(form, form, "cb", 0, 0, 97, 17);
    // The default checked picture is a single 19 x 14 image whose olive pixels count as
    // transparent. It differs from the unchecked picture.
    EXPECT_EQ(cb->CheckedGlyph()->Width(), 19);
    EXPECT_EQ(cb->CheckedGlyph()->Height(), 14);
    EXPECT_EQ(cb->CheckedGlyph()->TransparentColor(), clOlive);
    EXPECT_EQ(cb->CheckedNumGlyphs(), 1);
    EXPECT_FALSE(cb->CheckedGlyph()->Equals(*cb->UncheckedGlyph()));

    // Images are as wide as the strip is high, so 28 / 14 gives two 14 x 14 images.
    TBitmap strip(28, 14);  // two box-high images: enabled and disabled
    strip.Fill(clOlive);
    // x = 15 falls in the second image, at its own column 1.
    strip.SetPixel(15, 0, clRed);  // marks the disabled half
    cb->SetCheckedGlyph(&strip);
    EXPECT_EQ(cb->CheckedNumGlyphs(), 2);
    cb->SetChecked(true);
    cb->SetEnabled(false);
    // When checked and disabled, the glyph is taken from the second image, whose source rectangle
    // starts at x = 14.
    EXPECT_EQ(cb->Paint().GlyphSource, Bounds(14, 0, 14, 14));
    TBitmap shown;
    // In the rendered glyph, pixel (1, 0) comes from strip pixel (15, 0). Pixel (0, 0) was olive,
    // so it shows the control's own colour instead.
    cb->RenderGlyph(shown);
    EXPECT_EQ(shown.Pixel(1, 0), clRed);
    EXPECT_EQ(shown.Pixel(0, 0), ColorToRGB(cb->Color()));

    // Counts are clamped to 1..2: 5 gives 2, 0 and -3 give 1, and 2 is kept.
    for (auto [given, kept] : {std::pair{5, 2}, {0, 1}, {2, 2}, {-3, 1}}) {
        cb->SetGrayedNumGlyphs(given);
        EXPECT_EQ(cb->GrayedNumGlyphs(), kept) << given;
    }
    // A null glyph restores the default 19-wide picture.
    cb->SetCheckedGlyph(nullptr);
    EXPECT_EQ(cb->CheckedGlyph()->Width(), 19);
    // Only a strip of whole images sets the count; 19 x 14, 38 x 14 and
    // 45 x 14 leave it as it was.
    EXPECT_EQ(cb->CheckedNumGlyphs(), 2);
    // 14 is one whole image, giving 1. 38 and 45 are not whole multiples of 14, so the count stays
    // 1. 42 is three images, capped to 2. Then 19 keeps 2, and 28 is exactly 2.
    for (auto [width, count] : {std::pair{14, 1}, {38, 1}, {45, 1}, {42, 2}, {19, 2}, {28, 2}}) {
        TBitmap picture(width, 14);
        cb->SetUncheckedGlyph(&picture);
        EXPECT_EQ(cb->UncheckedNumGlyphs(), count) << width;
    }
}

TEST_F(CheckBoxTest, PaintPlacesPictureAndCaptionByAlignmentAndState) {
    auto* cb = Make<TBitCheckBox>(form, form, "cb", 0, 0, 97, 17, "保税进口");
    // By default the picture sits at the left. The caption starts after the 19-pixel glyph plus a
    // 4-pixel gap, at 23.
    TBitCheckBoxPaint p = cb->Paint();
    EXPECT_EQ(p.GlyphDest.Left, 0);
    EXPECT_EQ(p.CaptionRect.Left, 19 + 4);
    EXPECT_EQ(p.CaptionDraws, 1);
    cb->SetAlignment(TLeftRight::taLeftJustify);
    p = cb->Paint();
    // Left-justified, the picture moves to the right edge (97 - 19 = 78) and the caption starts at
    // 1.
    EXPECT_EQ(p.GlyphDest.Left, 97 - 19);
    EXPECT_EQ(p.CaptionRect.Left, 1);
    cb->SetEnabled(false);
    p = cb->Paint();
    // A disabled caption is drawn twice, a shadow and then the text in clGrayText.
    EXPECT_TRUE(p.CaptionShadow);
    EXPECT_EQ(p.CaptionDraws, 2);
    EXPECT_EQ(p.CaptionColor, clGrayText);
}

using EditsTest = ControlsFixture;

TEST_F(EditsTest, LabelFollowsEditPlaceVisibilityAndEnabled) {
    auto* ed = Make<TZbEdit>(form, form, "edEveryHour", 42, 4, 45, 21);
    ASSERT_NE(ed->EditLabel(), nullptr);
    // The edit creates its label itself and parents it to the edit's own parent.
    EXPECT_EQ(ed->EditLabel()->Parent(), form);
    ed->EditLabel()->SetAutoSize(false);
    ed->EditLabel()->SetBounds(0, 0, 26, 13);
    ed->SetCaption("每隔");
    // Bounds are set again after the caption so that the placement checks start from a 26 x 13
    // label, whatever the caption change did to its size.
    ed->EditLabel()->SetBounds(0, 0, 26, 13);
    ed->SetLabelSpacing(4);
    // In the default left position, left = 42 - 26 - 4 = 12, and top centres the label on the
    // edit: 4 + (21 - 13) / 2 = 8.
    EXPECT_EQ(ed->EditLabel()->Left(), 12);
    EXPECT_EQ(ed->EditLabel()->Top(), 8);
    // A negative spacing is ignored, and the previous value of 4 is kept.
    ed->SetLabelSpacing(-1);
    EXPECT_EQ(ed->LabelSpacing(), 4);
    struct Case {
        TLabelPosition pos;
        int left, top;
    };
    // Above: left aligned with the edit, top = 4 - 13 - 4 = -13. Below: top = 4 + 21 + 4 = 29.
    // Right: left = 42 + 45 + 4 = 91, centred at top 8.
    for (Case c : {Case{TLabelPosition::lpAbove, 42, 4 - 13 - 4}, Case{TLabelPosition::lpBelow, 42, 29},
                   Case{TLabelPosition::lpRight, 91, 8}}) {
        ed->SetLabelPosition(c.pos);
        EXPECT_EQ(ed->EditLabel()->Left(), c.left);
        EXPECT_EQ(ed->EditLabel()->Top(), c.top);
    }
    // Visible and Enabled of the edit are copied to its label.
    ed->SetVisible(false);
    EXPECT_FALSE(ed->EditLabel()->Visible());
    ed->SetEnabled(false);
    EXPECT_FALSE(ed->EditLabel()->Enabled());
    // Freeing the label clears the edit's pointer to it. The edit's caption then reads as empty.
    ed->EditLabel()->Free();
    EXPECT_EQ(ed->EditLabel(), nullptr);
    EXPECT_EQ(ed->Caption(), "");
}

TEST_F(EditsTest, ButtonEditPlacesButtonAndAsksForQuickPick) {
    auto* ed = Make<TZbBtnDBEdit>(form, form, "edCode", 10, 10, 80, 21);
    ASSERT_NE(ed->Button(), nullptr);
    // The button is a square as high as the edit, placed 2 pixels after its right edge: 10 + 80 +
    // 2 = 92.
    EXPECT_EQ(ed->Button()->BoundsRect(), Bounds(92, 10, 21, 21));
    EXPECT_EQ(ed->Button()->GlyphIndex(), 8);
    ed->SetButtonSpacing(5);
    // The spacing replaces the 2-pixel gap: 10 + 80 + 5 = 95.
    EXPECT_EQ(ed->Button()->Left(), 95);
    // With no OnDialog handler, a click asks the form for a quick pick and passes the edit.
    ed->Button()->Click();
    ASSERT_EQ(form->picks.size(), 1u);
    EXPECT_EQ(form->picks[0], ed);
    TObject* dialogFor = nullptr;
    // Once OnDialog is set, the click goes to the handler instead, and the form's pick list does
    // not grow.
    ed->OnDialog = [&](TObject* s) { dialogFor = s; };
    ed->Button()->Click();
    EXPECT_EQ(dialogFor, ed);
    EXPECT_EQ(form->picks.size(), 1u);
}

using LabelTest = ControlsFixture;

TEST_F(LabelTest, AttachedLabelPlacesItselfAndNeverGoesNegative) {
    auto* ed = Make<TEdit>(form, form, "edPrintDate", 100, 20, 80, 21);
    auto* lbl = Make<TDBLabel>(form, form, "lblToday", 5, 5, 0, 0);
    lbl->SetAutoSize(false);
    lbl->SetBounds(5, 5, 48, 13);
    // A new DBLabel starts with this fixed caption.
    EXPECT_EQ(lbl->Caption(), "挂靠标签");
    lbl->SetFocusControl(ed);
    // Attached on the left, left = 100 - 48 - 4 = 48. Top centres with integer halves: 20 + 10 - 6
    // = 24.
    EXPECT_EQ(lbl->Left(), 100 - 48 - 4);
    EXPECT_EQ(lbl->Top(), 20 + 21 / 2 - 13 / 2);
    lbl->SetPos(TLabelPos::psTop);
    // On top, top = 20 - 13 - 4 = 3.
    EXPECT_EQ(lbl->Top(), 3);
    // With the edit moved to (10, 5), left would be 10 - 48 - 4 = -42 and top 5 - 13 - 4 = -12.
    // Both are clamped to 0.
    ed->SetBounds(10, 5, 80, 21);
    lbl->SetPos(TLabelPos::psLeft);
    EXPECT_EQ(lbl->Left(), 0);
    lbl->SetPos(TLabelPos::psTop);
    EXPECT_EQ(lbl->Top(), 0);

    auto* loose = Make<TDBLabel>(form, form, "lblEveryHour", 7, 9, 30, 13);
    // Without a focus control, the gap does not move the label.
    loose->SetGap(8);
    EXPECT_EQ(loose->Left(), 7);
    EXPECT_EQ(loose->Top(), 9);
    // The edit already has lblToday attached, so this second attachment is refused. FocusControl
    // stays null and exactly one message is shown.
    loose->SetFocusControl(ed);
    EXPECT_EQ(loose->FocusControl(), nullptr);
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Last().Text, "不能同时有两个 DBLabel 指到同一个 Control.");
}

TEST_F(LabelTest, AutoCaptionTakesTheFieldsDisplayLabelAndKeepsCaptionOtherwise) {
    auto* ds = new TFakeDataSource(form);
    ds->SetDataSet(new TFakeDataSet(form));
    auto* ed = Make<TZbDBEdit>(form, form, "edPrintDate", 100, 20, 80, 21);
    ed->SetDataSource(ds);
    ed->SetDataField("NoSuchField");
    auto* lbl = Make<TDBLabel>(form, form, "lblToday", 5, 5, 0, 0);
    // The data set gives no label for NoSuchField, and AutoCaption is still off, so the default
    // caption stays.
    lbl->SetFocusControl(ed);
    EXPECT_EQ(lbl->Caption(), "挂靠标签");
    ed->SetDataField("PrintDate");
    lbl->SetAutoCaption(true);
    EXPECT_EQ(lbl->Caption(), "制表日期");
    // After the caption change, the label is placed again using its new width.
    EXPECT_EQ(lbl->Left(), 100 - lbl->Width() - 4);
    // A data source that goes away is forgotten by the edit.
    ds->Free();
    EXPECT_EQ(ed->DataSource(), nullptr);
}

using RadioTest = ControlsFixture;

TEST_F(RadioTest, CaptionOffsetFollowsFontSize) {
    // Offsets for a range of point sizes. A size of 0 gives the same offset as the largest size
    // listed.
    for (auto [points, offset] : {std::pair{10, 19}, {9, 19}, {8, 17}, {16, 20}, {44, 31}, {81, 44}, {0, 44}})
        EXPECT_EQ(RadioCaptionOffset(points), offset) << points;
    auto* rb = Make<TZbRadioButton>(form, form, "rb", 0, 0, 113, 17, "每天");
    rb->Font()->SetSize(10);
    rb->SetParentFont(false);
    // At 10 points the caption starts at 19, and the cover rectangle starts 4 pixels before it.
    EXPECT_EQ(rb->Paint().TextRect.Left, 19);
    EXPECT_EQ(rb->Paint().Cover.Left, 15);
}

TEST_F(RadioTest, CheckingOneUnchecksItsOwnKindBesideIt) {
    auto* pnl = Make<TPanel>(form, form, "pnl", 0, 0, 300, 100);
    std::vector<TZbRadioButton*> rbs;
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        rbs.push_back(Make<TZbRadioButton>(form, pnl, "rb" + std::to_string(i), 0, i * 20, 113, 17));
        rbs.back()->OnClick = [&](TObject*) { ++clicks; };
    }
    // A plain TRadioButton on the same panel is not a TZbRadioButton, so checking one of those
    // leaves it alone.
    auto* plain = Make<TRadioButton>(form, pnl, "plain", 150, 0, 100, 17);
    plain->SetChecked(true);
    rbs[0]->SetChecked(true);
    // Checking rbs[2] unchecks rbs[0]. Both code changes fire OnClick, giving 2.
    rbs[2]->SetChecked(true);
    EXPECT_FALSE(rbs[0]->Checked());
    EXPECT_TRUE(rbs[2]->Checked());
    EXPECT_TRUE(plain->Checked());
    EXPECT_EQ(clicks, 2);
    // Setting a button that is already checked fires nothing.
    rbs[2]->SetChecked(true);
    EXPECT_EQ(clicks, 2);
    rbs[1]->Click();
    EXPECT_TRUE(rbs[1]->Checked());
    EXPECT_EQ(clicks, 3);
}

TEST_F(RadioTest, GroupArrangesButtonsInColumnsAndTracksItemIndex) {
    auto* grp = Make<TZbRadioGroup>(form, form, "grp", 0, 0, 185, 105);
    grp->SetParentFont(false);
    grp->Font()->SetHeight(-13);
    grp->SetColumns(2);
    for (const char* s : {"a", "b", "c", "d", "e"}) grp->Items()->Add(s);
    ASSERT_EQ(grp->ButtonCount(), 5);
    // Buttons fill columns top to bottom, with ceil(5 / 2) = 3 rows per column. Items 0 to 2 are
    // in the first column and items 3 and 4 in the second, 87 pixels to the right; each row is 29
    // high.
    EXPECT_EQ(grp->Buttons(0)->BoundsRect(), Bounds(8, 14, 87, 29));
    EXPECT_EQ(grp->Buttons(2)->Left(), 8);
    EXPECT_EQ(grp->Buttons(3)->Left(), 8 + 87);
    EXPECT_TRUE(grp->Buttons(4)->Visible());
    EXPECT_EQ(grp->Buttons(1)->Caption(), "b");

    int clicks = 0;
    grp->OnClick = [&](TObject*) { ++clicks; };
    // An index past the end is clamped to the last item (9 gives 4), and a negative index gives -1
    // with nothing checked. SetItemIndex itself fires no OnClick.
    grp->SetItemIndex(9);
    EXPECT_EQ(grp->ItemIndex(), 4);
    EXPECT_TRUE(grp->Buttons(4)->Checked());
    grp->SetItemIndex(-5);
    EXPECT_EQ(grp->ItemIndex(), -1);
    EXPECT_FALSE(grp->Buttons(4)->Checked());
    // A click on a button sets ItemIndex and fires the group's OnClick once.
    grp->Buttons(1)->Click();
    EXPECT_EQ(grp->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Deleting items after index 1 rebuilds the buttons but keeps item 1 checked.
    grp->Items()->Delete(4);
    grp->Items()->Delete(3);
    EXPECT_EQ(grp->ButtonCount(), 3);
    EXPECT_TRUE(grp->Buttons(1)->Checked());
    // Columns are capped at 16.
    grp->SetColumns(40);
    EXPECT_EQ(grp->Columns(), 16);
}

using SpinTest = ControlsFixture;

TEST_F(SpinTest, SignsAfterTheFirstCharacterAreDroppedAndEmptyTextIsSilent) {
    auto* sp = Make<TZbSpinEdit>(form, form, "meDay", 0, 0, 60, 21);
    int changes = 0;
    sp->OnChange = [&](TObject*) { ++changes; };
    struct Case {
        const char* typed;
        const char* kept;
    };
    // A + or - is kept only as the first character. Later signs are dropped and the digits around
    // them are joined, so "1-2" becomes "12".
    for (Case c : {Case{"1+", "1"}, {"+1", "+1"}, {"-12", "-12"}, {"12-", "12"}, {"1-2", "12"}}) {
        sp->SetText(c.typed);
        EXPECT_EQ(sp->Text(), c.kept) << c.typed;
    }
    // The loop's edits fired OnChange, so the counter is reset first. Empty text fires nothing,
    // and "7" fires once.
    changes = 0;
    sp->SetText("");
    EXPECT_EQ(changes, 0);
    sp->SetText("7");
    EXPECT_EQ(changes, 1);
}

using PageTest = ControlsFixture;

TEST_F(PageTest, TabsCountVisibleTabsAndUseCaptionColours) {
    auto* pg = Make<TExtPageControl>(form, form, "pgOption", 0, 0, 300, 200);
    for (const char* c : {"A", "B", "C"}) {
        auto* t = new TTabSheet(form);
        t->SetCaption(c);
        t->SetPageControl(pg);
    }
    // With tab 1 hidden, DrawTab's index counts visible tabs only, so index 1 draws "C".
    pg->Pages(1)->SetTabVisible(false);
    TTabPaint p = pg->DrawTab(1, Rect(0, 0, 60, 20), false);
    EXPECT_EQ(p.Caption, "C");
    EXPECT_EQ(p.TextRect.Top, 2);
    EXPECT_FALSE(p.Bold);
    p = pg->DrawTab(0, Rect(0, 0, 60, 20), true);
    // The active tab's fill is inset 2 pixels on each side and drawn in bold with clActiveCaption.
    EXPECT_EQ(p.Fill, Rect(2, 2, 58, 18));
    EXPECT_TRUE(p.Bold);
    EXPECT_EQ(p.Brush, clActiveCaption);
    int drawn = -1;
    // Once OnDrawTab is set, the handler draws the tab and the result is marked ByHandler.
    pg->OnDrawTab = [&](TObject*, int i, const TRect&, bool) { drawn = i; };
    EXPECT_TRUE(pg->DrawTab(1, Rect(0, 0, 60, 20), false).ByHandler);
    EXPECT_EQ(drawn, 1);
    // OnDrawTab is published, so RTTI lookup by name finds it.
    EXPECT_NE(GetPropInfo(pg, "OnDrawTab"), nullptr);
}

}  // namespace
}  // namespace zb::test
