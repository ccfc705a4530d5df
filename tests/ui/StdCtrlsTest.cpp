// Colours, fonts, bitmaps; mask-edit texts; the behaviour of the standard
// controls and buttons that forms rely on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"
#include "support/TestSupport.h"

namespace zb {
namespace {

using FormPtr = std::unique_ptr<TForm, FreeObject>;
// Exercises the graphics, mask-edit and standard control classes through their methods and
// published properties, each control test building its controls on a fresh form from NewForm.
// NewForm hands the form over in a unique_ptr with the FreeObject deleter, so the form is released
// when the test ends. Make's second argument is the control's parent, which the radio-button test
// uses to form separate groups. Input is driven with TypeText, KeyPress and KeyDown, and counting
// OnChange, OnClick and OnSelect calls pins down when each event is raised. The tests that check
// focus, Enter or closing first call Show and SetFocus.
FormPtr NewForm() { return FormPtr(TCustomForm::Create<TForm>(nullptr)); }

// Each case reads a colour text and writes the colour back. Names match without regard to case and
// come back in canonical form, so CLBTNFACE gives clBtnFace and the alias clLtGray comes back as
// clSilver. A $ text is hexadecimal with blue in the high byte, so $00FF0000 is clBlue and the
// decimal 255 is red. A number with no name, such as 0x123456, comes back in its $ form.
TEST(GraphicsTest, ColourNamesAndNumbers) {
    struct Case {
        const char* text;
        TColor color;
        const char* back;
    };
    for (Case c : {Case{"clRed", clRed, "clRed"}, Case{"CLBTNFACE", clBtnFace, "clBtnFace"},
                   Case{"$00FF0000", clBlue, "clBlue"}, Case{"$00123456", 0x123456, "$00123456"},
                   Case{"255", clRed, "clRed"}, Case{"-16777201", clBtnFace, "clBtnFace"},
                   Case{"clLtGray", clSilver, "clSilver"}, Case{"clInfoBk", clInfoBk, "clInfoBk"}}) {
        EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
        EXPECT_EQ(ColorToString(c.color), c.back) << c.text;
    }
    // An empty text, an unknown name, a lone $, trailing junk and a value wider than 32 bits each
    // throw EConvertError.
    for (const char* bad : {"", "clNoSuch", "$", "12x", "$1FFFFFFFF"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
    // ColorToRGB turns a system colour into its RGB value and leaves a plain RGB colour as it is.
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clRed), clRed);
}

TEST(GraphicsTest, FontSizeHeightAndTextMetrics) {
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    // Height -13 gives size 10 and size 9 gives height -12, which are the figures at 96 pixels per
    // inch: 13 * 72 / 96 = 9.75 rounds to 10, and 9 * 96 / 72 = 12.
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10);
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12);
    // Each of the two setters above changed the font, so OnChange ran twice.
    EXPECT_EQ(changes, 2);
    font.SetSize(9);
    EXPECT_EQ(changes, 2) << "no change, no notification";
    font.SetHeight(-13);
    // At height 13 each Latin character is 6.5 pixels wide, so four make 26. Three make 19.5,
    // which comes out as 19. Each of the four Chinese characters is 13 wide, which gives 52.
    EXPECT_EQ(TextWidth(font, "abcd"), 26);
    EXPECT_EQ(TextWidth(font, "abc"), 19) << "half widths add up before rounding";
    EXPECT_EQ(TextWidth(font, "后台处理"), 52);
    EXPECT_EQ(TextWidth(font, ""), 0);
    // The height of one line is the 13 pixels set by SetHeight(-13).
    EXPECT_EQ(TextHeight(font, "x"), 13);
    TFont copy;
    // After Assign the copy compares Equal to the source font.
    copy.Assign(&font);
    EXPECT_TRUE(copy.Equals(font));
}

