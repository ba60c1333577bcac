/*
 * Builds a sample drawing for DXF export tests and records what an exporter emits.
 * FillEveryKindDrawing first sets up line types, text and dimension styles, layers and blocks,
 * then adds elements that look those entries up by name. ExportList runs a drawing through
 * ExportDxf with a temporary program folder. CRecordingSink writes no output: its setters change a
 * current state, and each added entity takes a snapshot of that state along with its geometry.
 * Blocks and entities are numbered from 1, which leaves 0 free to mean failure or no block.
 */
#include "DxfExportTestSupport.h"

#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/RasterPayload.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/element/ToleranceContent.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"

namespace {

CPointListPoint Pt(double x, double y)
{
    return CPointListPoint(x, y, 1);
}

// SetLine builds the curve; the curve is then detached and handed straight back with the wanted
// kind. That lets one helper make ELEM_XLINE and ELEM_RAY elements from the same two points.
void Line(CElement& e, double x1, double y1, double x2, double y2, int16_t kind = ELEM_LINE)
{
    e.SetLine(x1, y1, x2, y2);
    e.SetCurve(e.DetachCurve(), false, kind);
}

// Adds five vertices for four corners, the last repeating the first so the outline ends where it
// began. With x=114, y=4, side=2 the path runs (114,4), (116,4), (116,6), (114,6), (114,4).
void Square(CElement& e, double x, double y, double side)
{
    e.AddVertex(x, y);
    e.AddVertex(x + side, y);
    e.AddVertex(x + side, y + side);
    e.AddVertex(x, y + side);
    e.AddVertex(x, y);
    e.SetCurve(e.DetachCurve(), false, ELEM_POLYLINE);
}

// Order matters here: the Title text style is filled in before Mech copies it, and the line types
// are added before the Dashes layer looks up the index of "Dashed".
void Tables(CDDKCurves& list)
{
    CLineTypeTable& lineTypes = *list.GetLineTypeTable();
    CLineType continuous("Continuous");
    continuous.description = "Solid line";
    continuous.steps.AddPoint(0, 0, 1);
    lineTypes.Add(continuous);
    lineTypes.Add(DashedLineType());
    lineTypes.Add(WavyLineType());
    CLineType many("Many");
    many.solid = 0;
    many.steps.AddPoint(0, 0, 1);
    // Adds 40 steps to the starting one, 41 in total. The third value alternates: i=0 gives (0.5,
    // 0, 1) and i=39 gives (39.5, 0, 0).
    for (int i = 0; i < 40; ++i)
        many.steps.AddPoint(0.5 + i, 0, i % 2 == 0 ? 1 : 0);
    // Has to follow the last AddPoint, since the length depends on the finished list of steps.
    many.UpdatePatternLength();
    lineTypes.Add(many);

    CTextStyleTable& texts = *list.GetTextStyleTable();
    CTextStyle title;
    title.name = "Title";
    title.face = "Liberation Serif";
    title.height = 7.5f;
    title.widthFactor = 0.75f;
    title.slant = 0.25f;
    title.backwards = 1;
    texts.Add(&title);

    CDimStyleTable& dims = *list.GetDimStyleTable();
    CDimStyle mech;
    mech.name = "Mech";
    mech.textHeight = 3.5f;
    mech.arrowSize = 2.5f;
    mech.firstArrow = 3;
    mech.secondArrow = 14;
    mech.textStyle = title;
    dims.Add(&mech);
    // Copies every Mech setting, then changes only the dimension style name and the name of its
    // embedded text style. No text style called NotInTheTable is added here, so a lookup by that
    // name has nothing to match.
    CDimStyle orphan = mech;
    orphan.name = "Orphan";
    orphan.textStyle.name = "NotInTheTable";
    dims.Add(&orphan);

    CLayerTable& layers = *list.GetLayerTable();
    layers.Add(CLayer("0"), false);
    // This name and "A-B-C_D" below differ only where this one has an asterisk, a bar and a space.
    // Replacing those with dashes and an underscore would make the two layers collide, so keep the
    // pair matched when editing either.
    CLayer odd("A*B|C D");
    odd.color = 1;
    layers.Add(odd, false);
    CLayer taken("A-B-C_D");
    taken.color = 2;
    layers.Add(taken, false);
    CLayer dashedLayer("Dashes");
    dashedLayer.color = 5;
    dashedLayer.lineType = int16_t(lineTypes.Find("Dashed"));
    layers.Add(dashedLayer, false);
    // Mixes angle brackets, a slash and a backslash in one name; the C++ escape yields a single
    // backslash.
    CLayer slashes("x<y>/z\\w");
    slashes.color = 6;
    slashes.Print = 0;
    layers.Add(slashes, false);
}

// Blocks are built from the inside out, because outer inserts inner by pointer. That pointer is
// used after another AddSorted call, so the definitions must keep their addresses as the array
// grows.
void Symbols(CDDKCurves& list)
{
    CNamedItemArray& symbols = *list.GetNamedItems();
    CBlockDefinition* inner = symbols.AddSorted(&list, "inner");
    inner->name = "inner";
    inner->content->AddNew()->SetCircle(0, 0, 2.5);
    CElement* erased = inner->content->AddNew();
    Line(*erased, 0, 0, 9, 9);
    // The line stays in the block's content but carries an erase mark, giving the block one live
    // circle and one erased element.
    erased->SetEraseMark(1);

    CBlockDefinition* outer = symbols.AddSorted(&list, "my.block 2");
    outer->name = "my.block 2";
    outer->description = "A block of blocks";
    outer->baseX = 1.5;
    outer->baseY = -0.5;
    Line(*outer->content->AddNew(), 0, 0, 10, 0);
    CElement* nested = outer->content->AddNew();
    nested->MakeBlockInsert(inner, &list, Pt(5, 5), 0, 0, 1, 1, 0);
    nested->SetColor(-2);

    CBlockDefinition* anonymous = symbols.AddSorted(&list, "*U1");
    anonymous->name = "*U1";
    Line(*anonymous->content->AddNew(), 0, 0, 0, 4);
}

} // namespace

