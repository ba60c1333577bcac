#pragma once

#include "core/PointListPoint.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/styles/TextStyle.h"

#include <cstdint>
#include <string>

// Kind 9: the part of the ellipse between two parameters, start < end.
class CEllipticalArcData : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;

    double start = 0.0;
    double end = 0.0;
};

// Kind 26: a named text field of a block.
class CAttributeData : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    double MeasuredLength() const override { return length; }
    // Its text block is a text's: boxed on reading, drawn as a text.
    bool Build(CElement& element) override;
    bool BuildsCurve(int16_t) const override { return true; }
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    CTextStyle* GetTextStyle() override { return &style; }
    const CTextStyle* GetTextStyle() const override { return &style; }
    // Its points, and its text as a text's (TextTransforms.cpp).
    bool Transform(CElement& element, const CTransform2D& t) override;
    // The record's fields in order, walked by Write and Read (core/RecordFields.h).
    template <class Self, class Archive> static void Fields(Self& self, Archive& ar);

    std::string tag;
    std::string prompt;
    std::string value;
    uint8_t confirmed = 0;
    uint8_t option1 = 0;
    uint8_t constant = 0;
    uint8_t option2 = 0;
    uint8_t option3 = 0;
    int16_t valueType = 0; // 0 text, 1 integer, 2 real number, 3 date
    int16_t maxLength = 0;
    CPointListPoint firstPoint{0.0, 0.0, 1};
    CPointListPoint origin{0.0, 0.0, 1};
    double angle = 0.0;
    double length = 0.0;
    int32_t alignment = 0;
    CTextStyle style;
};

// What CElement::SetAttribute takes.
struct CAttributeDescriptor {
    std::string tag;
    std::string prompt;
    std::string value;
    uint8_t option1 = 0;
    uint8_t constant = 0;
    uint8_t option3 = 0;
    int16_t valueType = 0;
    int16_t maxLength = 0;
    CPointListPoint firstPoint{0.0, 0.0, 1};
    double angle = 0.0;
    double length = 0.0;
    double textHeight = 0.0;
    int32_t alignment = 0;
    const CTextStyle* style = nullptr;
};
