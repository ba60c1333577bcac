/*
 * Exports drawings built in memory as DXF and checks the outcome at several depths. Single
 * elements are written into a recording sink, where the entities, their blocks and their values
 * can be compared one by one. Whole drawings are written to a temporary folder and then examined
 * through the import, through the reader's own store, or through ezdxf, LibreCAD and the pdf
 * tools. The expectations lean on the contents and the element order that FillEveryKindDrawing
 * gives its list, and on EveryKindSkips for the kinds that are not written. Some tests exchange
 * process-wide settings (the program folder, the list writer, the file choice service) and put the
 * old ones back.
 */
#include "DxfExportTestSupport.h"
#include "DxfTestSupport.h"

#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/FileChoiceService.h"
#include "core/MioMemFile.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/ViewTransform.h"
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/Arrowheads.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

// Serialises the list into memory and returns the bytes. Taken once before and once after an
// export, two equal strings show that nothing Write stores was altered on the way.
std::string BodyOf(CDDKCurves& list)
{
    // The string is built from the file's view before the file goes out of scope, so the caller
    // holds bytes of its own.
    CMioMemFile file;
    file.m_bDiskImage = 1;
    list.Write(&file, false, false);
    return std::string(file.View());
}

// The kind an exported element comes back as from our import: curves other
// than arcs and circles as polylines, groups (regions, dash paths, arc dimensions, leaders) as
// inserts of their blocks.
int KindAfterImport(CElement& e, bool complexLineType)
{
    // Must agree with what WriteDxf does for each kind. A kind that starts to go out differently
    // needs its case here, or the import test fails at its kind check. The caller also uses the
    // result to tell whether the coordinates were computed.
    switch (e.GetKind()) {
    case ELEM_LINE:
        // The flag matters for lines alone: one whose line type is drawn piece by piece goes out
        // as pieces in a block and returns as that block's insert. The other cases give the same
        // kind whatever the flag says.
        return complexLineType ? ELEM_BLOCK_INSERT : ELEM_LINE;
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        return ELEM_POLYLINE;
    case ELEM_REGION:
    case ELEM_TEXT2:
    case 18:
    case 23:
        return ELEM_BLOCK_INSERT;
    default:
        return e.GetKind();
    }
}

// The points that define an element, as our import keeps them.
std::vector<CPointListPoint> DefiningPoints(CElement& e)
{
    // Two elements are compared index by index through these lists, so the points of a kind must
    // come in the same order on both sides. Kinds without a case of their own are compared by the
    // vertices of their first curve.
    std::vector<CPointListPoint> out;
    switch (e.GetKind()) {
    case ELEM_TEXT:
        out.push_back(e.GetTextData()->insertion);
        break;
    case 17:
        out.push_back(e.GetLinearDimData()->origin1);
        out.push_back(e.GetLinearDimData()->origin2);
        break;
    case 19:
        out.push_back(e.GetOrdinateDimData()->origin);
        out.push_back(e.GetOrdinateDimData()->feature);
        break;
    case 20:
        out.push_back(e.GetKind20Centre());
        out.push_back(e.GetKind20ExtOrigin1());
        out.push_back(e.GetKind20ExtOrigin2());
        break;
    case 21:
        out.push_back(e.GetRadialDimData()->centre);
        out.push_back(e.GetKind21LeaderPoint());
        break;
    case ELEM_BLOCK_INSERT:
        out.push_back(e.GetBlockInsertionPoint());
        break;
    default: {
        CPointList vertices;
        e.GetVertices(vertices, e.GetCurve(0));
        // The points are copied by value, because the vertex list ends with this block while the
        // result lives on.
        for (const auto& p : vertices)
            out.push_back(*p);
        break;
    }
    }
    return out;
}

// The name under which the element's line type should appear in the DXF. A type with symbols or
// offsets counts as "Continuous", because its pattern is written as separate continuous pieces,
// and so does an element for which no type is found.
std::string LineTypeName(CDDKCurves& list, CElement& e)
{
    CDrawCanvas canvas;
    canvas.layers = list.GetLayerTable();
    canvas.lineTypes = list.GetLineTypeTable();
    // Resolving through the canvas follows a by-layer line type to the layer's own, which is why
    // the canvas gets both tables first.
    const CLineType* type = canvas.ResolveLineType(e);
    return type && type->symbols.empty() && !type->hasOffsets ? type->name : "Continuous";
}

} // namespace

// The drawing of every kind goes out with its tables and comes back through
// our import element by element; ezdxf's auditor finds nothing to fix; the
// drawing itself is left exactly as it was.
TEST(DxfExport, EveryKindGoesOutAndComesBack)
{
    TempDir dir;
    MessageRecorder messages;
    CDDKCurves drawing;
    FillEveryKindDrawing(drawing);
    // Taken before the export; the comparison after it would miss a change made earlier than this
    // line.
    const std::string before = BodyOf(drawing);
    CDxfSkipCounts skipped;
    ASSERT_EQ(ExportList(drawing, dir.file("every.dxf"), true, &skipped), 1);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(BodyOf(drawing), before) << "the export changed the drawing";
    EXPECT_EQ(skipped.byKind, EveryKindSkips().byKind);

    EXPECT_EQ(EzdxfAudit(dir.file("every.dxf")), "errors 0 fixes 0\n");

    CDDKCurves back;
    ASSERT_TRUE(DxfReadIntoList(dir.file("every.dxf"), back, {}));
    // Layers come back under their cleaned names, unique, with their colours.
    EXPECT_EQ(back.GetLayerTable()->FindLayer("A-B-C_D_1")->color, 1);
    // The layer "A*B|C D" is cleaned to "A-B-C_D", which another layer already bears, so it gets
    // the suffix "_1". The two colours, 1 and 2, show that the layers were not mixed up or merged.
    EXPECT_EQ(back.GetLayerTable()->FindLayer("A-B-C_D")->color, 2);
    EXPECT_TRUE(back.GetLayerTable()->FindLayer("x_y__z_w"));

    // Index into the imported list. It moves on just for elements that are expected in the file,
    // so both lists are walked in step.
    int next = 0;
    for (CElement* e : drawing) {
        // A kind with any skip count is passed over entirely, so the expected skips must not name
        // a kind of which some elements are written.
        if (e->IsErased() || EveryKindSkips().byKind[size_t(e->GetKind())])
            continue;
        SCOPED_TRACE(testing::Message() << "element " << e->GetId() << " of kind " << e->GetKind());
        ASSERT_LT(next, back.GetCount());
        CElement* b = back.GetAt(next++);
        const std::string lineType = LineTypeName(drawing, *e);
        // A line type of the element's own that has offsets although its name was given as
        // "Continuous" is one drawn piece by piece. The test for an index of 0 or more keeps
        // by-layer elements, whose index is -1, away from GetAt.
        const bool complex = lineType == "Continuous" && e->GetLineType() >= 0 &&
                             drawing.GetLineTypeTable()->GetAt(e->GetLineType())->hasOffsets;
        // An ASSERT, because DefiningPoints below chooses its accessors by kind and the point
        // lists could not be compared across different kinds.
        ASSERT_EQ(b->GetKind(), KindAfterImport(*e, complex));
        const std::string layer = drawing.GetElementLayer(e)->name;
        // Elements on any other layer must come back under the layer name they left with, so the
        // cleaning may change nothing in names that are already good.
        EXPECT_EQ(back.GetElementLayer(b)->name, layer == "A*B|C D" ? "A-B-C_D_1" : layer);
        EXPECT_EQ(b->GetColor(), e->GetColor());
        if (b->GetKind() != ELEM_BLOCK_INSERT && !e->IsDimension()) {
            EXPECT_EQ(LineTypeName(back, *b), lineType);
        }
        // Inserts of groups are placed at their blocks' base points.
        if (b->GetKind() == ELEM_BLOCK_INSERT && e->GetKind() != ELEM_BLOCK_INSERT)
            continue;
        // From here on both elements carry the same sort of points, inserts of groups having been
        // left behind above.
        const std::vector<CPointListPoint> want = DefiningPoints(*e);
        const std::vector<CPointListPoint> got = DefiningPoints(*b);
        ASSERT_EQ(got.size(), want.size());
        // Stored coordinates come back exactly; computed ones (curves drawn
        // as polylines) within the file's six decimals.
        const bool computed = KindAfterImport(*e, false) != e->GetKind();
        // 5e-7 is half a unit in the sixth decimal, the farthest that rounding to six decimals can
        // move a value: 0.12345649 written as 0.123456 is off by 4.9e-7.
        const double tolerance = computed && e->GetKind() != ELEM_ARC ? 5e-7 : 1e-9;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, tolerance) << "point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, tolerance) << "point " << i;
        }
    }
    // Catches entities beyond the expected ones, which the loop would never reach.
    EXPECT_EQ(next, back.GetCount());
}