TEST(GraphicsTest, BitmapRoundTripAndTransparentColour) {
    TBitmap b(3, 2);
    b.SetPixel(0, 0, clRed);
    b.SetPixel(2, 0, clBlue);
    b.SetPixel(0, 1, clFuchsia);  // bottom left
    b.SetPixel(1, 1, RGB(1, 2, 3));
    // TransparentColor is read from the bottom-left pixel, which is (0, 1) here.
    EXPECT_EQ(b.TransparentColor(), clFuchsia);
    std::string bytes = b.SaveToBytes();
    // At 3 bytes a pixel, a row of 9 bytes pads to 12, and two rows after the 54-byte header make
    // 78.
    EXPECT_EQ(bytes.size(), 54u + 2 * 12) << "rows padded to four bytes";
    TBitmap back;
    back.LoadFromBytes(bytes);
    EXPECT_TRUE(back.Equals(b));
    EXPECT_EQ(back.Pixel(1, 1), RGB(1, 2, 3));
    // A column past the width (x = 3, where the columns are 0..2) reads as clNone instead of
    // failing.
    EXPECT_EQ(back.Pixel(3, 0), clNone);

    // TempDir gives a scratch directory for the file round trip. Loading a file that is not there
    // throws EInvalidGraphic.
    test::TempDir dir;
    b.SaveToFile(dir.Path() / "g.bmp");
    TBitmap fromFile;
    fromFile.LoadFromFile(dir.Path() / "g.bmp");
    EXPECT_TRUE(fromFile.Equals(b));
    EXPECT_THROW(fromFile.LoadFromFile(dir.Path() / "none.bmp"), EInvalidGraphic);
    // A bitmap with no pixels has no bottom-left pixel, so its transparent colour is clNone.
    EXPECT_EQ(TBitmap().TransparentColor(), clNone);
}

TEST(GraphicsTest, BitmapReadsPalettedAndTopDownAndRefusesBrokenFiles) {
    // A 2x2 top-down 8-bit picture with a two-colour palette.
    std::string bmp = "BM";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        bmp.push_back(static_cast<char>(v));
        bmp.push_back(static_cast<char>(v >> 8));
    };
    // The file header's size and reserved fields are left zero. The pixel data starts at 62, past
    // the 54 header bytes and the 8-byte palette of two four-byte entries.
    put32(0);
    put32(0);
    put32(54 + 8);
    // The info header is 40 bytes with width 2 and height -2. A negative height means the rows are
    // stored top row first.
    put32(40);
    put32(2);
    put32(static_cast<std::uint32_t>(-2));
    // One plane, 8 bits per pixel, no compression, zero image size and resolutions, and a palette
    // of 2 colours.
    put16(1);
    put16(8);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    put32(2);
    put32(0);
    bmp += std::string("\x00\x00\xFF\x00", 4) + std::string("\x00\xFF\x00\x00", 4);  // red, green (BGRX)
    // Each row holds two one-byte colour indices, padded to four bytes.
    bmp += std::string("\x00\x01\x00\x00", 4) + std::string("\x01\x01\x00\x00", 4);
    TBitmap b;
    b.LoadFromBytes(bmp);
    EXPECT_EQ(b.Pixel(0, 0), clRed);
    EXPECT_EQ(b.Pixel(1, 0), clLime);
    EXPECT_EQ(b.Pixel(0, 1), clLime);
    // Because the picture is top-down, the bottom-left pixel comes from the second stored row, and
    // it is lime.
    EXPECT_EQ(b.TransparentColor(), clLime);

    std::string bad = bmp;
    bad[bad.size() - 4] = 7;  // a colour index beyond the palette
    // Bytes 18 to 21 are the width field. Setting them to 0x7FFFFFFF asks for a width the loader
    // has to refuse.
    std::string huge = bmp;
    huge[18] = '\xFF';
    huge[19] = '\xFF';
    huge[20] = '\xFF';
    huge[21] = '\x7F';
    // These all throw EInvalidGraphic: an empty text, a bare signature, a copy cut at 60 bytes
    // (before the pixel data at 62), the out-of-range index, the huge width and a GIF signature.
    for (const std::string& broken : {std::string(), std::string("BM"), bmp.substr(0, 60), bad, huge,
                                      std::string("GIF89a") + std::string(60, '\0')})
        EXPECT_THROW(b.LoadFromBytes(broken), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 2) << "a failed read leaves the picture as it was";
}