CLineType DashedLineType()
{
    CLineType dashed("Dashed");
    dashed.description = "__ __";
    dashed.solid = 0;
    dashed.steps.AddPoint(0, 0, 1);
    dashed.steps.AddPoint(5, 0, 1);
    dashed.steps.AddPoint(2.5, 0, 0);
    dashed.UpdatePatternLength();
    return dashed;
}

// The steps move sideways as well as forward: up by 1, then back down by 1, so the offsets sum to
// zero and the pattern ends on its base line.
CLineType WavyLineType()
{
    CLineType wavy("Wavy");
    wavy.solid = 0;
    wavy.steps.AddPoint(0, 0, 1);
    wavy.steps.AddPoint(2, 1, 1);
    wavy.steps.AddPoint(2, -1, 1);
    wavy.UpdatePatternLength();
    return wavy;
}

// Expects a list without these entries yet. Tables and Symbols must run first, since the styles,
// layers and blocks found below are used without checking the lookup. Element order is part of the
// fixture too: new elements shift the position of everything after them.
void FillEveryKindDrawing(CDDKCurves& list)
{
    Tables(list);
    Symbols(list);
    const int16_t odd = int16_t(list.GetLayerTable()->Find("A*B|C D"));
    const int16_t dashes = int16_t(list.GetLayerTable()->Find("Dashes"));

    CElement* line = list.AddNew();
    Line(*line, 0.125, 0.25, 10.5, 5.75);
    line->SetLayer(odd);
    line->SetColor(-2);
    line->SetLineWeight(35);
    CElement* dashedLine = list.AddNew();
    Line(*dashedLine, 0, 20, 30, 20);
    dashedLine->SetLayer(dashes);
    dashedLine->SetLineType(-1);
    Line(*list.AddNew(), 1, 1, 2, 3, ELEM_XLINE);
    Line(*list.AddNew(), -1, 1, 2, -3, ELEM_RAY);
    list.AddNew()->SetArcFromPoints(10, 0, 0, 0, 0, 10, nullptr, nullptr, nullptr);
    CElement* circle = list.AddNew();
    circle->SetCircle(40.5, 0.25, 1.75);
    circle->SetColor(-1);
    CElement* poly = list.AddNew();
    poly->AddVertex(0, 0);
    poly->AddVertex(5, 0);
    // The three points lie on a circle of radius 2.5 around (5, 2.5), so the right-hand side is a
    // half-round bulge from (5,0) to (5,5). The outline then runs to (0,5) and is left open, as
    // the first vertex is not repeated.
    poly->AppendArc3(5, 0, 7.5, 2.5, 5, 5);
    poly->AddVertex(0, 5);
    poly->SetCurve(poly->DetachCurve(), false, ELEM_POLYLINE);
    poly->SetColor(3);
    CElement* wavy = list.AddNew();
    Line(*wavy, 0, -10, 40, -10);
    wavy->SetLineType(int16_t(list.GetLineTypeTable()->Find("Wavy")));
    CElement* many = list.AddNew();
    Line(*many, 0, -20, 40, -20);
    many->SetLineType(int16_t(list.GetLineTypeTable()->Find("Many")));

    CPointList through;
    through.AddPoint(0, 30, 1);
    through.AddPoint(10, 35, 1);
    through.AddPoint(20, 30, 1);
    through.AddPoint(30, 40, 1);
    list.AddNew()->SetSplineThroughPoints(&through);
    list.AddNew()->SetEllipse(60, 10, 8, 4, 0.5);
    list.AddNew()->SetEllipticalArc(60, 30, 6, 3, 0, 0.5, 2.5, true, true);
    list.AddNew()->SetPoint(70.5, -3.25, 0, 0, 5.0, "", 0.0);
    CSmartShapeData shape;
    shape.AddPoint(80, 0, 1);
    shape.AddPoint(100, 0, 1);
    shape.AddPoint(100, 10, 1);
    shape.AddPoint(80, 10, 1);
    for (int i = 0; i < 4; ++i)
        shape.radiusX[i] = shape.radiusY[i] = 2;
    shape.shapeCode = 17;
    list.AddNew()->SetSmartShape(shape);

    // The hole spans 114 to 116 by 4 to 6, strictly inside the outline's 110 to 120 by 0 to 10.
    // Both are local elements used as input for the region and are not themselves entries in the
    // list.
    CElement outline, hole;
    Square(outline, 110, 0, 10);
    Square(hole, 114, 4, 2);
    CElement* region = list.AddNew();
    region->MakeRegion(&outline, true, false, nullptr);
    region->AddRegionBoundary(&hole, true, false, nullptr);

    const CTextStyle* title = list.GetTextStyleTable()->Find("Title");
    CTextDescriptor text;
    // Contains a non-ASCII letter, so the source file's encoding affects the bytes stored in the
    // text.
    text.text = "Fuselage Ø 42";
    text.insertion = Pt(0, 50);
    text.angle = 0.5;
    text.height = title->height;
    text.alignment = 11;
    text.style = title;
    list.AddNew()->MakeText(text);

    CElement* path = list.AddNew();
    Line(*path, 0, 60, 60, 60);
    CPathTextDescriptor along;
    along.text = "ABC";
    along.height = 5;
    along.alignment = 2;
    along.style = title;
    // The text refers to the line element added just before it, so that element must stay at its
    // address when AddNew is called again.
    along.path = path;
    list.AddNew()->MakeTextFrom(along);

    list.AddNew()->MakeRichTextFrame("{\\rtf1 Hi}", Pt(0, 80), 20, 10, 0.0, 1, 1, 1);
    CElement* picture = list.AddNew();
    picture->SetCurve(nullptr, false, ELEM_IMAGE);
    // The payload must be attached before GetImageData is dereferenced, and the frame is rebuilt
    // only after the position is set.
    picture->SetPayload(std::make_unique<CImageData>());
    picture->GetImageData()->position = Pt(30, 80);
    picture->RebuildImageFrame();

    const CDimStyle* mech = list.GetDimStyleTable()->Find("Mech");
    const CDimStyle* orphan = list.GetDimStyleTable()->Find("Orphan");
    const int32_t reserved[4] = {0, 0, 0, 0};
    list.AddNew()->MakeLinearDimension(Pt(0, 100), Pt(30, 100), Pt(15, 110), 0.0, 1, 0.0, 0, "", mech,
                                       reserved);
    list.AddNew()->MakeArcDimension(Pt(50, 100), 0.25, 2.0, 20.0, Pt(50, 130), 0.0, 0, "", mech);
    // The one dimension that uses Orphan, and so the case where the dimension style names a text
    // style absent from the table.
    list.AddNew()->MakeOrdinateDimension(Pt(0, 0), Pt(12, 130), Pt(12, 150), 1, 0.0, 0, "", orphan, 0, 0);
    list.AddNew()->MakeAngularDimension(Pt(100, 100), Pt(110, 100), Pt(100, 110), Pt(108, 108), 0.0, 0, "",
                                        mech);
    list.AddNew()->MakeRadialDimension(Pt(150, 100), Pt(156, 108), Pt(170, 104), 0.0, 0, "", mech, 1);
    CToleranceSpec spec;
    spec.tolerance[0][0] = "0.05";
    list.AddNew()->MakeKind22(Pt(200, 0), 0.0, &spec, mech);
    CPointList leaderPoints;
    leaderPoints.AddPoint(200, 50, 1);
    leaderPoints.AddPoint(210, 60, 1);
    leaderPoints.AddPoint(220, 60, 1);
    CElement* leader = list.AddNew();
    leader->MakeLeader(leaderPoints, false, *mech, CLeaderSettings());
    leader->GetLeaderData()->textLines = {"Note"};
    // The note text is assigned after MakeLeader has run, so the leader is rebuilt to take it into
    // account.
    leader->RebuildKind23();

    CElement* insert = list.AddNew();
    insert->MakeBlockInsert(list.GetNamedItems()->Find("my.block 2"), &list, Pt(250, 0), 0, 0, 2, 2, 0.5);
    insert->SetColor(4);
    CAttributeDescriptor attribute;
    attribute.tag = "PART";
    attribute.value = "42";
    attribute.firstPoint = Pt(250, 50);
    attribute.textHeight = 2.5;
    attribute.style = title;
    list.AddNew()->SetAttribute(attribute);
    CElement* reference = list.AddNew();
    auto xref = std::make_unique<CXrefData>();
    // Set before the payload is moved into the element; xref is null after that move.
    xref->fileName = "missing.mk1";
    reference->SetCurve(nullptr, false, ELEM_XREF);
    reference->SetPayload(std::move(xref));
    list.AddNew()->MakeDefaultPrintLayout(&list);

    CElement* erased = list.AddNew();
    Line(*erased, 0, 0, 99, 99);
    // The last element is a marked-erased line with coordinates up to 99, which would stand out if
    // it appeared in an export.
    erased->SetEraseMark(1);
}