namespace {

// One element written into a recording sink, as the export writes it: the
// canvas resolves against the list's tables.
struct Written {
    // The list owns the tables that the elements refer to by index, and the sink collects what is
    // written. Both last for one case, so block numbers and names start afresh in the next.
    CDDKCurves list;
    CRecordingSink sink;
    bool result = false;

    // The order of the additions fixes the bare indices used in the cases: line type 0 is the
    // dashed one and 1 the wavy one, layer 0 is "0" and layer 1 is "Dashes", whose line type is
    // the dashed one.
    Written()
    {
        list.GetLayerTable()->Add(CLayer("0"), false);
        list.GetLineTypeTable()->Add(DashedLineType());
        list.GetLineTypeTable()->Add(WavyLineType());
        CLayer dashedLayer("Dashes");
        dashedLayer.lineType = 0;
        list.GetLayerTable()->Add(dashedLayer, false);
    }
    // Several calls add to the same sink, so a count takes in everything written so far, while
    // result holds the answer of the last call alone. With grouping off, what would go into a
    // block lands in the drawing itself.
    void Write(CElement& e, bool grouping = true)
    {
        CDrawCanvas canvas;
        canvas.layers = list.GetLayerTable();
        canvas.lineTypes = list.GetLineTypeTable();
        canvas.dxfGrouping = grouping ? 1 : 0;
        result = e.WriteDxf(&sink, &list, &canvas);
    }
    // The arrow blocks of "DimArrows.dxf", empty.
    void AddArrowBlocks()
    {
        // These take the first block numbers, so cases that call this look up later blocks by name
        // instead of expecting the first group at number 1.
        for (const char* name : {"_DOT", "_BOXBLANK", "_CLOSEDFILLED"})
            sink.AddBlock(name, "", 0, 0, 0);
    }
    // Block 0 is the drawing itself and 1 the first block added to the sink. Counting by block
    // tells a line inside a group from one written straight in.
    size_t CountIn(uint32_t block, const std::string& type) const
    {
        size_t n = 0;
        for (const auto& e : sink.entities)
            n += e.block == block && e.type == type;
        return n;
    }
};

// Adds the line to the list and returns a reference to that element, so colour, layer or line type
// can still be set before it is written.
CElement& MakeLine(CDDKCurves& list, double x1, double y1, double x2, double y2)
{
    CElement* e = list.AddNew();
    e->SetLine(x1, y1, x2, y2);
    // The element's curve is taken out and handed back together with its kind. The polylines and
    // construction lines further down are given their kind by the same step once their geometry is
    // set.
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    return *e;
}

// Arrows 3 and 14 are the ones that appear as "_DOT" and "_BOXBLANK". Two different arrows make it
// visible if first and second are exchanged.
CDimStyle ArrowStyle()
{
    CDimStyle style;
    style.name = "Mech";
    style.textHeight = 3.5f;
    style.arrowSize = 2.5f;
    style.firstArrow = 3;
    style.secondArrow = 14;
    style.textStyle.face = "Arial";
    return style;
}

// Measures from (0, 0) to (30, 0) with the dimension line through (15, 10) and no text of its own.
// The style goes in by address, and the callers keep theirs alive until after the element is
// written.
CElement& MakeLinearDimension(CDDKCurves& list, const CDimStyle& style)
{
    CElement* e = list.AddNew();
    const int32_t reserved[4] = {0, 0, 0, 0};
    e->MakeLinearDimension({0, 0, 1}, {30, 0, 1}, {15, 10, 1}, 0.0, 1, 0.0, 0, "", &style, reserved);
    return *e;
}

// The name becomes the trace of a failure. An ASSERT inside run leaves just that function, so the
// remaining cases of the table are still carried out.
struct WriterCase {
    const char* name;
    std::function<void(Written&)> run;
};

// Each case builds its elements in the list of the Written it is given, writes them, and compares
// the sink's entities. Where values are compared as a whole, their order is that of the sink's
// call for that type.
const WriterCase kWriterCases[] = {
    {"colours: by block 0, by layer 256, an index as it is",
     [](Written& w) {
         // By block is -2 in the program and 0 in the file, by layer -1 and 256; 7 stands for the
         // ordinary indices that pass through unchanged.
         for (int colour : {-2, -1, 7}) {
             CElement& e = MakeLine(w.list, 0, 0, 1, 1);
             e.SetColor(int16_t(colour));
             w.Write(e);
         }
         ASSERT_EQ(w.sink.entities.size(), 3u);
         EXPECT_EQ(w.sink.entities[0].colour, 0);
         EXPECT_EQ(w.sink.entities[1].colour, 256);
         EXPECT_EQ(w.sink.entities[2].colour, 7);
     }},
    {"line weights: a fifth, exact; by layer -2, by block -1, the default -3, the other codes 0",
     [](Written& w) {
         // Pairs of the program's weight and the written one. 37 / 5 = 7.4 would come out as 7 in
         // integer division. The codes for by layer and by block change places, -1 becoming -2 and
         // -2 becoming -1, so passing them through would be wrong for both.
         const std::pair<int, double> weights[] = {{35, 7.0},  {37, 7.4},  {-1, -2.0},
                                                   {-2, -1.0}, {-3, -3.0}, {-4, 0.0}};
         for (const auto& [weight, written] : weights) {
             CElement& e = MakeLine(w.list, 0, 0, 1, 1);
             e.SetLineWeight(int16_t(weight));
             w.Write(e);
             EXPECT_EQ(w.sink.entities.back().weight, written) << weight;
         }
     }},
    {"a dashed line type keeps its name, also when it comes by layer",
     [](Written& w) {
         // The first line has the dashed type itself; the second has line type -1 and finds it
         // through layer 1. Both must name "Dashed", so the by-layer reference is resolved before
         // it is written.
         CElement& own = MakeLine(w.list, 0, 0, 10, 0);
         own.SetLineType(0);
         w.Write(own);
         CElement& byLayer = MakeLine(w.list, 0, 0, 10, 0);
         byLayer.SetLayer(1);
         byLayer.SetLineType(-1);
         w.Write(byLayer);
         ASSERT_EQ(w.sink.OfType("LINE").size(), 2u);
         EXPECT_EQ(w.sink.entities[0].lineType, "Dashed");
         EXPECT_EQ(w.sink.entities[1].lineType, "Dashed");
         EXPECT_EQ(w.sink.entities[1].layer, "Dashes");
     }},
    {"a line type drawn piece by piece: Continuous pieces in a block, inserted",
     [](Written& w) {
         // Line type 1 is the wavy one, and 40 units of it repeat the pattern often enough for
         // more than ten pieces.
         CElement& e = MakeLine(w.list, 0, 0, 40, 0);
         e.SetLineType(1);
         w.Write(e);
         EXPECT_TRUE(w.result);
         ASSERT_EQ(w.sink.blocks.size(), 1u);
         EXPECT_EQ(w.sink.blocks[0].name, "*B");
         EXPECT_GT(w.CountIn(1, "LINE"), 10u);
         const auto inserts = w.sink.OfType("INSERT");
         ASSERT_EQ(inserts.size(), 1u);
         // The insert lies in the drawing (block 0) and names the block that holds the pieces.
         // Were the original line written as well, it would run straight through its own pattern.
         EXPECT_EQ(inserts[0]->block, 0u);
         EXPECT_EQ(inserts[0]->text, "*B");
         EXPECT_EQ(inserts[0]->lineType, "Continuous");
         EXPECT_EQ(w.CountIn(0, "LINE"), 0u) << "the line itself is not written";
     }},
    {"the same without grouping: the pieces go straight in",
     [](Written& w) {
         // Grouping off is how the pieces reach a place where no block can be made; they must be
         // the same sort of entities, only at the top level.
         CElement& e = MakeLine(w.list, 0, 0, 40, 0);
         e.SetLineType(1);
         w.Write(e, false);
         EXPECT_TRUE(w.sink.blocks.empty());
         EXPECT_GT(w.CountIn(0, "LINE"), 10u);
     }},
    {"an arc is an ARC counter-clockwise, whichever way it runs, a circle a CIRCLE, a point a POINT",
     [](Written& w) {
         CElement* arc = w.list.AddNew();
         arc->SetArcFromPoints(10, 0, 0, 0, 0, 10, nullptr, nullptr, nullptr);
         w.Write(*arc);
         CElement* clockwise = w.list.AddNew();
         // Starts at 180 degrees and sweeps by -90, so it ends at 90. As an ARC has no direction
         // and runs counter-clockwise, its ends must be exchanged.
         clockwise->SetArcCenter(0, 0, 10, M_PI, -M_PI / 2, -1); // from (-10, 0) to (0, 10)
         w.Write(*clockwise);
         CElement* circle = w.list.AddNew();
         circle->SetCircle(1.5, 2.5, 3.5);
         w.Write(*circle);
         CElement* point = w.list.AddNew();
         point->SetPoint(4, 5, 0, 0, 5.0, "", 0.0);
         w.Write(*point);
         EXPECT_TRUE(w.sink.OfType("POLYLINE").empty());
         const auto arcs = w.sink.OfType("ARC");
         ASSERT_EQ(arcs.size(), 2u);
         // Centre, radius, then start and end angle in degrees. The first arc is written from 0 to
         // 90, and the clockwise one, running from 180 to 90, as 90 to 180.
         const std::vector<double> quarters[] = {{0, 0, 10, 0, 90}, {0, 0, 10, 90, 180}};
         for (size_t a = 0; a < 2; ++a) {
             ASSERT_EQ(arcs[a]->values.size(), quarters[a].size());
             for (size_t i = 0; i < quarters[a].size(); ++i)
                 EXPECT_NEAR(arcs[a]->values[i], quarters[a][i], 1e-12) << a << ", " << i;
         }
         EXPECT_EQ(w.sink.OfType("CIRCLE")[0]->values, (std::vector<double>{1.5, 2.5, 3.5}));
         EXPECT_EQ(w.sink.OfType("POINT")[0]->values, (std::vector<double>{4, 5}));
     }},
    {"an arc past half a turn at a height: one segment, its bulge past 1",
     [](Written& w) {
         CElement* big = w.list.AddNew();
         // From (10, 0) counter-clockwise about the origin to (0, -10), which is 270 degrees.
         big->SetArcFromPoints(10, 0, 0, 0, 0, -10, nullptr, nullptr, nullptr);
         big->WriteDxfPolylineAt(&w.sink, big->GetCurve(0), 4.0);
         const auto polylines = w.sink.OfType("POLYLINE");
         ASSERT_EQ(polylines.size(), 1u);
         // A closed flag, the height, then x, y, z and bulge for each vertex. A bulge is the
         // tangent of a quarter of the arc's angle: 270 / 4 = 67.5 degrees gives about 2.414. It
         // belongs to the vertex where the arc starts, so the last vertex has 0.
         const std::vector<double> threeQuarters = {0, 4, 10, 0, 4, std::tan(3 * M_PI / 8), 0, -10, 4, 0};
         ASSERT_EQ(polylines[0]->values.size(), threeQuarters.size());
         for (size_t i = 0; i < threeQuarters.size(); ++i)
             EXPECT_NEAR(polylines[0]->values[i], threeQuarters[i], 1e-12) << i;
     }},
    {"moves with heights: a line and a point as 3D LINEs, an arc and a polyline as POLYLINEs at the end "
     "height",
     [](Written& w) {
         CElement& line = MakeLine(w.list, 1, 2, 3, 4);
         // The first two values are the heights at the start and at the end, and become the z of
         // the two ends of the LINE.
         line.SetAttachmentZ(-1.0, -2.0, 0, 0);
         w.Write(line);
         CElement* point = w.list.AddNew();
         point->SetPoint(5, 6, 0, 0, 5.0, "", 0.0);
         // A point with two heights is a vertical move: both ends of the line have x 5 and y 6,
         // and z goes from 3 to -4.
         point->SetAttachmentZ(3.0, -4.0, 0, 0);
         w.Write(*point);
         CElement* arc = w.list.AddNew();
         arc->SetArcFromPoints(10, 0, 0, 0, 0, 10, nullptr, nullptr, nullptr);
         // Unlike the line, the arc is written flat, at its end height of -2.5; the start height
         // of 0 does not appear in the output.
         arc->SetAttachmentZ(0.0, -2.5, 0, 0);
         w.Write(*arc);
         EXPECT_TRUE(w.result) << "the arc is written";
         CElement* polyline = w.list.AddNew();
         polyline->AddVertex(0, 0);
         polyline->AddVertex(1, 0);
         polyline->SetCurve(polyline->DetachCurve(), false, ELEM_POLYLINE);
         polyline->SetAttachmentZ(0.0, 7.0, 0, 0);
         w.Write(*polyline);
         const auto lines = w.sink.OfType("LINE");
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_EQ(lines[0]->values, (std::vector<double>{1, 2, -1, 3, 4, -2}));
         EXPECT_EQ(lines[1]->values, (std::vector<double>{5, 6, 3, 5, 6, -4}));
         const auto polylines = w.sink.OfType("POLYLINE");
         ASSERT_EQ(polylines.size(), 2u);
         // A quarter circle this time: 90 / 4 = 22.5 degrees gives a bulge of about 0.414. The
         // height stands once for the polyline and again as the z of each vertex.
         const std::vector<double> quarter = {0, -2.5, 10, 0, -2.5, std::tan(M_PI / 8), 0, 10, -2.5, 0};
         ASSERT_EQ(polylines[0]->values.size(), quarter.size());
         for (size_t i = 0; i < quarter.size(); ++i)
             EXPECT_NEAR(polylines[0]->values[i], quarter[i], 1e-12) << i;
         EXPECT_EQ(polylines[1]->values, (std::vector<double>{0, 7, 0, 0, 7, 0, 1, 0, 7, 0}));
         EXPECT_TRUE(w.sink.OfType("POINT").empty());
     }},
    {"text alignment codes and the height of the capitals",
     [](Written& w) {
         // Indexed by the program's alignment code, 0 to 15. From code 7 on an entry is a multiple
         // of 256 plus 0, 1 or 2; code 9, for example, gives 770 = 3 * 256 + 2. Several codes
         // share the value 0, so the way back is not unique.
         const int expected[16] = {0, 0, 0, 1, 4, 2, 0, 768, 769, 770, 512, 513, 514, 256, 257, 258};
         CTextStyle style;
         style.name = "Standard";
         style.height = 6.0f;
         for (int code = 0; code < 16; ++code) {
             CTextDescriptor d;
             d.text = "T";
             d.insertion = {3, 4, 1};
             d.angle = 0.5;
             d.height = 6.0;
             d.alignment = code;
             d.style = &style;
             CElement* e = w.list.AddNew();
             e->MakeText(d);
             w.Write(*e);
             const auto& text = w.sink.entities.back();
             ASSERT_EQ(text.type, "TEXT");
             EXPECT_EQ(text.justification, expected[code]) << "code " << code;
             // The file's text height is that of the capitals, so the element's height of 6 is
             // multiplied by the ratio for the font face. The angle is converted as well: 0.5
             // radians become about 28.65 degrees.
             const double capitals = 6.0 * TextCapHeightRatio(style.face);
             EXPECT_EQ(text.values,
                       (std::vector<double>{3, 4, 3, 4, capitals, 0.5 * 57.29577951308232, 1.0, 0.0, 0.0}));
         }
     }},
    {"a block reference by its cleaned name, scaled and turned",
     [](Written& w) {
         // A blank, a slash and a dot become underscores, while the asterisks stay. Layer names
         // follow a stricter rule, which turns an asterisk into a hyphen.
         CBlockDefinition* door = w.list.GetNamedItems()->AddSorted(&w.list, "*Door 1/2.a*");
         door->name = "*Door 1/2.a*";
         MakeLine(*door->content, 0, 0, 1, 0);
         // The block is entered under its cleaned name before the reference is written, as the
         // INSERT must name a block in that spelling.
         w.sink.AddBlock("*Door_1_2_a*", "", 1, 0, 0);
         CElement* insert = w.list.AddNew();
         insert->MakeBlockInsert(door, &w.list, {5, 6, 1}, 0, 0, 2, 3, 0.25);
         w.Write(*insert);
         const auto inserts = w.sink.OfType("INSERT");
         ASSERT_EQ(inserts.size(), 1u);
         EXPECT_EQ(inserts[0]->text, "*Door_1_2_a*");
         // Position, the two scales, and the angle in degrees: 0.25 radians are about 14.32.
         const std::vector<double> want = {5, 6, 2, 3, 0.25 * 57.29577951308232};
         for (size_t i = 0; i < want.size(); ++i)
             EXPECT_NEAR(inserts[0]->values[i], want[i], 1e-9) << i;
     }},
    {"closed outlines go out closed, their first vertex not repeated; open ones open, every vertex kept",
     [](Written& w) {
         // A square whose closing side is an arc: that bulge closes the loop.
         CElement* loop = w.list.AddNew();
         loop->AddVertex(0, 0);
         loop->AddVertex(10, 0);
         loop->AddVertex(10, 10);
         loop->AddVertex(0, 10);
         // Returns to the first vertex along an arc, so the outline is closed although its last
         // side is not straight.
         loop->AppendVertexBulge(0, 0, 0.5);
         loop->SetCurve(loop->DetachCurve(), false, ELEM_POLYLINE);
         w.Write(*loop);
         CElement* open = w.list.AddNew();
         open->AddVertex(0, 0);
         open->AddVertex(10, 0);
         open->AddVertex(10, 10);
         open->SetCurve(open->DetachCurve(), false, ELEM_POLYLINE);
         w.Write(*open);
         CElement outline, hole;
         outline.AddVertex(0, 0);
         outline.AddVertex(10, 0);
         outline.AddVertex(10, 10);
         outline.AddVertex(0, 0);
         hole.AddVertex(6, 2);
         hole.AddVertex(8, 2);
         hole.AddVertex(8, 4);
         hole.AddVertex(6, 2);
         outline.SetCurve(outline.DetachCurve(), false, ELEM_POLYLINE);
         hole.SetCurve(hole.DetachCurve(), false, ELEM_POLYLINE);
         CElement* region = w.list.AddNew();
         ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
         ASSERT_TRUE(region->AddRegionBoundary(&hole, true, false, nullptr));
         w.Write(*region, false);
         const auto polylines = w.sink.OfType("POLYLINE");
         ASSERT_EQ(polylines.size(), 4u);
         // The flag is 1 and the fifth point is gone. Its bulge of 0.5 has moved to (0, 10), the
         // vertex where the closing side starts; dropping it along with the point would make that
         // side straight.
         EXPECT_EQ(polylines[0]->values,
                   (std::vector<double>{1, 0, 0, 0, 0, 0, 10, 0, 0, 0, 10, 10, 0, 0, 0, 10, 0, 0.5}));
         EXPECT_EQ(polylines[1]->values, (std::vector<double>{0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 10, 10, 0, 0}));
         // The region wrote its outline and its hole after the two single polylines, so they are
         // numbers 2 and 3. Each was given four points, the last equal to the first, and must come
         // out as 2 + 3 * 4 = 14 values.
         for (size_t k : {2u, 3u}) {
             const std::vector<double>& v = polylines[k]->values;
             ASSERT_EQ(v.size(), 2u + 3 * 4) << k << ": a triangle of three vertices";
             EXPECT_EQ(v[0], 1) << k;
         }
     }},
    {"a region: outline and holes in an R block inserted at its base point; without grouping straight in",
     [](Written& w) {
         // Both runs go into the same sink, so the checks below tell them apart by block: two
         // polylines in block 1 from the first run, two in the drawing from the second.
         for (bool grouping : {true, false}) {
             CElement outline, hole;
             outline.AddVertex(0, 0);
             outline.AddVertex(10, 0);
             outline.AddVertex(10, 10);
             outline.AddVertex(0, 0);
             outline.SetCurve(outline.DetachCurve(), false, ELEM_POLYLINE);
             hole.AddVertex(6, 2);
             hole.AddVertex(8, 2);
             hole.AddVertex(8, 4);
             hole.AddVertex(6, 2);
             hole.SetCurve(hole.DetachCurve(), false, ELEM_POLYLINE);
             CElement* region = w.list.AddNew();
             ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
             ASSERT_TRUE(region->AddRegionBoundary(&hole, true, false, nullptr));
             w.Write(*region, grouping);
         }
         ASSERT_EQ(w.sink.blocks.size(), 1u);
         EXPECT_EQ(w.sink.blocks[0].name, "*R");
         EXPECT_EQ(w.CountIn(1, "POLYLINE"), 2u);
         const auto inserts = w.sink.OfType("INSERT");
         ASSERT_EQ(inserts.size(), 1u);
         // An insert puts the block's base point at its position. With both the same, the outline
         // stays exactly where it was, wherever the base lies.
         EXPECT_EQ(inserts[0]->values[0], w.sink.blocks[0].baseX);
         EXPECT_EQ(inserts[0]->values[1], w.sink.blocks[0].baseY);
         EXPECT_EQ(w.CountIn(0, "POLYLINE"), 2u) << "without grouping";
     }},
    {"a dimension: its block with the arrow inserts, a text block and the definition points, then the "
     "DIMENSION",
     [](Written& w) {
         // Has to come before the write: arrowheads whose blocks the sink lacks are drawn out in
         // place of the inserts expected here.
         w.AddArrowBlocks();
         const CDimStyle style = ArrowStyle();
         CElement& e = MakeLinearDimension(w.list, style);
         w.Write(e);
         EXPECT_TRUE(w.result);
         EXPECT_EQ(w.sink.dimStyle, "Mech");
         // Two groups are made for one dimension. The dimension's own gets "*B", and the one for
         // its texts the next free name, "*B1".
         const uint32_t block = w.sink.FindBlock("*B");
         const uint32_t texts = w.sink.FindBlock("*B1");
         // Number 0 is the drawing itself, so going on with a block that was not found would make
         // the counts below look in the wrong place.
         ASSERT_TRUE(block && texts);
         std::vector<std::string> inserted;
         for (const auto& x : w.sink.entities)
             if (x.type == "INSERT" && x.block == block)
                 inserted.push_back(x.text);
         // The order matters too: the texts first, then the first and the second arrow of the
         // style.
         EXPECT_EQ(inserted, (std::vector<std::string>{"*B1", "_DOT", "_BOXBLANK"}));
         EXPECT_GE(w.CountIn(texts, "TEXT"), 1u);
         EXPECT_EQ(w.CountIn(block, "TEXT"), 0u);
         EXPECT_EQ(w.CountIn(block, "POINT"), 2u);
         EXPECT_GE(w.CountIn(block, "LINE"), 3u);
         const auto dimensions = w.sink.OfType("DIMENSION");
         ASSERT_EQ(dimensions.size(), 1u);
         // The DIMENSION lies in the drawing and refers to the block by name, while everything it
         // shows is inside that block.
         EXPECT_EQ(dimensions[0]->text, "*B");
         EXPECT_EQ(dimensions[0]->block, 0u);
     }},
    {"without the arrow blocks the arrowheads are drawn into the dimension's block",
     [](Written& w) {
         const CDimStyle style = ArrowStyle();
         w.Write(MakeLinearDimension(w.list, style));
         const uint32_t block = w.sink.FindBlock("*B");
         // The same two arrows as before, now as geometry: sixteen solids make up the filled dot
         // and one polyline the empty box.
         EXPECT_EQ(w.CountIn(block, "SOLID"), 16u) << "the dot";
         EXPECT_EQ(w.CountIn(block, "POLYLINE"), 1u) << "the box";
         EXPECT_EQ(w.sink.OfType("DIMENSION").size(), 1u);
     }},
    {"tolerance texts go with the other texts: in the text block, or plain without grouping",
     [](Written& w) {
         w.AddArrowBlocks();
         CDimStyle style = ArrowStyle();
         style.toleranceDisplay = 2;
         style.plusTolerance = 0.1;
         style.minusTolerance = 0.05;
         CElement& e = MakeLinearDimension(w.list, style);
         w.Write(e);
         const size_t texts = w.CountIn(w.sink.FindBlock("*B1"), "TEXT");
         // Kept for the ungrouped run, which must write just as many texts.
         EXPECT_GE(texts, 3u) << "value and two tolerances";
         // Writes the same element again into the same sink. The texts now land in block 0, and
         // the single DIMENSION counted afterwards is the one from the first, grouped run.
         w.Write(e, false);
         EXPECT_EQ(w.CountIn(0, "TEXT"), texts);
         EXPECT_EQ(w.sink.OfType("DIMENSION").size(), 1u) << "none without grouping";
     }},
    {"an arc dimension and a leader are inserts of their blocks, no DIMENSION",
     [](Written& w) {
         w.AddArrowBlocks();
         const CDimStyle style = ArrowStyle();
         CElement* arc = w.list.AddNew();
         arc->MakeArcDimension({0, 0, 1}, 0.25, 2.0, 20.0, {0, 30, 1}, 0.0, 0, "", &style);
         w.Write(*arc);
         CPointList points;
         points.AddPoint(0, 0, 1);
         points.AddPoint(10, 10, 1);
         CElement* leader = w.list.AddNew();
         leader->MakeLeader(points, false, style, CLeaderSettings());
         leader->GetLeaderData()->textLines = {"Note"};
         // The text lines are set after the leader was made, so its pieces are built again before
         // it is written.
         leader->RebuildKind23();
         w.Write(*leader);
         EXPECT_TRUE(w.sink.OfType("DIMENSION").empty());
         // Looks at the top level alone, because the blocks themselves may hold inserts of arrows
         // and texts. One insert for the arc dimension and one for the leader make two.
         size_t top = 0;
         for (const auto& x : w.sink.entities)
             top += x.type == "INSERT" && x.block == 0;
         EXPECT_EQ(top, 2u);
     }},
    {"text on a path: its characters in a block",
     [](Written& w) {
         CElement& path = MakeLine(w.list, 0, 0, 100, 0);
         CTextStyle style;
         style.name = "Standard";
         CPathTextDescriptor d;
         d.text = "ABC";
         d.height = 5;
         d.alignment = 2;
         d.style = &style;
         d.path = &path;
         CElement* text = w.list.AddNew();
         text->MakeTextFrom(d);
         w.Write(*text);
         // One TEXT for each of the three letters, since each has its own place on the path; the
         // path itself only guides them.
         EXPECT_EQ(w.CountIn(w.sink.FindBlock("*B"), "TEXT"), 3u);
         EXPECT_EQ(w.sink.OfType("INSERT").size(), 1u);
     }},
    {"construction lines, rays, frames, pictures, references and print areas write nothing",
     [](Written& w) {
         // A construction line, a rich text frame and a print area are tried in turn. Each must
         // report false, and the sink must still be empty after all three.
         CElement* xline = w.list.AddNew();
         xline->SetLine(0, 0, 1, 1);
         xline->SetCurve(xline->DetachCurve(), false, ELEM_XLINE);
         w.Write(*xline);
         EXPECT_FALSE(w.result);
         CElement* frame = w.list.AddNew();
         frame->MakeRichTextFrame("{\\rtf1 Hi}", {0, 0, 1}, 20, 10, 0.0, 1, 1, 1);
         w.Write(*frame);
         EXPECT_FALSE(w.result);
         CElement* area = w.list.AddNew();
         area->MakeDefaultPrintLayout(&w.list);
         w.Write(*area);
         EXPECT_FALSE(w.result);
         EXPECT_TRUE(w.sink.entities.empty());
     }},
};

} // namespace

