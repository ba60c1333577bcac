/*
 * Prepares a preview drawing for leaving the program: a separate copy is exploded, scaled if
 * needed and given a fitting view, while the shown drawing keeps its shapes and units. A second
 * function supplies numbered temporary file names for the hand-over.
 */
#include "fuselage/views/PreviewExport.h"

#include "core/NumberFormat.h"
#include "core/PointListPoint.h"
#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <atomic>

namespace {

constexpr double kInchesPerMm = 0.03937007874015748;

bool NeedsExportCopy(CDDKCurves& list)
{
    // One element that is not erased is enough; a smart shape counts even when erased.
    for (CElement* element : list)
        if (!element->IsErased() || element->GetKind() == ELEM_SMART_SHAPE)
            return true;
    return false;
}

} // namespace

std::unique_ptr<CCadDrawing> MakeExplodedCopy(CCadDrawing& shown, bool inches)
{
    CDDKCurves* source = shown.GetCurves();
    if (!source || !NeedsExportCopy(*source))
        return nullptr;
    auto copy = std::make_unique<CCadDrawing>();
    copy->Attach(std::string(), nullptr);
    CDDKCurves& list = *copy->GetCurves();
    list.Append(source, false, nullptr, 0, false);
    // A shape explodes in place; the count is taken first all the same.
    for (int i = 0, count = list.GetCount(); i < count; ++i)
        if (CElement* element = list.GetAt(i); element->GetKind() == ELEM_SMART_SHAPE)
            element->ExplodeToCurves(&list, nullptr, 0);
    if (inches) {
        // Scaling follows the explosion so that the resulting curves are scaled too; 25.4 mm
        // becomes 1.
        list.ScaleAll(CPointListPoint(0.0, 0.0), kInchesPerMm);
        list.unitName = "inch";
        list.unitAbbreviation = "in";
        list.unitFactor = 25.4;
    }
    // The view is taken from the extents, so they are recalculated after the last change of
    // geometry.
    list.RecalcExtents(false);
    copy->m_rcView = list.GetExtents(false);
    return copy;
}

std::string NextHandOverDrawingPath()
{
    // Atomic, so simultaneous calls get different numbers; the count restarts with the program,
    // and names recur in a later run.
    static std::atomic<int> counter{0};
    return FormatC("%sMarlekFile%i.mk1", g_strTempFolder.c_str(), ++counter);
}
