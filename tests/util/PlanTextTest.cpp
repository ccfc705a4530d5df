// The grammar of a plan's texts on its own: entries and lines read from the
// front, the parts of an entry, list texts and the lines of each panel style.
#include <gtest/gtest.h>

#include "util/PlanText.h"

namespace zb {
namespace {

// One-character separator strings, so expected texts can be built by concatenation.
const std::string kF(1, kFieldSep), kS(1, kSubItemSep), kE(1, kEntryEnd);

TEST(PlanText, EntriesAndLinesAreReadFromTheFront) {
    std::vector<std::string> entries, lines;
    // Entries are cut at ';' and trimmed of spaces; the blank one between two ';' is kept as "",
    // so three entries come back.
    for (TPlanReader r(" a.text ; ;b.checked"); !r.AtEnd();) entries.push_back(r.NextEntry());
    EXPECT_EQ(entries, (std::vector<std::string>{"a.text", "", "b.checked"}));
    // Lines end only at "\r\n", so the bare "\n" stays in the third line, and the trailing "\r\n"
    // ends that line, which leaves the fourth read past the end.
    TPlanReader r("one\r\n\r\nthree\nstill three\r\n");
    for (int i = 0; i < 4; ++i) lines.push_back(r.NextLine());  // an exhausted text gives empty lines
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "three\nstill three", ""}));
}

TEST(PlanText, AnEntryNamesAComponentAndAProperty) {
    const struct {
        const char* entry;
        const char* component;
        const char* property;
    } cases[] = {{" edCust . text ", "edCust", "text"},
                 {"a.b.c", "a", "b.c"},
                 {"nodot", nullptr, nullptr},
                 {".text", nullptr, nullptr},
                 {"edCust. ", nullptr, nullptr}};
    for (const auto& c : cases) {
        // The split is at the first dot, so "a.b.c" keeps "b.c" as the property; an empty or blank
        // part on either side gives no entry.
        const std::optional<TPlanEntry> split = SplitPlanEntry(c.entry);
        ASSERT_EQ(split.has_value(), c.component != nullptr) << c.entry;
        if (!split) continue;
        EXPECT_EQ(split->Component, c.component);
        EXPECT_EQ(split->Property, c.property);
    }
}

TEST(PlanText, ListsAndTheLinesOfEachStyle) {
    const TListRows rows = {{"X", "1", "2"}, {"Y"}, {"", ""}};
    // Items are joined by kS and each row is closed by kE, so the row of two empty items is
    // written as just kS then kE.
    const std::string list = "X" + kS + "1" + kS + "2" + kE + "Y" + kE + kS + kE;
    EXPECT_EQ(PlanListText(rows), list);
    EXPECT_EQ(PlanListText({}), "");
    EXPECT_EQ(PlanListRows("sp_Discrete" + kF + list, 2), rows);
    // Nothing between two kE gives no row, while the kS then kE row above comes back as two empty
    // items.
    EXPECT_EQ(PlanListRows("sp_Discrete" + kF + kE + "Z" + kE + kE, 2), (TListRows{{"Z"}}))
        << "empty items give no row";
    EXPECT_TRUE(PlanListRows("sp_Discrete", 2).empty());

    const std::string range = PlanRangeText("A", "B");
    EXPECT_EQ(PanelPlanLine("sp_Range", false, range, list), "sp_Range" + kF + "A" + kF + "B");
    EXPECT_EQ(PanelPlanLine("sp_Discrete", true, range, list), "sp_Discrete" + kF + list);
    // sp_UserChoice writes "True" with the bounds or "False" with the list, as the flag says.
    EXPECT_EQ(PanelPlanLine("sp_UserChoice", true, range, list), "sp_UserChoice" + kF + "True" + kF + "A" + kF + "B");
    EXPECT_EQ(PanelPlanLine("sp_UserChoice", false, range, list), "sp_UserChoice" + kF + "False" + kF + list);
    EXPECT_EQ(PanelPlanLine("Caption", false, range, list), "Caption");
}

}  // namespace
}  // namespace zb
