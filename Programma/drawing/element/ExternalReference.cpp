// External references (kind 27): loading the referenced drawing through the
// drawing reader and its chain checks, placing, framing and drawing it.
#include "drawing/element/ExternalReference.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// The path of the drawing being opened for a reference: references read
// inside it resolve against it, and know they are nested.
std::string& NestedBasePath()
{
    static std::string path;
    return path;
}

int& ReferenceDepth()
{
    static int depth = 0;
    return depth;
}

XrefListDrawer& ListDrawer()
{
    static XrefListDrawer drawer = nullptr;
    return drawer;
}

// Sets the base path while a referenced drawing is being read and puts the former one back on
// leaving, also when an exception passes through. Since each scope holds the value it replaced,
// references inside references unwind level by level.
class NestedBaseScope
{
public:
    explicit NestedBaseScope(const std::string& path) : m_saved(NestedBasePath()) { NestedBasePath() = path; }
    ~NestedBaseScope() { NestedBasePath() = m_saved; }
    NestedBaseScope(const NestedBaseScope&) = delete;
    NestedBaseScope& operator=(const NestedBaseScope&) = delete;

private:
    std::string m_saved;
};

std::string JoinToFolderOf(const std::string& base, std::string name)
{
    // Stored names may use backslashes, which are not separators on every platform. With a base of
    // /a/b/main and the name ..\parts\p the result is /a/parts/p. An absolute name replaces the
    // base folder altogether.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path joined = std::filesystem::path(base).parent_path() / name;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(joined, ec);
    return ec ? joined.string() : full.lexically_normal().string();
}

// Gives 0 when the file cannot be examined.
int32_t ModificationTime(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? int32_t(info.st_mtime) : 0;
}

} // namespace

std::string& ActiveDrawingPath()
{
    static std::string path;
    return path;
}

// The former drawer is returned so that a caller can put it back.
XrefListDrawer SetXrefListDrawer(XrefListDrawer drawer)
{
    XrefListDrawer previous = ListDrawer();
    ListDrawer() = drawer;
    return previous;
}

CXrefData::CXrefData()
    : ownTransform(std::make_unique<CTransform2D>()), storedLayers(std::make_unique<CLayerTable>()),
      drawing(std::make_unique<CCadDrawing>()), timeStamp(int32_t(std::time(nullptr)))
{
    drawing->Attach(std::string(), nullptr);
}

CXrefData::~CXrefData() = default;

// Makes a deep copy: the drawing, the layers and the transform are owned through unique pointers,
// so each gets a new object. The test for self-assignment matters, because the drawing is replaced
// before the other one's entities are read.
CXrefData& CXrefData::operator=(const CXrefData& other)
{
    if (&other == this)
        return *this;
    fileName = other.fileName;
    pathMode = other.pathMode;
    skipNested = other.skipNested;
    reserved[0] = other.reserved[0];
    reserved[1] = other.reserved[1];
    scale = other.scale;
    drawing = std::make_unique<CCadDrawing>();
    drawing->Attach(std::string(), nullptr);
    if (other.drawing && other.drawing->GetCurves())
        for (CElement* e : *other.drawing->GetCurves())
            drawing->GetCurves()->AddCopy(*e, -998);
    loaded = other.loaded;
    timeStamp = other.timeStamp;
    ownTransform = std::make_unique<CTransform2D>(*other.ownTransform);
    resolvedPath = other.resolvedPath;
    storedLayers = std::make_unique<CLayerTable>();
    for (const auto& layer : *other.storedLayers)
        storedLayers->Add(*layer, true);
    referenceBase = other.referenceBase;
    // A copy names the file it was opened from; one never opened keeps its name.
    if (!other.resolvedPath.empty()) {
        fileName = other.resolvedPath;
        // The resolved path needs no joining to a folder any more, which LoadXref does for mode 1
        // alone.
        pathMode = 0;
    }
    return *this;
}

std::unique_ptr<CElementPayload> CXrefData::Clone() const
{
    auto copy = std::make_unique<CXrefData>();
    *copy = *this;
    return copy;
}

// The order of the fields is the file format and has to match Read. The referenced entities are
// not written; they come from the referenced file again when LoadXref runs.
void CXrefData::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, fileName);
    WriteInt16LE(file, pathMode);
    WriteInt16LE(file, skipNested);
    WriteDoubleLE(file, reserved[0]);
    WriteDoubleLE(file, reserved[1]);
    WriteDoubleLE(file, scale);
    ownTransform->Write(file);
    storedLayers->Write(file);
}

