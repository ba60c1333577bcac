#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CDDKCurves;
class CElement;

// The layers of a project drawing, in the order they are added: the four
// outlines, then what the project draws from its records.
inline constexpr const char* kProjectLayers[] = {"SIDE_UPPER", "SIDE_LOWER",    "TOP_RIGHT",  "TOP_LEFT",
                                                 "FORMERS",    "CONTROL_LINES", "WING_SLOTS", "CANOPY_SLOTS"};
inline constexpr int kOutlineLayerCount = 4;

// Adds the layers the list lacks.
void EnsureProjectLayers(CDDKCurves& list);
// The layer's index, -1 when the list has no such layer.
int FindProjectLayer(CDDKCurves& list, const char* name);

// A layer the project draws anew from its records: the constructor empties
// it, and the copies added then take the ids of the elements removed, in
// order, so that an unchanged record is drawn back under its old id.
class CLayerRedraw
{
public:
    CLayerRedraw(CDDKCurves& list, const char* name);
    // A copy of the element on the layer; null when the list has no such layer.
    CElement* AddCopy(const CElement& element);

private:
    CDDKCurves& m_list;
    int m_layer;
    std::vector<int32_t> m_ids;
    size_t m_next = 0;
};