TEST(MaskTest, TextsOfDateMasks) {
    struct Case {
        const char* mask;
        const char* typed;  // characters typed into the empty field
        const char* editText;
        const char* text;
    };
    // A mask text is the picture, then 1 or 0 for whether Text keeps the literals, then the blank
    // character. EditText shows every position. With 1, Text shows the blank character as a space;
    // with 0, it leaves out the literals and the unfilled positions.
    for (Case c : {
             Case{"9999/99/99;1; ", "", "    /  /  ", "    /  /  "},
             Case{"9999/99/99;1; ", "20240105", "2024/01/05", "2024/01/05"},
             Case{"9999/99/99;1; ", "2024", "2024/  /  ", "2024/  /  "},
             Case{"99/99/9999;1; ", "01052024", "01/05/2024", "01/05/2024"},
             Case{"999/99/99;1; ", "1130105", "113/01/05", "113/01/05"},
             Case{"99/99/99;1; ", "130105", "13/01/05", "13/01/05"},
             Case{"9999/99;1; ", "202401", "2024/01", "2024/01"},
             Case{"9999/99;1; ", "", "    /  ", "    /  "},
             Case{"9999/99/99;0; ", "20240105", "2024/01/05", "20240105"},
             Case{"9999/99/99;0; ", "2024", "2024/  /  ", "2024"},
             Case{"9999/99/99;0; ", "", "    /  /  ", ""},
             Case{"!9999/99/99;1;_", "", "____/__/__", "    /  /  "},
             Case{"!9999/99/99;1;_", "2024/01", "2024/01/__", "2024/01/  "},
             Case{"9999-99-99;1;_", "2x0a24", "2024-__-__", "2024-  -  "},
             Case{">LL-000;1;_", "ab123", "AB-123", "AB-123"},
             Case{"aaa;0;*", "a1", "a1*", "a1"},
         }) {
        auto form = NewForm();
        auto* e = Make<TMaskEdit>(form.get(), form.get(), "me", 0, 0, 80, 21);
        e->SetEditMask(c.mask);
        EXPECT_EQ(e->EditText(), TEditMask(c.mask).EmptyEditText()) << c.mask;
        // A character that a position refuses is dropped: x and a are dropped by the 9 positions
        // of 9999-99-99. A typed / takes no digit position.
        e->TypeText(c.typed);
        EXPECT_EQ(e->EditText(), c.editText) << c.mask << " typed " << c.typed;
        // Under 1 the blanks _ turn into spaces, as in 2024/01/  . Under 0 only the typed
        // characters remain, so aaa;0;* typed a1 gives a1.
        EXPECT_EQ(e->Text(), c.text) << c.mask << " typed " << c.typed;
        EXPECT_EQ(GetPropValue(*e, "Text").ToString(), c.text);
    }
}

TEST(MaskTest, SettingTextsEditingAndChangingMasks) {
    auto form = NewForm();
    auto* e = Make<TMaskEdit>(form.get(), form.get(), "me", 0, 0, 80, 21);
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    e->SetEditMask("9999/99/99;1; ");
    e->SetText("2024/01/05");
    EXPECT_EQ(e->EditText(), "2024/01/05");
    e->SetText("");
    EXPECT_EQ(e->Text(), "    /  /  ") << "an emptied field shows the literals and blanks";
    // x is not a digit, so its position stays blank. The typed / matches the literal, 1 fills the
    // first month position, and the rest stay blank.
    e->SetText("20x4/1");
    EXPECT_EQ(e->EditText(), "20 4/1 /  ") << "what does not fit a position is a blank";
    EXPECT_GT(changes, 0);

    // Backspace and Delete blank positions and step over literals.
    e->SetText("2024/01/05");
    // Position 5 is just after the / at 4. Backspace steps back over the /, blanks the 4 at index
    // 3, and leaves the caret there.
    e->SetSelStart(5);
    char bs = 8;
    e->KeyPress(bs);
    EXPECT_EQ(e->EditText(), "202 /01/05");
    EXPECT_EQ(e->SelStart(), 3);
    Word del = VK_DELETE;
    e->KeyDown(del, 0);
    EXPECT_EQ(e->EditText(), "202 /01/05") << "the caret was on a blank already";
    // Selecting all ten positions and typing replaces the selection: four digits, the literals
    // kept and the rest blank.
    e->SetSelStart(0);
    e->SetSelLength(10);
    e->TypeText("1999");
    EXPECT_EQ(e->EditText(), "1999/  /  ");

    // Literals not stored: Text is the typed characters, and setting it fills the positions.
    e->SetEditMask("9999/99/99;0; ");
    EXPECT_EQ(e->Text(), "1999");
    e->SetText("20240105");
    EXPECT_EQ(e->EditText(), "2024/01/05");
    e->SetEditMask("9999/99/99;1; ");
    EXPECT_EQ(e->Text(), "2024/01/05") << "the typed characters keep their places";
    // Removing the mask leaves the last edit text as plain text.
    e->SetEditMask("");
    EXPECT_FALSE(e->IsMasked());
    EXPECT_EQ(e->Text(), "2024/01/05");

    // The blank picture of a field with literals stored, found by switching
    // the literal flag off, emptying and switching it back on.
    e->SetText("2024/01/05");
    e->SetEditMask("9999/99/99;0; ");
    e->SetText("");
    e->SetEditMask("9999/99/99;1; ");
    EXPECT_EQ(e->Text(), "    /  /  ");
    // Changing only the blank character redraws the unfilled positions with _.
    e->SetEditMask("!9999/99/99;1;_");
    EXPECT_EQ(e->EditText(), "____/__/__");

    // FormatMaskText applies a mask to raw characters. With 0 the result is the characters
    // themselves; with 1 the literals are put in.
    EXPECT_EQ(FormatMaskText("9999/99/99;0; ", "20240105"), "20240105");
    EXPECT_EQ(FormatMaskText("9999/99/99;1; ", "20240105"), "2024/01/05");
}

