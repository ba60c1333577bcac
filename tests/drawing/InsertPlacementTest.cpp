// Inserts draw, pick and frame the elements of their block through their
// transform, without copies: the same pixels, hits and frame as the pieces
// made as independent elements (the instance list), under every kind of
// placement and after the edits that change it.
#include "DrawingTestSupport.h"
#include "common/ImageCanvas.h"

#include "core/Transform2D.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct InsertPlacement : ::testing::Test {
    CDDKCurves drawing;
    CTextStyle style;

    InsertPlacement()
    {
        style.name = "Standard";
        style.face = "Arial";
    }
    CBlockDefinition& Define(const std::string& name)
    {
        CBlockDefinition* d = drawing.GetNamedItems()->AddSorted(&drawing, name);
        EXPECT_NE(d, nullptr);
        d->name = name;
        return *d;
    }
    CElement* Insert(CDDKCurves& list, CBlockDefinition& d, double x, double y, double sx, double sy,
                     double angle)
    {
        CElement* e = list.AddNew();
        EXPECT_TRUE(e->MakeBlockInsert(&d, &drawing, {x, y}, 0, 0, sx, sy, angle));
        return e;
    }
    static void Polyline(CDDKCurves& list, std::initializer_list<GkVertex> vertices)
    {
        CElement* e = list.AddNew();
        auto v = vertices.begin();
        e->MakePolyline(v->x, v->y);
        for (auto previous = v++; v != vertices.end(); previous = v++)
            e->AppendVertexBulge(v->x, v->y, previous->bulge);
    }
    // A block of every kind a transform places without a copy (line, arc,
    // circle, bulged polyline, point), with a nested insert turned and
    // scaled, and optionally a text and an attribute, which are placed
    // without a copy too, and a region, which the insert holds a placed copy
    // of.
    CBlockDefinition& Mixed(bool withOwnPieces)
    {
        CBlockDefinition* found = drawing.GetNamedItems()->Find("Inner");
        CBlockDefinition& inner = found ? *found : Define("Inner");
        if (!found) {
            Polyline(*inner.content, {{0, 0, 0.6}, {4, 0, 0}, {4, 3, -0.3}, {0, 3, 0}});
            inner.content->AddNew()->SetCircle(2, 1.5, 0.75);
        }
        CBlockDefinition& block = Define(withOwnPieces ? "MixedOwn" : "Mixed");
        AppendLine(*block.content, -10, -8, 12, 9);
        block.content->AddNew()->SetArcCenter(3, 2, 6, 0.3, 2.1, 1);
        block.content->AddNew()->SetArcCenter(-4, 5, 3, 1.0, 1.5, -1);
        block.content->AddNew()->SetCircle(-6, -3, 2.5);
        Polyline(*block.content, {{-9, 8, 0.4}, {-2, 9, -0.7}, {5, 4, 0.2}, {9, -7, 0}});
        block.content->AddNew()->SetPoint(7, 7, 0, 0, 5.0, std::string(), 0.0);
        Insert(*block.content, inner, 6, -6, 1.5, 0.8, 0.4);
        if (withOwnPieces) {
            CTextDescriptor d;
            d.text = "Rib";
            d.insertion = {-8.0, -9.0, 1};
            d.height = 3.0;
            d.alignment = 2;
            d.style = &style;
            block.content->AddNew()->MakeText(d);
            CElement outline;
            outline.MakePolyline(0, -9);
            for (const auto& [x, y] : {std::pair{4.0, -9.0}, {4.0, -5.0}, {0.0, -5.0}, {0.0, -9.0}})
                outline.AddVertex(x, y);
            EXPECT_TRUE(block.content->AddNew()->MakeRegion(&outline, true, false, nullptr));
            CElement* attribute = block.content2->AddNew();
            CAttributeDescriptor a;
            a.tag = "NAME";
            a.value = "Rib 7";
            attribute->SetAttribute(a);
            attribute->GetAttributeData()->confirmed = 1;
            attribute->RecalcTextBox();
        }
        return block;
    }
};

QImage Painted(CElement& insert, const CDoubleRect& area)
{
    CColorTable palette;
    ImageCanvas picture(240, area);
    picture.canvas.colorTable = &palette;
    picture.Paint([&insert](CDrawCanvas& canvas) { insert.Draw(canvas); });
    picture.painter.end();
    return picture.image;
}

int InkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.pixel(x, y) != b.pixel(x, y);
    return different;
}

} // namespace

