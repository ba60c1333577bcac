#pragma once

#include "core/PointListPoint.h"

#include <memory>

class CDDKCurves;
class CDimStyle;
class CDrawCanvas;
class CElement;
class CFile;
class CTextStyle;

// The data a kind keeps beyond its curve. A payload always matches its
// element's kind; copies are deep.
class CElementPayload
{
public:
    virtual ~CElementPayload() = default;
    virtual std::unique_ptr<CElementPayload> Clone() const = 0;
    // The payload's bytes in the element record, after the kind's curve.
    virtual void Write(CFile* file) const = 0;
    // False when the bytes are refused (the record fails).
    virtual bool Read(CFile* file) = 0;
    // Called after Read with the element whose record it was: builds the
    // geometry the kind derives from its payload. False drops the element.
    virtual bool Build(CElement&) { return true; }
    // Kinds whose payload holds all their bytes (no curve before it).
    virtual bool HasCurveInRecord() const { return true; }
    // The length value that texts, dimensions and attributes keep.
    virtual double MeasuredLength() const { return 0.0; }
    // The enclosed area of kinds that measure it from their payload.
    virtual double MeasuredArea(CElement&) const { return 0.0; }
    // Drops geometry the payload derives from its data.
    virtual void FreeCachedGeometry() {}
    // Draws the kinds that CElement::Draw hands to their own routine
    // (texts, pictures, dimensions, inserts, references, print areas).
    virtual void Draw(CDrawCanvas&, CElement&) {}

    // Kinds that keep their own dimension style (dimensions, tolerance
    // frames, leaders): the style, regeneration after it changed, and the
    // list of the elements they generate. Null or nothing for other kinds.
    virtual CDimStyle* GetDimStyle() { return nullptr; }
    virtual void RegenerateDimension(CElement&) {}
    virtual CDDKCurves* GetDimGenerated() { return nullptr; }
    // Arrowheads of kinds that draw them (types -1 when not given).
    virtual void GetDimArrowData(CElement&, int[2], double[2], CPointListPoint[2], double[2]) {}

    // The text style the kind's texts are written in (texts, attributes,
    // the dimension kinds); null for kinds without texts.
    virtual CTextStyle* GetTextStyle() { return nullptr; }
    // Kinds that build their texts from an embedded style (dimensions,
    // frames, leaders) take the style here and rebuild; false: not handled.
    virtual bool ApplyTextStyle(CElement&, const CTextStyle&) { return false; }
};

// Payload types of later kinds (regions, texts, dimensions, pictures,
// inserts, references, print areas) register their maker here, so that the
// element record can read them without this library knowing their types.
using ElementPayloadMaker = std::unique_ptr<CElementPayload> (*)(int kind);
void RegisterElementPayloadMaker(int kind, ElementPayloadMaker maker);
// Null when no payload type is registered for the kind.
std::unique_ptr<CElementPayload> MakeElementPayload(int kind);

// Registers the payload makers of the dimension kinds (17 to 21); the first
// MakeElementPayload call runs it.
void RegisterDimensionPayloads();