bool CXrefData::Read(CFile* file)
{
    fileName = ReadLengthPrefixedString(file);
    pathMode = ReadInt16LE(file);
    skipNested = ReadInt16LE(file);
    reserved[0] = ReadDoubleLE(file);
    reserved[1] = ReadDoubleLE(file);
    scale = ReadDoubleLE(file);
    // An infinite or undefined scale would spread through the placement to every entity, so the
    // data is rejected here.
    if (!std::isfinite(scale))
        return false;
    ownTransform->Read(file);
    return storedLayers->Read(file);
}

// The base path is empty for a reference in the main drawing and set while another reference is
// being opened. The result is true even if nothing could be loaded, so a missing file does not
// stop the drawing that refers to it.
bool CXrefData::Build(CElement& element)
{
    element.LoadXref(NestedBasePath());
    return true;
}

void CXrefData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawXref(canvas);
}

// The order matters: the base point goes to the origin, then comes the scale, then the reference's
// own transform. With base (10, 0), scale 2 and a move by (100, 50), the point (12, 0) goes to (2,
// 0), (4, 0) and finally (104, 50).
void CXrefData::GetTransform(CTransform2D& out) const
{
    out.SetIdentity();
    out.Translate(-referenceBase.x, -referenceBase.y);
    out.ScaleAbout(CPointListPoint(0, 0), scale, scale);
    out.Concatenate(*ownTransform);
}

void CXrefData::ApplyTransform(const CTransform2D& transform)
{
    ownTransform->Concatenate(transform);
    // The entities still stand where the old transform put them. They are dropped so that loading
    // can place them afresh with the combined one.
    if (drawing && drawing->GetCurves())
        drawing->GetCurves()->RemoveAll();
}

// Gives null for any other kind of element, and the methods below rely on that test.
CXrefData* CElement::GetXrefData() const
{
    return m_kind == ELEM_XREF ? dynamic_cast<CXrefData*>(m_payload.get()) : nullptr;
}

CDDKCurves* CElement::GetXrefEntities() const
{
    CXrefData* data = GetXrefData();
    return data && data->drawing ? data->drawing->GetCurves() : nullptr;
}

// Empties the referenced drawing but keeps the object, so that LoadXref can open a file into it
// again.
void CElement::UnloadXref()
{
    CXrefData* data = GetXrefData();
    if (!data)
        return;
    if (CDDKCurves* list = GetXrefEntities()) {
        list->RemoveAll();
        if (CLayerTable* layers = list->GetLayerTable())
            layers->RemoveAll();
    }
    data->loaded = 0;
}

// Runs in a fixed order: unload, resolve the path, open the file, apply the stored layer settings,
// place the entities and build the frame. An empty base path means a reference in the main
// drawing; a nested one marked to be skipped stays unloaded.
void CElement::LoadXref(std::string basePath)
{
    CXrefData* data = GetXrefData();
    if (!data)
        return;
    UnloadXref();
    if (data->fileName.empty()) {
        RebuildXrefFrame();
        return;
    }
    const bool nested = !basePath.empty();
    if (!nested)
        basePath = ActiveDrawingPath();
    else if (data->skipNested == 1)
        return;
    // The path is resolved once and then kept. A nested reference that is reloaded later with an
    // empty base path therefore still points into the folder it was first found in.
    if (data->resolvedPath.empty())
        data->resolvedPath = data->pathMode == 1 ? JoinToFolderOf(basePath, data->fileName) : data->fileName;
    std::string path = data->resolvedPath;
    int picked = 0;
    const bool exists = BrowseForReferencedFile(path, picked);
    // A file picked in place of the stored one becomes the reference's new name and is used for
    // later loads.
    if (picked) {
        data->skipNested = 0;
        data->fileName = path;
        data->resolvedPath = path;
    }
    if (exists) {
        bool opened;
        {
            // The scope covers the opening alone, so that references read inside the file resolve
            // against it and later ones do not.
            NestedBaseScope scope(path);
            opened = data->drawing->OpenFile(path, false, 0);
        }
        // Loaded only when the drawing opened: a circular, too deep or
        // damaged reference stays unloaded with an empty frame.
        data->loaded = opened ? 1 : 0;
        if (opened) {
            ApplyStoredXrefLayers();
            data->timeStamp = ModificationTime(path);
        } else if (CDDKCurves* list = GetXrefEntities()) {
            list->RemoveAll();
        }
    }
    CTransform2D placement;
    GetXrefTransform(placement);
    if (CDDKCurves* list = GetXrefEntities(); list && data->loaded && !placement.IsIdentity()) {
        // Polylines split by the map append their pieces; those come placed already.
        const int count = list->GetCount();
        for (int i = 0; i < count; ++i)
            if (CElement* e = list->GetAt(i); e && !e->IsErased())
                e->Transform(placement, list, nullptr, i);
    }
    // The frame comes last because it is taken from the extents of the placed entities.
    RebuildXrefFrame();
}

