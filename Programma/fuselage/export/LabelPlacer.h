#pragma once

#include "core/DoubleRect.h"

#include <memory>
#include <vector>

class CDDKCurves;
class CElement;
struct CTextDescriptor;

// Writes labels beside the items they name, for parts too small to hold
// their label inside. Made once a drawing's elements are all in place:
// every element of the list is then in the way of a label, and so is each
// label written through the placer.
class CLabelPlacer
{
public:
    explicit CLabelPlacer(CDDKCurves& list);
    ~CLabelPlacer();
    CLabelPlacer(const CLabelPlacer&) = delete;
    CLabelPlacer& operator=(const CLabelPlacer&) = delete;

    // A drawing of a paper size: the list with its labels must stay within
    // width x height, or within what it already covers when that is larger.
    void LimitExtent(double width, double height);

    // The label at the text's height, as near the item (the elements it
    // names) as it can go with its box clear of every element and label by a
    // fifth of the height, preferring a place that reads as the item's:
    // nearer it than any other part. Searched out to eight heights past the
    // item. The new text element, or null (list and
    // text unchanged) when there is no such place.
    CElement* PlaceBeside(const std::vector<CElement*>& item, CTextDescriptor& text);

    // A drawing of a paper size: the text where it is clear of everything
    // within the paper, the lowest place, then the leftmost. Null when there
    // is none, or no paper to keep to.
    CElement* PlaceInFreeSpace(CTextDescriptor& text);

private:
    struct Obstacle;
    // -1 when the box is in the way of something (or off the paper); else 2
    // when it is plainly nearer the item than any other part, 1 when only its
    // centre is nearer the item's, 0 when it is merely clear.
    int Fit(const CDoubleRect& box, const std::vector<CElement*>& item, double clearance) const;
    void AddObstacle(CElement& element);

    CDDKCurves& m_list;
    std::vector<std::unique_ptr<Obstacle>> m_obstacles;
    CDoubleRect m_extent;
    double m_maxWidth = 0, m_maxHeight = 0; // 0: no limit
};
