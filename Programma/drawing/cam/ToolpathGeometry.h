#pragma once

#include <cstdint>
#include <vector>

class CDDKCurves;
class CElement;
class CElementAttachment;
class CToolpath;

// The toolpath values the element's stage builders read, in drawing units.
struct CToolpathGeometry {
    CToolpathGeometry(const CToolpath& toolpath, const CDDKCurves* list);

    bool inches = false;
    int32_t id = 0;
    double finalDepth = 0.0;
    double allowance = 0.0;
    double tolerance = 0.0;
    double stepOver = 0.0;
    // The main tool's cutting width at the final depth.
    double cutDiameter = 0.0;
};

// The curves a toolpath machines, in its order: present in the list, not
// erased and with an attachment.
std::vector<CElement*> MachinedCurves(const CToolpath& toolpath, CDDKCurves* list);

// Whether a bridge of the region lands on a stage-1 piece of the profiling
// toolpath, snapped as the bridge splitter snaps them: its moves must then
// keep the tabs, also when no gap between the bridges is long enough to cut.
bool ToolpathHasBridges(CElement& region, const CToolpath& toolpath, const CDDKCurves* list);

// The start of every stage builder: the element's attachment when it takes
// part (with an attachment and a list, and a region when asked), else null.
// The toolpath's items leave the lists the stage rebuilds (stage 1: lists 1
// and 3, stage 2: lists 2 and 3, stage 3: list 3) and the list's units go to
// the attachment's lists.
CElementAttachment* StartStage(CElement& element, int32_t toolpathId, CDDKCurves* list, int stage,
                               bool regionOnly);

// Refits generated polylines with the toolpath's tolerance when it is above
// 1e-7 and the element's attachment does not hold a tolerance at least as
// large already.
void RefitGenerated(const CElement& element, CDDKCurves& curves, double tolerance);

// A point item (symbol mode 0, size 5.0) tagged with the toolpath.
CElement* AddPointItem(CDDKCurves& list, double x, double y, int32_t toolpathId);

// A copy of the element appended as an item tagged with the toolpath.
CElement* AddItemCopy(CDDKCurves& list, const CElement& element, int32_t toolpathId);

// The region offset of the stage builders: the outlines are cleaned at a
// tenth of the geometric tolerance, so that the tool paths keep within that
// of the exact offset. Loops (holes first) or, with regions, region elements.
void FineRegionOffset(CElement& region, CDDKCurves& out, double distance, bool regions);
