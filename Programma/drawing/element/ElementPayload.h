#pragma once

#include <memory>

class CDrawCanvas;
class CElement;
class CFile;
class CTransform2D;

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
    // The record bytes of kinds that interleave the element's own curves with
    // the payload's values (regions); the others write the payload alone.
    virtual void WriteRecord(CFile* file, CElement&) const { Write(file); }
    // The length value that texts, dimensions and attributes keep.
    virtual double MeasuredLength() const { return 0.0; }
    // The enclosed area of kinds that measure it from their payload.
    virtual double MeasuredArea(CElement&) const { return 0.0; }
    // Drops geometry the payload derives from its data.
    virtual void FreeCachedGeometry() {}
    // Draws the kinds that CElement::Draw hands to their own routine
    // (texts, pictures, dimensions, inserts, references, print areas).
    virtual void Draw(CDrawCanvas&, CElement&) {}
    // Maps the payload's own points and angles through an affine transform
    // after the element's curve was mapped; false: the kind has no such rule.
    virtual bool Transform(CElement&, const CTransform2D&) { return false; }
};

// Payload types of later kinds (regions, texts, dimensions, pictures,
// inserts, references, print areas) register their maker here, so that the
// element record can read them without this library knowing their types.
using ElementPayloadMaker = std::unique_ptr<CElementPayload> (*)(int kind);
void RegisterElementPayloadMaker(int kind, ElementPayloadMaker maker);
// Null when no payload type is registered for the kind.
std::unique_ptr<CElementPayload> MakeElementPayload(int kind);
