#pragma once

#include "drawing/element/FramedPayload.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

// Kind 16: a picture centred on a point, width and height in drawing units,
// turned by an angle and then by a further transform. The picture's encoded
// bytes are kept as read (from the record or the file) and written back
// unchanged, since re-encoding would lose quality or fail for formats Qt
// cannot write.
class CImageData : public CFramedPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    bool Transform(CElement& element, const CTransform2D& transform) override;

    // --- the hooks of the geometry operations (RasterPayloadOps.cpp; the
    // grips and their drags are the framed payload's); each change of the
    // placement rebuilds the frame from it ---
    bool GetInsertionPoint(double* x, double* y) const override;
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    // A non-zero reserved value keeps the picture's proportions on grip drags.
    bool KeepsProportions() const override { return reserved != 0; }

    void ReleaseImage();
    // Decodes bytes as a picture in the format of the file name's extension;
    // false (picture empty) when they do not decode.
    bool SetEncoded(std::vector<char> bytes);
    // Reads and decodes the file named by fileName; false when it cannot.
    bool LoadFile();
    bool IsValid() const { return !image.isNull(); }
    // Horizontal dots per inch stored in the picture's own header; 0 when it
    // stores none.
    double StoredDpi() const;

    std::string fileName;
    int32_t embedded = 0;
    int32_t reserved = 0;
    QImage image;
    std::vector<char> encoded;
    double aspect = 1.0;

protected:
    bool RebuildFrame(CElement& element) override;
    bool SignedCornerSizes() const override { return true; }
    double Proportion() const override { return aspect; }
};
