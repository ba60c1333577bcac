#pragma once

#include <cstdint>
#include <string>

class CFile;
class QImage;

// One layer of a drawing: its display switches and the attributes its
// elements take "by layer". An empty name marks a deleted layer.
class CLayer
{
public:
    explicit CLayer(const std::string& layerName = {});
    virtual ~CLayer() = default;
    CLayer(const CLayer&) = default;
    CLayer& operator=(const CLayer&) = default;

    // Record "v1.01": name, six switches, colour, line type, line weight, id,
    // extra text, line type name.
    bool Write(CFile* file) const;
    // False for a newer version (message 64033).
    bool Read(CFile* file);

    void SetAdd(int32_t value) { Add = value; }
    void SetLock(int32_t value) { Lock = value; }
    // A layer that may be picked or snapped is also shown.
    void SetSelect(int32_t value);
    void SetSnap(int32_t value);
    bool IsSelectable() const { return On && Select; }
    bool IsSnappable() const { return On && Snap; }

    // The picture of the layer combo: six switch icons, the colour swatch and
    // the current-layer mark. colors holds the 256 palette entries as
    // COLORREF values (0x00BBGGRR).
    QImage MakeComboBitmap(const uint32_t* colors, int width, int height, bool isCurrent) const;

    std::string name;
    int32_t On = 1;
    int32_t Add = 1;
    int32_t Lock = 0;
    int32_t Select = 1;
    int32_t Snap = 1;
    int32_t Print = 1;
    int32_t color = 7;
    int16_t lineType = -3;
    int16_t lineWeight = 0;
    int32_t id = 0;
    std::string extraText;
    std::string externalFile; // not stored
    std::string lineTypeName;
    int32_t elementCount = 0; // not stored
};
