#pragma once

#include "core/PointListPoint.h"
#include "core/PtrArray.h"

#include <cstdint>
#include <string>

class CElement;
class CSettingsFile;

// A point on an element's curve that knows where it sits: its segment index
// and the curve parameter there.
class CDrawingParameter
{
public:
    virtual ~CDrawingParameter() = default;

    // Moves the point to the curve position (index, parameter); false when
    // the curve has no such position.
    bool ResolveOn(CElement& element);
    // Takes the curve position nearest the point; always true.
    bool ProjectOnto(CElement& element);

    CPointListPoint point{0.0, 0.0, 1};
    int32_t index = 0;
    double parameter = 0.0;
};

// The drawing parameters of one element, in list order.
class CDrawingParameters : public COwningPtrArray<CDrawingParameter>
{
public:
    CDrawingParameters() = default;
    CDrawingParameters(const CDrawingParameters& other) { CopyFrom(other); }
    CDrawingParameters& operator=(const CDrawingParameters& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    // Keys under prefix + "SYP": "Num", then per item "%s_#%i_" + "PX",
    // "PY", "Index", "Parameter". A count the section cannot hold (more
    // than its keys) is damaged: the items found are read, and told.
    void Load(CSettingsFile& settings, const std::string& section, const std::string& prefix);
    void Save(CSettingsFile& settings, const std::string& section, const std::string& prefix) const;
    void CopyFrom(const CDrawingParameters& source);
    CDrawingParameter* AddNew();
    // Every item is resolved; true when all of them were.
    bool ResolveAllOn(CElement& element);
    // Projects every item, then sorts them along the curve.
    bool ProjectAllOnto(CElement& element);
    // Ascending parameter; the index is not compared.
    void SortByParameter();
};

// The last item of a list that must not be empty.
CDrawingParameter* PtrArrayGetLast2(CDrawingParameters& list);
