#pragma once

#include "drawing/element/FramedPayload.h"

#include <QPicture>

#include <cstdint>
#include <string>

// Kind 15: a frame showing a rich-text document. The document's bytes are
// kept and written back unchanged; the rendering is a cached picture. Its
// grips and their drags are the framed payload's.
class CRichTextData : public CFramedPayload
{
public:
    CRichTextData() = default;
    CRichTextData(const CRichTextData& other);
    CRichTextData& operator=(const CRichTextData& other);

    std::unique_ptr<CElementPayload> Clone() const override;
    // u32 document size, the document, position, width, height, angle, text
    // scale, margin (f64 each), i32 opaque, the transform's record.
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    // The record's fields in order, walked by Write and Read (core/RecordFields.h).
    template <class Self, class Archive> static void Fields(Self& self, Archive& ar);
    bool Build(CElement& element) override;
    bool BuildsCurve(int16_t) const override { return true; }
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    // Move, mirror, rotate and scale map the position, size and angle (a
    // distortion goes into the frame's own transform) and rebuild the frame
    // (RichTextFrameTransforms.cpp).
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool Scale(CElement& element, const CPointListPoint& base, double factor) override;
    bool Transform(CElement& element, const CTransform2D& t) override;
    void Free();

    std::string document;
    // The rendering and the page size in millimetres it was made for.
    QPicture picture;
    bool hasPicture = false;
    int32_t cachedWidth = 0;
    int32_t cachedHeight = 0;
    double pageWidth = 0.0;
    double pageHeight = 0.0;

    // The page is (width / text scale) by (height / text scale): larger
    // values show larger text.
    double textScale = 1.0;
    // Inner margin in percent of the frame's device size.
    double margin = 1.0;
    int32_t opaque = 1;

protected:
    bool RebuildFrame(CElement& element) override;
};
