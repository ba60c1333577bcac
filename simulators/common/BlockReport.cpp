/*
 * Builds display lines by pairing string-table formats with job header slots; the header's inches
 * flag picks only the unit label, and the numbers are not converted.
 */
#include "common/BlockReport.h"

#include "common/SimJob4.h"
#include "core/StringTable.h"

#include <cstdio>

std::array<std::string, 7> BlockReportLines(const CSimJob4& job)
{
    const char* unit = job.HeaderInt(CSimJob4::slotInches) != 0 ? "inches" : "mm";
    static const int rows[7][2] = {{61451, CSimJob4::slotLe}, {61452, CSimJob4::slotW},
                                   {61453, CSimJob4::slotH},  {61454, CSimJob4::slotDx},
                                   {61458, CSimJob4::slotDy}, {61455, CSimJob4::slotL},
                                   {61456, CSimJob4::slotR}};
    std::array<std::string, 7> lines;
    for (int i = 0; i < 7; ++i) {
        std::string format = LoadString(rows[i][0]);
        char text[512];
        // Each loaded format must take a double, then a string; text beyond 511 characters is cut.
        std::snprintf(text, sizeof text, format.c_str(), double(job.HeaderFloat(rows[i][1])), unit);
        lines[size_t(i)] = text;
    }
    return lines;
}
