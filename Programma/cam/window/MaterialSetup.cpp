/*
 * Adds the stock block to a CAM drawing and reads or changes its material setup. ReadMaterialSetup
 * works the X and Y origin choices out from the origin offset, and ApplyMaterialSetup compares
 * that offset with the chosen place and moves the whole drawing by the difference. AddStockElement
 * draws the rectangle in m_rcStock, which must be set before the call.
 */
#include "cam/window/MaterialSetup.h"

#include "core/Opzioni.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>

namespace {

int OriginChoice(double offset, double size)
{
    // On a width of 296 an offset of 148 gives 1 and 296 gives 2; anything else counts as the low
    // edge.
    if (std::fabs(offset - size / 2) < 1e-7)
        return 1;
    if (std::fabs(offset - size) < 1e-7)
        return 2;
    return 0;
}

} // namespace

void AddStockElement(CCamDrawing& drawing)
{
    CDDKCurves* curves = drawing.GetCurves();
    const CDoubleRect& stock = drawing.m_rcStock;
    CElement rectangle;
    CPointListPoint corner;
    corner.x = stock.left;
    corner.y = stock.bottom;
    if (!rectangle.MakeRectangle(corner, stock.Width(), stock.Height(), 0.0, 0.0))
        return;
    CElement* block = curves->AddNew();
    if (!block)
        return;
    if (!block->MakeRegion(&rectangle, false, false, nullptr)) {
        // Takes back the element just added, so a failed region leaves no empty block in the list.
        curves->RemoveAt(curves->GetCount() - 1);
        return;
    }
    block->SetLayer(-1);
    block->SetRegionTransparency(uint8_t(std::clamp(g_Opzioni.CamMaterialBlockTransparency, 0, 100)));
    block->SetRegionFillColor(uint16_t(g_Opzioni.iCamMaterialBlockColor));
    curves->RecalcExtents(false);
}

CNewCamProjectValues ReadMaterialSetup(const CCamDrawing& drawing)
{
    CNewCamProjectValues values;
    if (const CDDKCurves* list = drawing.GetCurves())
        values.unitName = list->unitName;
    values.width = drawing.m_dStockWidth;
    values.height = drawing.m_dStockDepth;
    values.thickness = drawing.m_dStockThickness;
    values.tolerance = drawing.m_dTolerance;
    values.zOrigin = drawing.m_nZOrigin;
    const CPointListPoint offset = drawing.GetOriginOffset();
    values.xOrigin = OriginChoice(offset.x, values.width);
    values.yOrigin = OriginChoice(offset.y, values.height);
    return values;
}

SMaterialSetupResult ApplyMaterialSetup(CCamDrawing& drawing, const CNewCamProjectValues& values)
{
    SMaterialSetupResult result;
    // Compared before the new values overwrite the drawing's.
    const bool zChanged = values.zOrigin != drawing.m_nZOrigin ||
                          std::fabs(values.thickness - drawing.m_dStockThickness) > 1e-7;
    drawing.m_nZOrigin = values.zOrigin;
    drawing.m_dStockThickness = values.thickness;
    drawing.m_dTolerance = values.tolerance;
    const CPointListPoint offset = drawing.GetOriginOffset();
    // From the low edge to the centre of a 296 wide stock, dx is 0 - 148 = -148: the elements move
    // left and the origin stays at 0.
    const double dx = offset.x - values.xOrigin * drawing.m_dStockWidth * 0.5;
    const double dy = offset.y - values.yOrigin * drawing.m_dStockDepth * 0.5;
    if (std::hypot(dx, dy) > 1e-7) {
        if (CDDKCurves* list = drawing.GetCurves())
            list->MoveAll(dx, dy);
        drawing.m_rcStock =
            StockRectangle(drawing.m_dStockWidth, drawing.m_dStockDepth, values.xOrigin, values.yOrigin);
        result.moved = true;
    }
    result.warnZ = zChanged && !drawing.m_toolpaths.empty();
    return result;
}