TEST(MaskTest, StrayBytesInMasksAndTextsStayOnePositionEach) {
    // Two stray bytes as literals, then two digits: four positions, and no
    // two positions ever join into one character.
    TEditMask mask(
        "\xE4\xCD"
        "99;1;_");
    ASSERT_EQ(mask.Cells().size(), 4u);
    EXPECT_EQ(Utf8Length(mask.EmptyEditText()), 4u);
    EXPECT_TRUE(IsValidUtf8(mask.EmptyEditText()));
    TMaskEdit edit;
    edit.SetEditMask("cc;1;_");
    // These typed bytes are not valid UTF-8, yet they fill the two positions of the cc mask. The
    // edit text that results is valid UTF-8 of two characters.
    edit.TypeText("\xE6\x96x");
    EXPECT_TRUE(IsValidUtf8(edit.EditText()));
    EXPECT_EQ(Utf8Length(edit.EditText()), 2u);
}

TEST(MaskTest, RequiredPositionsAreCheckedWhenLeavingTheField) {
    auto form = NewForm();
    auto* e = Make<TMaskEdit>(form.get(), form.get(), "me", 0, 0, 80, 21);
    auto* other = Make<TEdit>(form.get(), form.get(), "other", 0, 30, 80, 21);
    // 0 marks a required digit, so all four positions must be filled before focus can leave.
    e->SetEditMask("0000;1;_");
    form->Show();
    e->SetFocus();
    e->TypeText("12");
    // Leaving with two of four digits throws EDBEditError from the focus change, and focus stays
    // in the mask edit.
    EXPECT_THROW(other->SetFocus(), EDBEditError);
    EXPECT_TRUE(e->Focused());
    e->TypeText("34");
    other->SetFocus();
    EXPECT_TRUE(other->Focused());
    e->SetText("");
    EXPECT_NO_THROW(e->ValidateEdit()) << "an empty field passes";
}

TEST(StdCtrlsTest, EditTypingCaretMaxLengthAndReadOnly) {
    auto form = NewForm();
    auto* e = Make<TEdit>(form.get(), form.get(), "ed", 0, 0, 80, 21);
    std::vector<std::string> seen;
    e->OnChange = [&](TObject*) { seen.push_back(e->Text()); };
    // Text length and caret are counted in characters, not bytes, so ab中c leaves the caret at 4.
    e->TypeText("ab中c");
    EXPECT_EQ(e->Text(), "ab中c");
    EXPECT_EQ(e->SelStart(), 4);
    Word left = VK_LEFT;
    // Left moves the caret to 3, before c, so Backspace removes 中.
    e->KeyDown(left, 0);
    char bs = 8;
    e->KeyPress(bs);
    EXPECT_EQ(e->Text(), "abc");
    // Five changes: one for each typed character and one for the Backspace.
    EXPECT_EQ(seen.size(), 5u);
    e->SetMaxLength(4);
    e->SetSelStart(3);
    // MaxLength 4 leaves room for one more character, so only the x of xyz is inserted at position
    // 3.
    e->TypeText("xyz");
    EXPECT_EQ(e->Text(), "abcx");
    e->SetReadOnly(true);
    e->TypeText("q");
    EXPECT_EQ(e->Text(), "abcx");
    // ecUpperCase converts the text already there, even while ReadOnly is set.
    e->SetCharCase(TEditCharCase::ecUpperCase);
    EXPECT_EQ(e->Text(), "ABCX");
}

