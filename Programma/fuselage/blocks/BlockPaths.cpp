#include "fuselage/blocks/BlockPaths.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <cmath>

namespace {

constexpr int kSheetingTooThick = 64599; // "The Block #%i cannot be generated.\nProbably the Sheeting..."
constexpr int kBlockFailed = 64600;      // "The Block #%i cannot be generated."

void ReportBlock(int stringId, int block)
{
    AfxMessageBox(FormatC(LoadString(stringId).c_str(), block + 1), MB_OK | MB_ICONINFORMATION);
}

} // namespace

int BuildBlockPaths(CFormerHost& host, int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                    double frontKerf, double rearKerf, int reverse, int spars, double notchWidening)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    COrdinata& first = *formers->GetAt(block);
    COrdinata& second = *formers->GetAt(block + 1);
    if (std::fabs(sheeting) > 1e-7 &&
        (first.m_InnerContour.GetCount() == 0 || second.m_InnerContour.GetCount() == 0)) {
        ReportBlock(kSheetingTooThick, block);
        return 0;
    }
    if (spars == 1) {
        first.m_SparsHere.RemoveAll();
        if (first.m_Shape.GetCount() == 0 || second.m_Shape.GetCount() == 0) {
            ReportBlock(kBlockFailed, block);
            return 0;
        }
    }
    return BuildBlockPathsBySections(host, block, front, rear, sheeting, frontKerf, rearKerf, reverse, spars,
                                     notchWidening);
}
