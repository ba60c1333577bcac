#pragma once

#include "core/ColorRef.h"

#include <cstdint>
#include <memory>
#include <string>

class CDDKCurves;
class CDashPath;
class CDrawCanvas;
class CElement;
class CFile;
class QImage;
class QPainter;
class QPoint;

// A small named drawing that point elements show as their marker and that
// line types and hatch styles repeat. Its content owns its own tables.
class CSymbol
{
public:
    CSymbol();
    virtual ~CSymbol();
    CSymbol(const CSymbol&) = delete;
    CSymbol& operator=(const CSymbol& other);

    // name := the other's name; content := its tables and not erased elements.
    void CopyFrom(const CSymbol& other);
    // The element itself is set to a continuous line type; kinds 1, 4 to 9,
    // 11 and 12 are copied onto the content's current layer.
    void AddElement(CElement* element);

    // "v1.00", the content body, the name when asked. False for a newer
    // version (message 64033) or a damaged body.
    bool Read(CFile* file, bool withName);
    bool Write(CFile* file, bool withName) const;
    // name := the file's base name; the file holds no name.
    bool LoadFile(const std::string& path);
    // Written through a temporary file: a failure keeps the old file.
    bool SaveFile(const std::string& path) const;
    // folder + name + ".mks", made unique against existing files; the name
    // is made safe for a file name first.
    std::string MakeFilePath(const std::string& folder) const;

    // The content scaled about the origin into width x height on white,
    // with a red cross at the origin. Drawn without antialiasing on a plain
    // RGB image, so the pixels are the same on every machine.
    QImage RenderThumbnail(int width, int height, int margin) const;
    // Changes when the symbol's look changes: a weighted sum over the pixel
    // bytes of the 32 x 32 thumbnail (margin 4).
    uint32_t ComputeFingerprint() const;

    // --- drawing (render/SymbolDraw.cpp) ---
    // The content with its larger extent size pixels, its origin at device
    // (x, y), turned by angle; with cross a red cross marks the origin.
    void Draw(QPainter* dc, int x, int y, int size, double angle, bool cross) const;
    // The same through the caller's canvas, whose view and visible
    // rectangle are replaced for the call.
    void DrawOnCanvas(CDrawCanvas& canvas, int x, int y, int size, double angle) const;
    // The geometry turned about the origin, scaled so that its larger extent
    // is size (or by scale), moved by (dx, dy), added to a dash path.
    void AddToPath(CDashPath& path, double dx, double dy, double size, double angle) const;
    void AddToPathScaled(CDashPath& path, double dx, double dy, double scale, double angle) const;
    // The symbol turned by angle in a square image twice size wide, on a key
    // colour that the canvas's palette does not hold; sizes above 500 are
    // halved until they fit, the factor given back in scaleFactor.
    QImage RenderToBitmap(CDrawCanvas& canvas, int size, double angle, int* bitmapSize, QPoint* centre,
                          COLORREF* keyColor, int* scaleFactor) const;

    CDDKCurves* GetContent() const { return content.get(); }

    std::string name;

private:
    std::unique_ptr<CDDKCurves> content;
};