TEST(StdCtrlsTest, MemoLinesTextAndCaretLine) {
    auto form = NewForm();
    auto* m = Make<TMemo>(form.get(), form.get(), "memo", 0, 0, 80, 80);
    m->Lines()->Add("one");
    m->Lines()->Add("two");
    // Text joins the lines with CR LF and adds none after the last line.
    EXPECT_EQ(m->Text(), "one\r\ntwo");
    m->SetText("a\r\nb\r\nc");
    EXPECT_EQ(m->Lines()->Count(), 3);
    EXPECT_EQ(m->Lines()->Strings(2), "c");
    m->SetSelStart(4);
    EXPECT_EQ(m->CaretPos(), (TPoint{1, 1}));
    m->SetCaretPos({0, 2});
    EXPECT_EQ(m->LineFromChar(m->SelStart()), 2);
    // Enter stays in the memo and breaks the line.
    form->Show();
    m->SetFocus();
    m->SetSelStart(m->Length());
    // Enter at the end of the last line adds a fourth line.
    m->PressKey(VK_RETURN);
    EXPECT_EQ(m->Lines()->Count(), 4);
    EXPECT_TRUE(m->Focused());
    // Lines can also be read as an object property through RTTI, and its first line there is a.
    auto* lines = dyn_cast<TStrings>(GetObjectProp(*m, *GetPropInfo(m, "Lines")));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Strings(0), "a");
}

TEST(StdCtrlsTest, ComboBoxItemsIndexTextAndStyle) {
    auto form = NewForm();
    auto* cb = Make<TComboBox>(form.get(), form.get(), "cbo", 0, 0, 80, 21);
    cb->Items()->SetCommaText("甲,乙,丙");
    int changes = 0, selects = 0;
    cb->OnChange = [&](TObject*) { ++changes; };
    cb->OnSelect = [&](TObject*) { ++selects; };
    cb->SetItemIndex(1);
    EXPECT_EQ(cb->Text(), "乙");
    EXPECT_EQ(changes, 0) << "setting ItemIndex in code raises nothing";
    // Select acts like a user's choice, so it raises OnChange and OnSelect once each.
    cb->Select(2);
    EXPECT_EQ(cb->Text(), "丙");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selects, 1);
    // An index past the three items clears both the selection and the text.
    cb->SetItemIndex(7);
    EXPECT_EQ(cb->ItemIndex(), -1);
    EXPECT_EQ(cb->Text(), "");
    cb->SetText("free text");
    EXPECT_EQ(cb->Text(), "free text");
    // csDropDownList drops the free text. Setting an item's text afterwards selects that item.
    cb->SetStyle(TComboBoxStyle::csDropDownList);
    EXPECT_EQ(cb->Text(), "") << "a drop-down list holds only items";
    cb->SetText("甲");
    EXPECT_EQ(cb->ItemIndex(), 0);
    // Clearing the items resets ItemIndex to -1.
    cb->Items()->Clear();
    EXPECT_EQ(cb->ItemIndex(), -1);
    // Style is set by its enum name through RTTI.
    SetPropValue(*cb, "Style", Variant(std::string("csDropDown")));
    EXPECT_EQ(cb->Style(), TComboBoxStyle::csDropDown);
}

TEST(StdCtrlsTest, CheckAndRadioButtonsRaiseClickOnChangeOnly) {
    auto form = NewForm();
    auto* chk = Make<TCheckBox>(form.get(), form.get(), "chk", 0, 0, 80, 17);
    auto* panel = Make<TPanel>(form.get(), form.get(), "pnl", 0, 20, 200, 100);
    auto* r1 = Make<TRadioButton>(form.get(), panel, "r1", 0, 0, 80, 17);
    auto* r2 = Make<TRadioButton>(form.get(), panel, "r2", 0, 20, 80, 17);
    auto* outside = Make<TRadioButton>(form.get(), form.get(), "r3", 0, 0, 80, 17);
    int chkClicks = 0, r1Clicks = 0, r2Clicks = 0;
    chk->OnClick = [&](TObject*) { ++chkClicks; };
    r1->OnClick = [&](TObject*) { ++r1Clicks; };
    r2->OnClick = [&](TObject*) { ++r2Clicks; };
    // Setting the same checked state twice raises OnClick only once, for the real change.
    chk->SetChecked(true);
    chk->SetChecked(true);
    EXPECT_EQ(chkClicks, 1);
    // Click toggles a checked box off and raises OnClick.
    chk->Click();
    EXPECT_FALSE(chk->Checked());
    EXPECT_EQ(chkClicks, 2);
    SetPropValue(*chk, "Checked", Variant(true));
    EXPECT_TRUE(chk->Checked());

    // r1 and r2 share the panel as parent and form one group; outside sits on the form.
    outside->SetChecked(true);
    r1->SetChecked(true);
    r2->Click();
    EXPECT_FALSE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
    EXPECT_TRUE(outside->Checked()) << "another parent, another group";
    // r1 raised OnClick once, when it was checked. Being unchecked by r2 raised nothing.
    EXPECT_EQ(r1Clicks, 1);
    EXPECT_EQ(r2Clicks, 1);
    // Checking r2 when it is already checked raises no click.
    r2->SetChecked(true);
    EXPECT_EQ(r2Clicks, 1);
}

