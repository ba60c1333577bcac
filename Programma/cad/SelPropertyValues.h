#pragma once

#include <string>

class CElement;
class CDimensionData;
class CRichTextData;
struct CPropertyGroup;

// The element values behind the rows of the properties dialog, with the
// defaults of elements that lack the payload.
struct CPointValues {
    int style = 0;
    int sizeMode = 0;
    double size = 1.0;
    std::string symbol;
    double rotation = 0.0;
};
CPointValues GetPointValues(const CElement& element);
// Null for elements of other kinds.
CDimensionData* GetDimensionPayload(const CElement& element);
std::string GetDimStyleNameOf(const CElement& element);
// -1 for "by boundary" (stored 0xFFFF).
int GetRegionFillColorIndex(const CElement& element);

// Whether two values of a row are one: equal but for the last bits a
// conversion (degrees to radians, a float's storage) leaves. A typed value
// off by less than the rows show is still another value.
bool SameNumber(double a, double b);

// Whether the element has the template's value of property i; the radius is
// compared with the group's.
bool SamePropertyValue(const CPropertyGroup& group, CElement& templ, CElement& element, int i);

// The texts the rows show for values that disagree.
std::string VariesText();
