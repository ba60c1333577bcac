#pragma once

#include "core/DoubleRect.h"

class CCanopySlot;
class CDDKCurves;
class CProgetto;
class CWingSlot;

// What the side preview of the slot pages and dialogs adds over the side
// outlines, the axis and the numbered former lines.
struct CSidePreviewRules {
    enum Kind { kWingPage, kWingDialog, kCanopyPage, kCanopyDialog };
    Kind kind = kWingPage;
    bool wingSlots = true;      // the option "Wing slots in Side preview"
    bool referenceLines = true; // the option "Reference lines in Formers preview"
    // The page's selected slot, or the dialog's slot being modified (-1 adding).
    int selected = -1;
    // The dialog's working slot.
    const CWingSlot* workingWing = nullptr;
    const CCanopySlot* workingCanopy = nullptr;
};

// The side preview appended to out. The extents of the outlines and slots
// are taken into extents when first is set (the first preview since the
// page was shown); the former labels are sized from them. With a picture
// every element is moved by the full view's offset.
void BuildSidePreview(CDDKCurves& out, CProgetto& project, const CSidePreviewRules& rules, bool first,
                      CDoubleRect& extents, bool picture);