// Counts each listed kind once. The list is written by hand and not derived from
// FillEveryKindDrawing, so changes to the drawing are not picked up here.
CDxfSkipCounts EveryKindSkips()
{
    CDxfSkipCounts skips;
    for (int kind : {2, 3, 15, 16, 22, 27, 28})
        skips.Add(kind);
    return skips;
}

std::string BuildProgramFolder()
{
    return std::string(TF_PROGRAM_DIR) + "/";
}

// Swaps the global program folder for the test one during the export, then puts the old value
// back. The result is held in a local so the restore can happen before returning. The skipped
// pointer goes to ExportDxf as given.
int ExportList(CDDKCurves& list, const std::string& path, bool grouping, CDxfSkipCounts* skipped)
{
    const std::string saved = g_strProgramFolder;
    g_strProgramFolder = BuildProgramFolder();
    CDrawCanvas canvas;
    canvas.dxfGrouping = grouping ? 1 : 0;
    const int result = list.ExportDxf(path, &canvas, skipped);
    g_strProgramFolder = saved;
    return result;
}

// --- CRecordingSink ---

int CRecordingSink::SetLayer(const std::string& name)
{
    m_current.layer = name;
    // A layer change drops the current line type, so entities record an empty one until
    // SetLineType is called again. Callers must therefore set the layer first.
    m_current.lineType.clear();
    return 1;
}