TEST(ButtonsTest, BitButtonKindsAndGlyphs) {
    auto form = NewForm();
    auto* ok = Make<TBitBtn>(form.get(), form.get(), "btnOk", 0, 0, 75, 25);
    // bkOK gives the button mrOk and makes it the default button.
    ok->SetKind(TBitBtnKind::bkOK);
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_TRUE(ok->Default());
    // A 32 by 16 glyph accepts a count of 2, and a count of 5 is refused with EInvalidOperation.
    ok->Glyph()->SetSize(32, 16);
    ok->SetNumGlyphs(2);
    EXPECT_THROW(ok->SetNumGlyphs(5), EInvalidOperation);
    // Clicking a button that has a modal result passes that result to its form.
    ok->Click();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(GetPropValue(*ok, "Kind").ToString(), "bkOK");
    auto* close = Make<TBitBtn>(form.get(), form.get(), "btnClose", 0, 30, 75, 25);
    // bkClose closes the shown form when clicked, which hides it.
    close->SetKind(TBitBtnKind::bkClose);
    form->Show();
    close->Click();
    EXPECT_FALSE(form->Visible());
}

TEST(ButtonsTest, SpeedButtonGroupsLatch) {
    auto form = NewForm();
    auto* a = Make<TSpeedButton>(form.get(), form.get(), "a", 0, 0, 23, 22);
    auto* b = Make<TSpeedButton>(form.get(), form.get(), "b", 25, 0, 23, 22);
    auto* plain = Make<TSpeedButton>(form.get(), form.get(), "p", 50, 0, 23, 22);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // In a group, a click latches the button down and releases the one that was down.
    a->Click();
    EXPECT_TRUE(a->Down());
    b->Click();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    // Clicking the down button again keeps it down, but OnClick still runs, which gives two
    // clicks.
    b->Click();
    EXPECT_TRUE(b->Down()) << "the group keeps one down without AllowAllUp";
    EXPECT_EQ(clicks, 2);
    // AllowAllUp is set on a alone, yet b comes up on its next click, so the setting reaches the
    // other member of group 1.
    a->SetAllowAllUp(true);
    b->Click();
    EXPECT_FALSE(b->Down());
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down()) << "no group, no latching";
    // Flat is read back through its published property.
    plain->SetFlat(true);
    EXPECT_TRUE(GetPropValue(*plain, "Flat").ToBool());
    b->SetEnabled(false);
    b->Click();
    EXPECT_EQ(clicks, 3 - 0) << "a disabled button ignores the press";
}

TEST(ExtCtrlsTest, SplitterResizesItsNeighbourNotBelowMinSize) {
    auto form = NewForm();
    form->SetBounds(0, 0, 400, 300);
    auto* left = Make<TPanel>(form.get(), form.get(), "left", 0, 0, 100, 10);
    left->SetAlign(TAlign::alLeft);
    auto* split = Make<TSplitter>(form.get(), form.get(), "split", 100, 0, 3, 10);
    auto* rest = Make<TPanel>(form.get(), form.get(), "rest", 0, 0, 10, 10);
    rest->SetAlign(TAlign::alClient);
    // After alignment the splitter keeps its left edge at 100, next to the left panel, so
    // FindControl picks that panel as the one it resizes.
    EXPECT_EQ(split->Left(), 100);
    EXPECT_EQ(split->FindControl(), left);
    // Moving 50 widens left to 150. The splitter follows to 150, and the client panel starts after
    // the splitter's 3-pixel width, at 153.
    split->MoveBy(50);
    EXPECT_EQ(left->Width(), 150);
    EXPECT_EQ(split->Left(), 150);
    EXPECT_EQ(rest->Left(), 153);
    // A move far past the edge clamps the panel's width to MinSize.
    split->MoveBy(-1000);
    EXPECT_EQ(left->Width(), split->MinSize());
}

}  // namespace
}  // namespace zb
