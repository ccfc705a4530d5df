// Fuzz target for the grammar of a plan's texts: any control list and value
// text are read entry by entry and line by line without a crash, and a list
// read from any line is written back into a text that reads as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/PlanText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::size_t read = 0;
    for (zb::TPlanReader entries(text); !entries.AtEnd();) {
        const std::string entry = entries.NextEntry();
        read += entry.size();
        if (const auto split = zb::SplitPlanEntry(entry);
            split && (split->Component.empty() || split->Property.empty()))
            std::abort();
    }
    if (read > text.size()) std::abort();
    for (zb::TPlanReader lines(text); !lines.AtEnd();) read += lines.NextLine().size();

    for (int field = 1; field <= 3; ++field) {
        const zb::TListRows rows = zb::PlanListRows(text, field);
        for (const auto& row : rows)
            if (row.empty()) std::abort();
        if (zb::PlanListRows(zb::PlanListText(rows), 1) != rows) std::abort();
    }
    return 0;
}