int CRecordingSink::SetLineType(const char* name)
{
    // A null name is stored as an empty string, the same state that SetLayer leaves behind.
    m_current.lineType = name ? name : "";
    return 1;
}

int CRecordingSink::SetTextStyle(const std::string& name)
{
    m_current.textStyle = name;
    return 1;
}

int CRecordingSink::SetDimStyle(const std::string& name)
{
    // Kept on the sink rather than in the current state, so entities carry no dimension style and
    // only the latest name survives.
    dimStyle = name;
    return 1;
}

int CRecordingSink::SetColor(int colour)
{
    m_current.colour = colour;
    return 1;
}

int CRecordingSink::SetLineWeight(double weight)
{
    m_current.weight = weight;
    return 1;
}

// Copies the current state, so later setter calls leave recorded entities unchanged. The returned
// id is the new count: the first entity gets 1 and sits at index 0.
uint32_t CRecordingSink::Add(const std::string& type, std::vector<double> values, std::string text)
{
    Entity e = m_current;
    e.type = type;
    e.block = m_block;
    e.values = std::move(values);
    e.text = std::move(text);
    entities.push_back(std::move(e));
    return uint32_t(entities.size());
}

uint32_t CRecordingSink::AddLine(double x1, double y1, double x2, double y2)
{
    // Fills in zero for both z values so that 2D and 3D lines share one six-number layout.
    return Add("LINE", {x1, y1, 0, x2, y2, 0});
}