// A new Written for each case keeps the tables' indices, the block numbers and names such as "*B"
// independent of the cases before it.
TEST(DxfExport, WritersByKindAndAttribute)
{
    for (const WriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.name);
        Written w;
        c.run(w);
    }
}

namespace {

// The store of an exported file, read back by our reader.
struct Exported {
    // Owns the loaded drawing. The pointers and references obtained from store() and Block() are
    // of use only while this object lives, as its destructor closes the drawing.
    CDxfDrawing dxf;
    const DxfStore& store() const { return *dxf.Handle(); }
    // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be used
    // in a constructor. After a failed load the tests go on and fail at their lookups.
    explicit Exported(const std::string& path)
    {
        EXPECT_TRUE(dxf.Create());
        EXPECT_TRUE(dxf.Load(path));
    }
    ~Exported() { dxf.Close(); }
    // Gives null for a name the file does not have, which the tests use to check that a block is
    // absent as well as present.
    const DxfBlock* Block(const std::string& name) const
    {
        const int i = dxf_block_index_by_name(store(), name);
        return i < 0 ? nullptr : &store().blocks[size_t(i)];
    }
};

// Takes just the first elementCount entries, so whatever the array holds behind them does not
// enter the comparison.
std::vector<double> Elements(const DxfLineTypeEntry& e)
{
    return std::vector<double>(e.elements.begin(), e.elements.begin() + e.elementCount);
}

} // namespace

