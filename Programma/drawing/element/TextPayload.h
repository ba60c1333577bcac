#pragma once

#include "core/PointListPoint.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/styles/TextStyle.h"

#include <cstdint>
#include <string>

class CDashPath;
class CElement;

// Kinds 13 (a line of text) and 14 (text laid along a path).
class CTextData : public CElementPayload
{
public:
    CTextData();
    ~CTextData() override;
    CTextData(const CTextData& other);
    CTextData& operator=(const CTextData&) = delete;

    std::unique_ptr<CElementPayload> Clone() const override;
    // Text, insertion point, draw origin, angle, width, alignment, style with name.
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    double MeasuredLength() const override { return width; }
    void FreeCachedGeometry() override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    CTextStyle* GetTextStyle() override { return &style; }

    std::string text;
    CPointListPoint insertion{0.0, 0.0, 1};
    // Kind 13: where the text is written; kind 14: (0, baseline offset).
    CPointListPoint drawOrigin{0.0, 0.0, 1};
    double angle = 0.0;
    double width = 0.0;
    int32_t alignment = 0;
    CTextStyle style;
    // Kind 14: the laid-out glyphs, rebuilt after each invalidation.
    CDashPath* glyphPath = nullptr;
};

// What CElement::MakeText takes.
struct CTextDescriptor {
    std::string text;
    CPointListPoint insertion{0.0, 0.0, 1};
    double angle = 0.0;
    double width = 0.0;
    double height = 0.0;
    int32_t alignment = 0;
    const CTextStyle* style = nullptr;
};

// What CElement::MakeTextFrom takes: the characters go along the path element.
struct CPathTextDescriptor {
    std::string text;
    double height = 0.0;
    int32_t alignment = 0;
    const CTextStyle* style = nullptr;
    CElement* path = nullptr;
};