// The oracle: the insert's instance list, its pieces made as elements in
// drawing coordinates. The insert is hit where one of them is, and shows the
// pixels and has the frame of an insert placing a block of copies of them
// where they are.
TEST_F(InsertPlacement, TheBlocksElementsPlacedShowPickAndFrameAsTheirCopies)
{
    // The pieces an insert holds (texts, regions, attribute texts) are copies
    // either way, edited in place when the insert is; the oracle insert
    // places its copies of them once more, which turns a text under two
    // scale factors or an edit into another text: its pixels are compared
    // where placing once more is exact.
    const struct {
        const char* name;
        double sx, sy, angle;
        std::function<void(CElement&)> edit;
        bool copiesExact = false;
    } cases[] = {
        {"moved", 1, 1, 0, nullptr, true},
        {"turned", 1, 1, 0.5, nullptr, true},
        {"scaled and turned", 2.5, 2.5, 1.2, nullptr, true},
        {"mirrored", -1, 1, 0.3, nullptr, true},
        {"stretched", 2, 0.5, 0.7, nullptr},
        {"moved after", 1, 1, 0.2, [](CElement& e) { e.Move(3, -2); }, true},
        {"turned after", 1, 1, 0,
         [](CElement& e) {
             e.Rotate({5, 5, 1}, 0.9);
         },
         true},
        {"mirrored after", 1, 1, 0,
         [](CElement& e) {
             e.Mirror({0, 0, 1}, {1, 2, 1});
         }},
        {"scaled after", 1, 1, 0.4,
         [](CElement& e) {
             e.ScaleXY({1, 1, 1}, 1.5, 1.5, nullptr, nullptr, 0);
         },
         true},
        {"stretched after", 1, 1, 0.4,
         [](CElement& e) {
             e.ScaleXY({1, 1, 1}, 1.5, 0.6, nullptr, nullptr, 0);
         }},
    };
    for (bool own : {false, true}) {
        CBlockDefinition& block = Mixed(own);
        int k = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (own ? ", with pieces of its own" : ""));
            CElement* insert = Insert(drawing, block, 1, 2, c.sx, c.sy, c.angle);
            insert->SetColor(3);
            if (c.edit) {
                insert->BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
                c.edit(*insert);
            }
            CDDKCurves* instance = insert->GetBlockInstanceList();
            ASSERT_GT(instance->GetCount(), 6);
            CBlockDefinition& copies = Define("Copies" + std::to_string(own) + std::to_string(k++));
            for (const CElement* piece : *instance)
                copies.content->AddCopy(*piece, -999);
            CElement* oracle = Insert(drawing, copies, 0, 0, 1, 1, 0);
            oracle->SetColor(3);

            // An edit moves, turns or scales the frame with the insert; an
            // expansion frames the pieces as their copies, to a rounding: a
            // spline's extremes are measured before the translation, and a
            // text is framed by its box placed, which its copy boxes again.
            CDoubleRect frame, expected;
            insert->GetBoundingRect(frame);
            oracle->GetBoundingRect(expected);
            if (!c.edit) {
                const double rounding = 1e-12 * std::max(expected.Width(), expected.Height());
                EXPECT_NEAR(frame.left, expected.left, rounding);
                EXPECT_NEAR(frame.top, expected.top, rounding);
                EXPECT_NEAR(frame.right, expected.right, rounding);
                EXPECT_NEAR(frame.bottom, expected.bottom, rounding);
            }

            const double margin = 0.1 * std::max(frame.Width(), frame.Height());
            const CDoubleRect area(frame.left - margin, frame.top + margin, frame.right + margin,
                                   frame.bottom - margin);
            const QImage shown = Painted(*insert, area);
            if (!own || c.copiesExact) {
                EXPECT_EQ(DifferentPixels(shown, Painted(*oracle, area)), 0);
            }
            EXPECT_GT(InkedPixels(shown), 500);

            int hits = 0;
            for (int i = 0; i <= 60; ++i)
                for (int j = 0; j <= 60; ++j) {
                    const double x = area.left + area.Width() * i / 60,
                                 y = area.bottom + area.Height() * j / 60;
                    // The pieces' test, without the frame's: the frame follows an
                    // edit as a curve, and a mirrored attribute text may leave it.
                    const bool hit = insert->GetPayload()->HitTest(*insert, x, y, 0.4, false);
                    ASSERT_EQ(hit, instance->PickFirst(x, y, 0.4, false, nullptr, nullptr) != nullptr)
                        << x << ", " << y;
                    hits += hit;
                }
            EXPECT_GT(hits, 20);
        }
    }
}

// A block of lines, arcs and polylines costs its inserts nothing but their
// placement: drawing, picking and framing them copies none of its elements.
TEST_F(InsertPlacement, AnInsertOfCurvesHoldsNoCopyOfItsBlock)
{
    CBlockDefinition& block = Mixed(false);
    std::vector<CElement*> inserts;
    for (int i = 0; i < 50; ++i)
        inserts.push_back(Insert(drawing, block, 30.0 * (i % 10), 30.0 * (i / 10), 1, 1, 0.1 * i));
    ImageCanvas picture(200, CDoubleRect(-20, 170, 310, -20));
    picture.Paint([this](CDrawCanvas& canvas) { drawing.Draw(canvas); });
    for (CElement* insert : inserts) {
        // The middle of the block's line, placed.
        CTransform2D t;
        insert->GetBlockTransform(t);
        CPointListPoint middle(1, 0.5, 1);
        t.TransformPoint(&middle);
        EXPECT_TRUE(insert->HitTest(middle.x, middle.y, 0.1, false));
        const CBlockInsertData* data = insert->GetBlockInsertData();
        EXPECT_TRUE(data->expanded);
        EXPECT_EQ(data->placed, nullptr);
        EXPECT_EQ(data->instance, nullptr);
        EXPECT_EQ(data->attributes, nullptr);
    }
}