// The entities are read from the file again and placed with the combined transform, so repeated
// maps do not pile up on entities already converted, such as arcs turned into elliptical ones.
void CElement::TransformXref(const CTransform2D& transform)
{
    CXrefData* data = GetXrefData();
    if (!data)
        return;
    data->ApplyTransform(transform);
    LoadXref(std::string());
}

void CElement::GetXrefTransform(CTransform2D& out) const
{
    if (CXrefData* data = GetXrefData())
        data->GetTransform(out);
    else
        out.SetIdentity();
}

// The base point passes through the same placement as the entities. With the base at (10, 0) and
// an own transform that moves by (100, 50), the result is (100, 50) at any scale.
CPointListPoint CElement::GetXrefInsertionPoint() const
{
    CPointListPoint p(0.0, 0.0, 1);
    if (CXrefData* data = GetXrefData()) {
        p = data->referenceBase;
        CTransform2D placement;
        data->GetTransform(placement);
        placement.TransformPoint(&p);
    }
    return p;
}

double CElement::GetXrefRotation() const
{
    // Angle 0 is the x axis, so its mapped value is the rotation.
    double angle = 0.0;
    if (CXrefData* data = GetXrefData()) {
        CTransform2D placement;
        data->GetTransform(placement);
        placement.TransformAngle(&angle);
    }
    return angle;
}

void CElement::RebuildXrefFrame()
{
    if (!GetXrefData())
        return;
    // The old frame goes first, so a reference without valid entities is left with no curve.
    gk_curve_free(DetachCurve());
    CDDKCurves* list = GetXrefEntities();
    if (!list || list->CountValid() == 0) {
        FreeCachedGeometry();
        return;
    }
    list->RecalcExtents(false);
    const CDoubleRect r = list->GetExtents(false);
    // The first corner is repeated at the end to close the rectangle.
    std::vector<GkVertex> v = {{r.left, r.bottom, 0},
                               {r.right, r.bottom, 0},
                               {r.right, r.top, 0},
                               {r.left, r.top, 0},
                               {r.left, r.bottom, 0}};
    SetCurve(PolylineFromVertices(v), false, -1);
}

bool CElement::DrawXref(CDrawCanvas& canvas)
{
    CXrefData* data = GetXrefData();
    // A depth above 0 means that another reference is being drawn, and one marked to be skipped
    // does not appear inside it.
    if (!data || (ReferenceDepth() > 0 && data->skipNested == 1))
        return false;
    CDDKCurves* list = GetXrefEntities();
    if (!list)
        return false;
    CLineTypeTable* lineTypes = canvas.lineTypes;
    CHatchStyleLibrary* hatchStyles = canvas.hatchStyles;
    const CSymbolLibrary* symbols = canvas.symbols;
    // The entities refer to the line types, hatch styles and symbols of their own drawing, so the
    // canvas borrows those tables while the list is drawn. The host's tables must be put back
    // afterwards, or the rest of the host drawing would use the wrong ones.
    canvas.lineTypes = list->GetLineTypeTable();
    canvas.hatchStyles = list->GetHatchStyles();
    canvas.symbols = &data->drawing->m_symbols;
    ++ReferenceDepth();
    if (ListDrawer())
        ListDrawer()(canvas, *list);
    --ReferenceDepth();
    canvas.lineTypes = lineTypes;
    canvas.hatchStyles = hatchStyles;
    canvas.symbols = symbols;
    return true;
}

// Takes the current layers of the referenced drawing into the reference itself, replacing the
// earlier set, so that Write saves them with the host drawing.
void CElement::StoreXrefLayers()
{
    CXrefData* data = GetXrefData();
    CDDKCurves* list = GetXrefEntities();
    if (!data || !list || !list->GetLayerTable())
        return;
    data->storedLayers->RemoveAll();
    for (const auto& layer : *list->GetLayerTable())
        data->storedLayers->Add(*layer, true);
}

void CElement::ApplyStoredXrefLayers()
{
    CXrefData* data = GetXrefData();
    CDDKCurves* list = GetXrefEntities();
    if (!data || !list || !list->GetLayerTable())
        return;
    for (const auto& stored : *data->storedLayers) {
        // Layers are matched by name. A stored layer that the file no longer has is passed over,
        // and a layer new in the file keeps its own settings. Of the stored values, just the three
        // switches below are carried over.
        if (CLayer* layer = list->GetLayerTable()->FindLayer(stored->name)) {
            layer->On = stored->On;
            layer->Snap = stored->Snap;
            layer->Print = stored->Print;
        }
    }
}