uint32_t CRecordingSink::AddLine3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Add("LINE", {x1, y1, z1, x2, y2, z2});
}

uint32_t CRecordingSink::AddPoint(double x, double y)
{
    return Add("POINT", {x, y});
}

uint32_t CRecordingSink::AddCircle(double cx, double cy, double radius)
{
    return Add("CIRCLE", {cx, cy, radius});
}

uint32_t CRecordingSink::AddArc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    return Add("ARC", {cx, cy, radius, startAngle, endAngle});
}

uint32_t CRecordingSink::AddSolid(const double corners[4][3])
{
    std::vector<double> v;
    // Keeps x and y of each corner and drops z, giving eight numbers in the caller's corner order.
    for (int i = 0; i < 4; ++i)
        v.insert(v.end(), {corners[i][0], corners[i][1]});
    return Add("SOLID", v);
}

uint32_t CRecordingSink::AddText(const Text& t)
{
    const uint32_t id = Add("TEXT",
                            {t.x, t.y, t.alignX, t.alignY, t.height, t.rotation, t.widthFactor, t.oblique,
                             double(t.generationFlags)},
                            t.text);
    // Justification is not part of the numeric values, so it is written onto the entity that Add
    // has just appended.
    entities.back().justification = t.justification;
    return id;
}

uint32_t CRecordingSink::AddInsertByName(const std::string& blockName, double x, double y, double scaleX,
                                         double scaleY, double rotation)
{
    // An insert of an unknown block returns 0 and records nothing, so a block has to be added
    // before it is referenced.
    return FindBlock(blockName) ? Add("INSERT", {x, y, scaleX, scaleY, rotation}, blockName) : 0;
}

uint32_t CRecordingSink::AddPolyline(const Vertex* vertices, int count, int flags, double elevation)
{
    // Flags and elevation come first, then four numbers per vertex, so vertex i starts at index 2
    // + 4*i. Two vertices give ten values, the second starting at index 6.
    std::vector<double> v{double(flags), elevation};
    for (int i = 0; i < count; ++i)
        v.insert(v.end(), {vertices[i].x, vertices[i].y, vertices[i].z, vertices[i].bulge});
    return Add("POLYLINE", v);
}

uint32_t CRecordingSink::AddDimension(const CElement& dimension, const std::string& blockName)
{
    // Stores only the element kind and the block name; unlike an insert, the name is not checked
    // against the known blocks.
    return Add("DIMENSION", {double(dimension.GetKind())}, blockName);
}

// Tries the bare name first, then adds 1, 2 and so on: for 'D' that is *D, *D1, *D2. Nothing is
// reserved, so a second call returns the same name unless AddBlock has registered it in between.
std::string CRecordingSink::MakeUniqueBlockName(char letter)
{
    const std::string base = std::string("*") + letter;
    if (!FindBlock(base))
        return base;
    for (int i = 1;; ++i)
        if (!FindBlock(base + std::to_string(i)))
            return base + std::to_string(i);
}

uint32_t CRecordingSink::AddBlock(const std::string& name, const std::string&, int flags, double baseX,
                                  double baseY)
{
    // A duplicate name is refused with 0 and the existing block stays as it was. Adding a block
    // does not make it current; that takes SetCurrentBlock.
    if (FindBlock(name))
        return 0;
    blocks.push_back({name, flags, baseX, baseY});
    return uint32_t(blocks.size());
}

// Exact, case-sensitive search that returns index plus one, so the result can serve both as an id
// and as a yes/no test.
uint32_t CRecordingSink::FindBlock(const std::string& name)
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].name == name)
            return uint32_t(i + 1);
    return 0;
}

int CRecordingSink::SetCurrentBlock(uint32_t blockId)
{
    // Zero passes this check and selects no block. With two blocks, 0 to 2 are accepted, while 3
    // returns 0 and leaves the current block unchanged.
    if (blockId > blocks.size())
        return 0;
    m_block = blockId;
    return 1;
}

// Returns matches in recording order as pointers into the entities vector. Adding another entity
// can reallocate that vector, so use the result before recording more.
std::vector<const CRecordingSink::Entity*> CRecordingSink::OfType(const std::string& type) const
{
    std::vector<const Entity*> out;
    for (const Entity& e : entities)
        if (e.type == type)
            out.push_back(&e);
    return out;
}