// Tables and symbols as the file has them: line type lengths, style flags,
// cleaned and unique layer names, blocks of the symbols with their flags,
// bases and nested inserts, nothing erased, the arrow blocks.
TEST(DxfExport, TablesAndSymbolsFollowTheNameRules)
{
    TempDir dir;
    CDDKCurves drawing;
    FillEveryKindDrawing(drawing);
    ASSERT_EQ(ExportList(drawing, dir.file("every.dxf")), 1);
    Exported file(dir.file("every.dxf"));
    const DxfStore& s = file.store();

    const DxfLineTypeEntry* dashed = dxf_ltype_by_name(s, "Dashed");
    ASSERT_TRUE(dashed);
    // Positive lengths are dashes and negative ones gaps. The pattern length counts both without
    // their sign: 5 + 2.5 = 7.5.
    EXPECT_EQ(Elements(*dashed), (std::vector<double>{5, -2.5}));
    EXPECT_EQ(dashed->patternLength, 7.5);
    EXPECT_EQ(dxf_ltype_by_name(s, "Many")->elementCount, 29)
        << "30 lengths at the most, the leading one dropped";
    EXPECT_EQ(dxf_ltype_by_name(s, "Wavy")->elementCount, 0) << "drawn piece by piece";
    EXPECT_EQ(dxf_ltype_by_name(s, "Continuous")->elementCount, 0);

    const DxfTextStyleEntry* title = dxf_style_by_name(s, "Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fontFile, "Liberation Serif");
    EXPECT_EQ(title->generationFlags, 2);
    // 0.25 radians are about 14.32 degrees, compared with some tolerance because the number went
    // through the file's decimals.
    EXPECT_NEAR(title->oblique, 0.25 * 57.29577951308232, 1e-6);
    EXPECT_EQ(title->widthFactor, 0.75);
    EXPECT_EQ(title->fixedHeight, 7.5 * TextCapHeightRatio("Liberation Serif")) << "the capitals' height";
    const DxfDimStyleEntry* orphan = dxf_dimstyle_by_name(s, "Orphan");
    ASSERT_TRUE(orphan) << "a dimension style brings the text style the table lacks";
    EXPECT_TRUE(dxf_style_by_name(s, "NotInTheTable"));
    // The style names its arrows without the leading underscore that the blocks themselves carry,
    // so "DOT" here belongs to the block "_DOT" looked up further down.
    EXPECT_EQ(orphan->vars.strings[DIMBLK1], "DOT");
    EXPECT_EQ(orphan->vars.strings[DIMBLK2], "BOXBLANK");

    EXPECT_EQ(dxf_layer_by_name(s, "A-B-C_D_1")->colour, 1);
    EXPECT_EQ(dxf_layer_by_name(s, "A-B-C_D")->colour, 2);
    EXPECT_EQ(dxf_layer_by_name(s, "x_y__z_w")->on, 0) << "a layer not printed";
    // Layers hold the id of their line type, so the name is found by a second lookup in the line
    // type table.
    EXPECT_EQ(dxf_ltype_by_id(s, dxf_layer_by_name(s, "Dashes")->lineTypeId)->name, "Dashed");
    EXPECT_EQ(dxf_ltype_by_id(s, dxf_layer_by_name(s, "0")->lineTypeId)->name, "Continuous");

    const DxfBlock* outer = file.Block("my_block_2");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->entry.flags, 0);
    EXPECT_EQ(outer->entry.base.x, 1.5);
    EXPECT_EQ(outer->entry.base.y, -0.5);
    ASSERT_EQ(outer->stream.Count(), 2u);
    // The nested insert must follow the cleaned block names as well, or it would point at nothing.
    EXPECT_EQ(outer->stream.At(1).As<DxfInsertData>().blockName, "inner");
    EXPECT_EQ(outer->stream.At(1).header->colour, 0) << "by block";
    const DxfBlock* inner = file.Block("inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->stream.Count(), 1u) << "the erased line is left out";
    // In DXF the flag 1 marks an anonymous block, while the ordinary symbol above has 0.
    EXPECT_EQ(file.Block("*U1")->entry.flags, 1);
    for (const char* arrow : {"_CLOSEDFILLED", "_DOT", "_BOXBLANK", "_INTEGRAL", "_NONE"})
        EXPECT_TRUE(file.Block(arrow)) << arrow;

    // Counts what should stand at the top level of the file. The contents of blocks are kept in
    // the blocks' own streams and do not add to s.entities.
    int written = 0;
    for (CElement* e : drawing)
        written += !e->IsErased() && !EveryKindSkips().byKind[size_t(e->GetKind())];
    EXPECT_EQ(s.entities.Count(), size_t(written));
}

// Tables without a plain continuous line type get one for the layers of
// continuous line; unnamed entries get a name of their index.
TEST(DxfExport, MissingAndUnnamedTableEntries)
{
    TempDir dir;
    CDDKCurves drawing;
    // A dashed type is the only one added, so the "Continuous" found in the file must come from
    // the export itself.
    drawing.GetLineTypeTable()->Add(DashedLineType());
    drawing.GetTextStyleTable()->GetAt(0)->name.clear();
    drawing.GetLayerTable()->Add(CLayer("0"), false);
    // The second layer, index 1, has no name, and the name made for it therefore ends in 1. The
    // text style whose name was cleared is at index 0 and ends in 0.
    drawing.GetLayerTable()->Add(CLayer(""), false);
    MakeLine(drawing, 0, 0, 1, 0);
    ASSERT_EQ(ExportList(drawing, dir.file("t.dxf")), 1);
    Exported file(dir.file("t.dxf"));
    const DxfStore& s = file.store();
    const DxfLineTypeEntry* continuous = dxf_ltype_by_name(s, "Continuous");
    ASSERT_TRUE(continuous);
    EXPECT_EQ(continuous->description, "Solid line");
    // The id must be that of the line type just found, so the layer refers to the added entry and
    // not to a missing one.
    EXPECT_EQ(dxf_layer_by_name(s, "0")->lineTypeId, continuous->id);
    EXPECT_TRUE(dxf_style_by_name(s, "FromMarlek_Unnamed_0"));
    EXPECT_TRUE(dxf_layer_by_name(s, "FromMarlek_Unnamed_1"));
    EXPECT_EQ(dxf_ltype_by_id(s, s.entities.At(0).header->lineTypeId)->name, "Continuous");
}

// A file that cannot be written gives 0 and the writer's message, and an
// older file of that name stays as it was.
TEST(DxfExport, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    CDDKCurves drawing;
    FillEveryKindDrawing(drawing);
    // Has to exist before the first export, as the test counts one message for each of the three
    // failures, in their order.
    MessageRecorder messages;

    const std::string missing = dir.file("no/such/folder/x.dxf");
    EXPECT_EQ(ExportList(drawing, missing), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A folder nobody may write to: /proc takes no new files, even from root.
    std::filesystem::create_directories(dir.file("ro"));
    // Root is not held back by permission bits, so for root the read-only folder would prove
    // nothing and a path below /proc is used. The checks on the old file's content then do not
    // apply.
    const std::string locked = ::geteuid() == 0 ? "/proc/tf-export.dxf" : dir.file("ro/x.dxf");
    // The old file is written while the folder still accepts it, and only then is the write
    // permission taken away.
    if (::geteuid() != 0) {
        WriteAll(locked, "previous");
        std::filesystem::permissions(dir.file("ro"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    EXPECT_EQ(ExportList(drawing, locked), 0);
    if (::geteuid() != 0) {
        // Write permission is given back so that the folder's contents can be deleted again.
        std::filesystem::permissions(dir.file("ro"), std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadAll(locked), "previous");
    }

    // A disk that fills up on the way.
    const std::string full = dir.file("full.dxf");
    WriteAll(full, "previous");
    {
        // The limit has a scope of its own so that it ends before the checks and any later
        // writing. 8192 bytes are too few for this drawing, so the export fails with part of its
        // output already written.
        FileSizeLimit limit(8192);
        EXPECT_EQ(ExportList(drawing, full), 0);
    }
    EXPECT_EQ(ReadAll(full), "previous");
    // The partly written temporary file must be gone too, not just the old file kept.
    EXPECT_FALSE(std::filesystem::exists(full + ".tf-temp"));

    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[0].text, LoadString(62928) + missing);
    EXPECT_EQ(messages.messages[1].text, LoadString(62928) + locked);
    EXPECT_EQ(messages.messages[2].text, LoadString(62928) + full);
}

// Without "DimArrows.dxf" the reader says so and the file is written all the
// same, the arrowheads drawn into the dimensions' blocks.
TEST(DxfExport, WithoutTheArrowBlocksTheArrowsAreDrawn)
{
    TempDir dir;
    CDDKCurves drawing;
    FillEveryKindDrawing(drawing);
    MessageRecorder messages;
    const std::string saved = g_strProgramFolder;
    // Points to a folder without the arrow file. ExportDxf is called directly here, with the
    // canvas passed by hand, so that this folder is the one in force during the export.
    g_strProgramFolder = dir.file("empty") + "/";
    CDrawCanvas canvas;
    const int result = drawing.ExportDxf(dir.file("x.dxf"), &canvas);
    // Restored before the first check, because a failing ASSERT returns at once and would leave
    // the changed folder to the tests that follow.
    g_strProgramFolder = saved;
    EXPECT_EQ(result, 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              LoadString(63908) + dir.file("empty") + "/DimArrows.dxf\nFile not found");
    Exported file(dir.file("x.dxf"));
    EXPECT_FALSE(file.Block("_DOT"));
    // The linear dimension's block: the dot as a circle of solids, the box
    // as a closed polyline, no inserts of arrow blocks.
    const DxfEntityView dimension = file.store().entities.At(16);
    // Position 16 depends on the order in which the drawing was filled and on which elements are
    // not written. If that changes, this check fails before the data is read as a dimension.
    ASSERT_EQ(dimension.header->type, DXF_DIMENSION);
    const DxfBlock* block = file.Block(dimension.As<DxfDimensionData>().blockName);
    ASSERT_TRUE(block);
    // Counts the block's entities by type. Reading a count with at() throws for a type that does
    // not occur, which fails the test instead of comparing with an invented 0.
    const std::map<int, int> counts = [&] {
        std::map<int, int> c;
        for (size_t i = 0; i < block->stream.Count(); ++i)
            ++c[block->stream.At(i).header->type];
        return c;
    }();
    EXPECT_EQ(counts.at(DXF_SOLID), 16);
    EXPECT_EQ(counts.at(DXF_POLYLINE), 1);
    EXPECT_EQ(counts.at(DXF_INSERT), 1) << "only the text block";
}

// LibreCAD prints an export on one page, and the page is not blank.
TEST(DxfExport, LibreCadPrintsIt)
{
    TempDir dir;
    CDDKCurves drawing;
    FillEveryKindDrawing(drawing);
    ASSERT_EQ(ExportList(drawing, dir.file("every.dxf")), 1);
    int status = 0;
    // The offscreen platform lets Qt run without a display, and the runtime folder is put into the
    // temporary one so that nothing depends on the user's session.
    const std::string env = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + dir.path().string() + " ";
    // Run from the temporary folder, where the checks below expect the PDF next to the drawing.
    RunCommand("cd " + dir.path().string() + " && " + env + "librecad dxf2pdf -a every.dxf 2>&1", &status);
    EXPECT_EQ(status, 0);
    // The line break after the 1 belongs to the search; without it, a count of 12 pages would
    // match as well.
    EXPECT_NE(RunCommand("pdfinfo " + dir.file("every.pdf") + " 2>&1").find("Pages:           1\n"),
              std::string::npos);
    // A grey page at 20 dpi: some pixels are dark.
    RunCommand("pdftoppm -r 20 -gray " + dir.file("every.pdf") + " " + dir.file("page"), &status);
    ASSERT_EQ(status, 0);
    const std::string pgm = ReadAll(dir.file("page-1.pgm"));
    // The header of a binary PGM ends with the largest grey value, here 255, on a line of its own.
    // The pixels start four characters after the place found, one byte each.
    const size_t pixels = pgm.find("255\n");
    ASSERT_NE(pixels, std::string::npos);
    size_t ink = 0;
    // The cast matters where char is signed: a light pixel of 200 would otherwise be negative,
    // fall below 128 and count as ink.
    for (size_t i = pixels + 4; i < pgm.size(); ++i)
        ink += uint8_t(pgm[i]) < 128;
    EXPECT_GT(ink, 100u);
}

namespace {

// Answers the save dialog with a scripted path (none: Cancel) and records
// what it proposed.
class ScriptedChoice : public IFileChoiceService
{
public:
    // Installs itself as the service and keeps the one it replaced, which the destructor puts
    // back. An object of this class therefore governs all file choices during its lifetime.
    ScriptedChoice() : m_previous(SetFileChoiceService(this)) {}
    ~ScriptedChoice() override { SetFileChoiceService(m_previous); }
    bool ChooseSaveFile(std::string& path, const std::string& filter, const std::string& extension) override
    {
        // On entry the path holds the proposal, and on success the same argument carries the
        // answer back, so it must be recorded before it is overwritten.
        proposed.push_back(path);
        EXPECT_EQ(filter, LoadString(62875));
        EXPECT_EQ(extension, "dxf");
        if (answer.empty())
            return false;
        path = answer;
        return true;
    }
    std::vector<std::string> proposed;
    std::string answer;

private:
    IFileChoiceService* m_previous;
};

} // namespace

// The CAD drawing's export proposes the drawing's name with ".dxf" ("file.dxf"
// for a drawing without one), writes nothing on Cancel, and hands back the
// writer's result and what it could not write.
TEST(DxfExport, TheCadDrawingAsksForTheFile)
{
    TempDir dir;
    MessageRecorder messages;
    ScriptedChoice choice;
    // The drawing's export reaches the DXF writer through this setting, and the writer set before
    // is kept for the end.
    const DxfListWriter previous = SetDxfListWriter(&DxfWriteList);
    const std::string saved = g_strProgramFolder;
    g_strProgramFolder = BuildProgramFolder();

    CCadDrawing named;
    auto* list = new CDDKCurves;
    FillEveryKindDrawing(*list);
    // The list was made with new and is handed over here; the test does not delete it. The name
    // has two dots, which shows that just the last extension is replaced: "wing.v2.mk1" is
    // proposed as "wing.v2.dxf".
    named.Attach(dir.file("wing.v2.mk1"), list);
    // The answer is still empty, so this is the cancelled dialog, and the folder must stay without
    // any file.
    EXPECT_FALSE(named.ExportDxfFile(nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    choice.answer = dir.file("wing.dxf");
    CDxfSkipCounts skipped;
    EXPECT_TRUE(named.ExportDxfFile(nullptr, &skipped));
    EXPECT_TRUE(std::filesystem::exists(dir.file("wing.dxf")));
    EXPECT_EQ(skipped.byKind, EveryKindSkips().byKind);
    choice.answer = dir.file("missing/wing.dxf");
    EXPECT_FALSE(named.ExportDxfFile(nullptr));

    CCadDrawing unnamed;
    // No name and no list: the proposal must be made even so, and the cancelled dialog ends the
    // export before there is anything to write.
    unnamed.Attach("", nullptr);
    choice.answer.clear();
    EXPECT_FALSE(unnamed.ExportDxfFile(nullptr));

    // Nothing above returns early, since the checks so far are all EXPECTs, so both settings are
    // sure to be restored before the ASSERT below.
    g_strProgramFolder = saved;
    SetDxfListWriter(previous);
    // The first three calls, cancelled, written and failed, all get the same proposal. It comes
    // from the drawing's own name each time and not from the file chosen last.
    EXPECT_EQ(choice.proposed, (std::vector<std::string>{dir.file("wing.v2.dxf"), dir.file("wing.v2.dxf"),
                                                         dir.file("wing.v2.dxf"), "file.dxf"}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(62928) + dir.file("missing/wing.dxf"));
}

namespace {

// The pixels of an image that are not white.
std::vector<bool> Ink(const QImage& image)
{
    // One entry per pixel, row after row, so pixel (x, y) is at y * width + x. The mask leaves out
    // the alpha byte, which says nothing about the colour.
    std::vector<bool> ink(size_t(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink[size_t(y * image.width() + x)] = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

// The share of a's ink that b has within two pixels (the two painters
// round and place thin lines differently).
double Covered(const std::vector<bool>& a, const std::vector<bool>& b, int width)
{
    // Works in one direction: with 200 inked pixels in a of which 190 have ink nearby in b, the
    // result is 0.95, however much more b contains. Callers therefore ask both ways round. An
    // image without ink counts as fully covered, which also avoids dividing by zero.
    const int height = int(a.size()) / width;
    int inked = 0, near = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!a[size_t(y * width + x)])
                continue;
            ++inked;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    // Neighbours beyond the edge are skipped; without the test on u, one past the
                    // right edge would be read from the next row.
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < width && v < height && b[size_t(v * width + u)];
                }
            near += found;
        }
    return inked ? double(near) / inked : 1.0;
}

} // namespace

// Each block of the shipped "DimArrows.dxf", inserted as a dimension inserts
// it, shows the arrowhead the program draws.
TEST(DxfExport, ShippedArrowBlocksAreTheDrawnArrowheads)
{
    const CArrowheadList arrowheads;
    CDxfDrawing file;
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(file.Load(BuildProgramFolder() + "DimArrows.dxf"));
    // Both images are made anew for each arrowhead, while the shipped blocks were loaded once and
    // are only read here.
    for (int kind = 0; kind < CArrowheadList::kCount; ++kind) {
        SCOPED_TRACE(arrowheads.GetBlockName(short(kind)));
        // Drawn: 100 x 100 pixels, one a unit, y up; size 40, tip at (70, 50)
        // pointing along 30 degrees.
        QImage drawn(100, 100, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            // The painter ends with this block, before the pixels are read.
            QPainter painter(&drawn);
            CViewTransform view;
            view.scaleX = 1.0;
            view.scaleY = -1.0;
            // With the y scale negative, a height y lands in pixel row 100 - y, so the tip at (70,
            // 50) is drawn at pixel (70, 50).
            view.offsetY = 100.0;
            CColorTable palette;
            CDrawCanvas canvas;
            canvas.dc = &painter;
            canvas.view = &view;
            canvas.colorTable = &palette;
            canvas.BeginDraw();
            canvas.SetPen(PS_SOLID, 0, RGB(0, 0, 0));
            DrawArrowhead(canvas, kind, 40.0, 70.0, 50.0, M_PI / 6, RGB(255, 0, 0));
            canvas.EndDraw();
        }
        // Inserted: the block scaled by the size and turned by the angle.
        CDxfDrawing dxf;
        ASSERT_TRUE(dxf.Create());
        DxfLineTypeEntry solid;
        solid.name = "Continuous";
        DxfLayerEntry layer;
        layer.name = "0";
        layer.colour = 7;
        // The line type goes in first, because the layer needs the id it returns.
        layer.lineTypeId = dxf.AddLineType(solid);
        dxf.AddLayer(layer);
        dxf.SetLayer("0");
        const std::string name = "_" + arrowheads.GetBlockName(short(kind));
        const int index = dxf_block_index_by_name(*file.Handle(), name);
        ASSERT_GE(index, 0);
        const DxfBlock& source = file.Handle()->blocks[size_t(index)];
        const uint32_t block = dxf.AddBlock(name, "", 0, 0, 0);
        // Makes the new block the current one while it is filled. Going back to 0 afterwards is
        // what puts the insert into the drawing instead of into its own block.
        dxf.SetCurrentBlock(block);
        for (size_t i = 0; i < source.stream.Count(); ++i) {
            // The header is a copy, so the source is not touched. Its layer and line type ids
            // belong to the shipped file's tables and are replaced by ones for this drawing; the
            // entity data is copied too, as both drawings are closed separately.
            DxfEntityHeader header = *source.stream.At(i).header;
            header.layerId = dxf_layer_by_name(*dxf.Handle(), "0")->id;
            header.lineTypeId = 0;
            dxf.AddEntity(block, header, dxf_entity_data_copy(source.stream.At(i)));
        }
        dxf.SetCurrentBlock(0);
        dxf.SetColor(5);
        // The block is scaled by 40 and turned by 30 degrees, the same as the M_PI / 6 above. The
        // colours of the two images may differ, as only white and not white are compared.
        dxf.AddInsertByName(name, 70.0, 50.0, 40.0, 40.0, 30.0);
        DxfView view;
        dxf.GetView(view);
        // Pixels 0 to 99 show the units up to 100, which makes this image the same size and scale
        // as the drawn one.
        view.right = 99;
        view.bottom = 99;
        view.windowMaxX = 100.0;
        view.windowMaxY = 100.0;
        dxf.SetView(view);
        QImage written(100, 100, QImage::Format_RGB32);
        written.fill(Qt::white);
        {
            QPainter painter(&written);
            dxf.Paint(painter);
        }
        dxf.Close();
        const std::vector<bool> a = Ink(drawn), b = Ink(written);
        EXPECT_GE(Covered(a, b, 100), 0.95);
        EXPECT_GE(Covered(b, a, 100), 0.95);
        // Two blank images cover each other fully, so the shares above cannot notice an arrowhead
        // that vanished from both. This check does, by demanding ink for every kind but 9 and 19.
        EXPECT_EQ(std::count(a.begin(), a.end(), true) == 0, kind == 9 || kind == 19)
            << "only two draw nothing";
    }
    file.Close();
}

// A drawing holds at most 256 blocks: the groups past them are written
// straight into the drawing rather than lost, and a symbol the drawing can
// no longer take counts its elements as not written.
TEST(DxfExport, GroupsPastTheLastBlockAreWrittenStraightIn)
{
    TempDir dir;
    CDDKCurves drawing;
    drawing.GetLayerTable()->Add(CLayer("0"), false);
    // More than the limit of 256, so some regions certainly find no block left.
    const int regions = 300;
    for (int i = 0; i < regions; ++i) {
        CElement outline;
        outline.AddVertex(i, 0);
        outline.AddVertex(i + 0.5, 0);
        outline.AddVertex(i + 0.5, 0.5);
        outline.AddVertex(i, 0);
        outline.SetCurve(outline.DetachCurve(), false, ELEM_POLYLINE);
        ASSERT_TRUE(drawing.AddNew()->MakeRegion(&outline, true, false, nullptr));
    }
    CDxfSkipCounts skipped;
    ASSERT_EQ(ExportList(drawing, dir.file("many.dxf"), true, &skipped), 1);
    // Running out of blocks must cost the grouping and not the elements.
    EXPECT_EQ(skipped.Total(), 0);
    Exported file(dir.file("many.dxf"));
    const DxfStore& s = file.store();
    EXPECT_EQ(s.blocks.size(), DXF_MAX_BLOCKS);
    size_t grouped = 0, straight = 0, inserts = 0;
    // Groups bear names starting with an asterisk. Each region here has an outline and no hole, so
    // its block holds a single polyline and the sum equals the number of grouped regions.
    for (const DxfBlock& b : s.blocks)
        grouped += b.entry.name[0] == '*' ? b.stream.Count() : 0;
    for (size_t i = 0; i < s.entities.Count(); ++i) {
        straight += s.entities.At(i).header->type == DXF_POLYLINE;
        inserts += s.entities.At(i).header->type == DXF_INSERT;
    }
    // Each grouped region needs its one insert, and together with those written straight in they
    // must make up all 300.
    EXPECT_EQ(grouped, inserts);
    EXPECT_EQ(grouped + straight, size_t(regions));

    // 260 symbols: the last four, and their lines, do not fit.
    CDDKCurves symbols;
    symbols.GetLayerTable()->Add(CLayer("0"), false);
    // Names run from S1000 to S1259, all of the same length, so sorting them as text keeps them in
    // the order of their numbers. Each symbol holds one line.
    for (int i = 0; i < 260; ++i) {
        CBlockDefinition* d = symbols.GetNamedItems()->AddSorted(&symbols, "S" + std::to_string(1000 + i));
        d->name = "S" + std::to_string(1000 + i);
        MakeLine(*d->content, 0, 0, 1, 1);
    }
    ASSERT_EQ(ExportList(symbols, dir.file("symbols.dxf"), true, &skipped), 1);
    // 260 - 256 = 4 symbols stay out, and with one line in each, four lines are counted as not
    // written. The export itself still succeeds.
    EXPECT_EQ(skipped.byKind[ELEM_LINE], 4);
}
