#include "DrawingTestSupport.h"
#include "common/ImageCanvas.h"
#include "common/MessageRecorder.h"

#include "core/AttributeValuesService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/ViewTransform.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertAttributeValues.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <chrono>

namespace {

// A drawing whose block table the tests fill.
struct Blocks : ::testing::Test {
    CDDKCurves drawing;

    CBlockDefinition& Define(const std::string& name, double baseX = 0, double baseY = 0)
    {
        CBlockDefinition* d = drawing.GetNamedItems()->AddSorted(&drawing, name);
        EXPECT_NE(d, nullptr);
        d->name = name;
        d->baseX = baseX;
        d->baseY = baseY;
        return *d;
    }
    // An insert of the block at (x, y) in list.
    CElement* Insert(CDDKCurves& list, CBlockDefinition& d, double x, double y, double scale = 1.0)
    {
        CElement* e = list.AddNew();
        EXPECT_TRUE(e->MakeBlockInsert(&d, &drawing, {x, y}, 0, 0, scale, scale, 0));
        return e;
    }
    CElement* Attribute(CDDKCurves& list, const std::string& tag, const std::string& value, int16_t type,
                        uint8_t confirmed, uint8_t hidden)
    {
        CElement* a = list.AddNew();
        CAttributeDescriptor d;
        d.tag = tag;
        d.value = value;
        d.valueType = type;
        d.option1 = hidden;
        a->SetAttribute(d);
        // The box shows the value once confirmed, else the tag.
        a->GetAttributeData()->confirmed = confirmed;
        a->RecalcTextBox();
        return a;
    }
    static int CountOfKind(const CDDKCurves& list, int kind)
    {
        int n = 0;
        for (const CElement* e : list)
            n += e->GetKind() == kind;
        return n;
    }
};

} // namespace

TEST_F(Blocks, BasePointUnitRatioAndTransformPlaceTheContent)
{
    CBlockDefinition& d = Define("Part", 10, 0);
    AppendLine(*d.content, 10, 0, 11, 0);
    CElement* insert = Insert(drawing, d, 100, 100, 2.0);
    CDDKCurves* instance = insert->GetBlockInstanceList();
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->GetCount(), 1);
    double x = 0, y = 0;
    ASSERT_TRUE(instance->GetAt(0)->GetEndPoint(1, &x, &y));
    EXPECT_NEAR(x, 102, 1e-12);
    EXPECT_NEAR(y, 100, 1e-12);
    const CPointListPoint at = insert->GetBlockInsertionPoint();
    EXPECT_NEAR(at.x, 100, 1e-12);
    EXPECT_NEAR(at.y, 100, 1e-12);
    double sx = 0, sy = 0;
    insert->GetBlockScale(&sx, &sy);
    EXPECT_NEAR(sx, 2, 1e-12);
    EXPECT_NEAR(sy, 2, 1e-12);
    // The frame is the instance's extents.
    CDoubleRect frame;
    insert->GetBoundingRect(frame);
    EXPECT_NEAR(frame.left, 100, 1e-12);
    EXPECT_NEAR(frame.right, 102, 1e-12);
}

TEST_F(Blocks, AMissingDefinitionGivesNothing)
{
    CBlockDefinition& d = Define("Gone");
    AppendLine(*d.content, 0, 0, 1, 0);
    CElement* insert = Insert(drawing, d, 0, 0);
    drawing.GetNamedItems()->RemoveByName("Gone");
    insert->BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    EXPECT_EQ(insert->GetBlockInstanceList()->GetCount(), 0);
    EXPECT_EQ(insert->GetCurve(1), nullptr);
}

TEST_F(Blocks, NestingIsCutBelowFiftyLevels)
{
    // Block i holds a line and an insert of block i + 1.
    std::vector<CBlockDefinition*> chain;
    for (int i = 0; i < 60; ++i)
        chain.push_back(&Define("L" + std::to_string(100 + i)));
    for (int i = 0; i < 60; ++i) {
        AppendLine(*chain[size_t(i)]->content, 0, i, 1, i);
        if (i + 1 < 60)
            Insert(*chain[size_t(i)]->content, *chain[size_t(i + 1)], 0, 0);
    }
    // What lies below is left out, and the user is told why.
    MessageRecorder messages;
    CElement* top = Insert(drawing, *chain[0], 0, 0);
    EXPECT_EQ(top->GetBlockInstanceList()->GetCount(), 50);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(kBlocksTooDeepMessage));
}

TEST_F(Blocks, ADefinitionInsertingItselfEndsAtOnce)
{
    CBlockDefinition& a = Define("A");
    CBlockDefinition& b = Define("B");
    AppendLine(*a.content, 0, 0, 1, 0);
    AppendLine(*b.content, 0, 1, 1, 1);
    // A holds two inserts of itself and one of B, which holds two of A:
    // unguarded, 3^49 copies.
    Insert(*a.content, b, 0, 0);
    Insert(*b.content, a, 0, 0);
    Insert(*b.content, a, 5, 0);
    Insert(*a.content, a, 10, 0);
    Insert(*a.content, a, 20, 0);
    const auto start = std::chrono::steady_clock::now();
    CElement* top = Insert(drawing, a, 0, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // A's line and B's line: every repeat of A inside itself is skipped.
    EXPECT_EQ(top->GetBlockInstanceList()->GetCount(), 2);
}

TEST_F(Blocks, AnExpansionStopsAtItsWorkLimit)
{
    CBlockDefinition& leaf = Define("Leaf");
    for (int i = 0; i < 10; ++i)
        AppendLine(*leaf.content, 0, i, 1, i);
    CBlockDefinition& fan = Define("Fan");
    for (int i = 0; i < 10; ++i)
        Insert(*fan.content, leaf, i * 10.0, 0);
    CElement* top = Insert(drawing, fan, 0, 0);
    EXPECT_EQ(top->GetBlockInstanceList()->GetCount(), 100);
    // Every element looked at costs one unit, a line added one more, an
    // insert opened one more: a leaf costs 22, and one leaf and five lines
    // of the second fit into 35.
    EXPECT_FALSE(ExpandBlockInsert(*top, nullptr, 0, -1, -1, -1, nullptr, 35));
    EXPECT_EQ(top->GetBlockInstanceList()->GetCount(), 15);
    EXPECT_TRUE(ExpandBlockInsert(*top, nullptr, 0, -1, -1, -1, nullptr, 220));
}

// The inserts of a drawing being opened share one budget: once it is spent
// the rest are cut short, and the cut says why, once: the blocks' size,
// however they nest (the depth limit says the nesting).
TEST_F(Blocks, InsertsSharingABudgetAreCutOnceItIsSpentAndSayWhy)
{
    CBlockDefinition& part = Define("Part");
    for (int i = 0; i < 10; ++i)
        AppendLine(*part.content, 0, i, 1, i);
    CBlockDefinition& pair = Define("Pair");
    Insert(*pair.content, part, 0, 0);
    Insert(*pair.content, part, 5, 0);
    // A part costs 20 units, a pair 44: two parts fit into 50, one pair. A
    // bound of copies that takes an insert of the pair (46 units, as a walk
    // meets one inside a block) gives it that work on top: two pairs fit.
    const struct {
        CBlockDefinition* block;
        int whole;
        int fits;
        int message;
        uint64_t judged; // the work the bound of copies takes
    } cases[] = {{&part, 10, 2, kBlocksTooLargeMessage, 0},
                 {&pair, 20, 1, kBlocksTooLargeMessage, 0},
                 {&pair, 20, 2, kBlocksTooLargeMessage, 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block->name + " judged " + std::to_string(c.judged));
        drawing.GetNamedItems()->cutReported = false;
        std::vector<CElement*> inserts;
        for (int i = 0; i < 3; ++i)
            inserts.push_back(Insert(drawing, *c.block, 30.0 * i, 0));
        MessageRecorder messages;
        CBlockExpansionBudget budget(drawing, CInsertCopyBound(uint64_t(-1), uint64_t(-1), c.judged));
        budget.left = 50;
        for (CElement* insert : inserts)
            budget.Expand(*insert);
        for (int i = 0; i < 3; ++i) {
            const int pieces = inserts[size_t(i)]->GetBlockInstanceList()->GetCount();
            if (i < c.fits)
                EXPECT_EQ(pieces, c.whole) << i;
            else
                EXPECT_LT(pieces, c.whole) << i;
        }
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, LoadString(c.message));
    }
}

TEST_F(Blocks, AnInsertScaledToNothingHoldsNothing)
{
    CBlockDefinition& part = Define("Part");
    for (int i = 0; i < 10; ++i)
        AppendLine(*part.content, 0, i, 1, i);
    CBlockDefinition& outer = Define("Outer");
    Insert(*outer.content, part, 0, 0, 0.0);
    Insert(*outer.content, part, 5, 0);
    EXPECT_EQ(Insert(drawing, part, 0, 0, 0.0)->GetBlockInstanceList()->GetCount(), 0);
    EXPECT_EQ(Insert(drawing, outer, 0, 0)->GetBlockInstanceList()->GetCount(), 10);
}

TEST_F(Blocks, ATreeOfInsertsIsCutByItsWorkReportedOnceAndNotBuiltAgain)
{
    // Each level holds two inserts of the level below; only the bottom one
    // holds a line. The lines added stay few for long while the nesting
    // doubles: 2^40 expansions, unless the work itself is bounded.
    MessageRecorder messages;
    std::vector<CBlockDefinition*> levels;
    for (int i = 0; i <= 40; ++i)
        levels.push_back(&Define("T" + std::to_string(100 + i)));
    // From the top down, so that each insert made meets an empty block.
    for (int i = 40; i >= 1; --i)
        for (int k = 0; k < 2; ++k)
            Insert(*levels[size_t(i)]->content, *levels[size_t(i - 1)], k, 0);
    AppendLine(*levels[0]->content, 0, 0, 1, 1);
    ASSERT_TRUE(messages.messages.empty());

    CElement* top = Insert(drawing, *levels.back(), 0, 0);
    const CDDKCurves* instance = top->GetBlockInstanceList();
    const int pieces = instance->GetCount();
    EXPECT_GT(pieces, 0); // what fits is kept
    EXPECT_LE(pieces, kMaxBlockExpansion);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
    // Another insert of the same blocks says nothing more.
    Insert(drawing, *levels.back(), 5, 0);
    EXPECT_EQ(messages.messages.size(), 1u);
    // Drawing and picking use the instance as it is.
    const CElement* first = instance->GetAt(0);
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    CDrawCanvas canvas;
    CViewTransform view;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.BeginDraw();
    top->DrawBlockInsert(canvas);
    canvas.EndDraw();
    top->HitTest(1000, 1000, 1.0, false);
    EXPECT_EQ(top->GetBlockInstanceList()->GetCount(), pieces);
    EXPECT_EQ(top->GetBlockInstanceList()->GetAt(0), first);
}

// The curves of an instance are drawn by chords within half a pixel, as
// those outside blocks are: at the distance tolerance each of these rings
// took a million points.
TEST_F(Blocks, AnInstanceIsDrawnAtTheViewsResolution)
{
    CBlockDefinition& rings = Define("Rings");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(rings.content->AddNew()->SetCircle(0, 0, 1e6 + i));
    CElement* top = Insert(drawing, rings, 0, 0);
    ImageCanvas picture(200, CDoubleRect(-1.2e6, 1.2e6, 1.2e6, -1.2e6));
    const auto start = std::chrono::steady_clock::now();
    picture.Paint([top](CDrawCanvas& canvas) { top->DrawBlockInsert(canvas); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    picture.painter.end();
    int inked = 0;
    for (int x = 0; x < 200; ++x)
        inked += picture.image.pixel(x, 100) != qRgb(255, 255, 255);
    EXPECT_GE(inked, 2) << "the rings cross the middle row twice";
}

TEST_F(Blocks, NestedByBlockValuesComeFromTheInsertAbove)
{
    CBlockDefinition& inner = Define("Inner");
    CElement* line = AppendLine(*inner.content, 0, 0, 1, 0);
    line->SetColor(-2);
    line->SetLineWeight(-2);
    CBlockDefinition& outer = Define("Outer");
    CElement* nested = Insert(*outer.content, inner, 0, 0);
    nested->SetColor(-2); // takes the outer insert's colour
    nested->SetLineWeight(35);
    CElement* top = Insert(drawing, outer, 0, 0);
    top->SetColor(4);
    top->BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    ASSERT_EQ(top->GetBlockInstanceList()->GetCount(), 1);
    // The instance keeps "by block"; the canvas resolves it when drawn.
    EXPECT_EQ(top->GetBlockInstanceList()->GetAt(0)->GetColor(), -2);
    // Exploding resolves them: the nested insert is copied with the colour it took.
    CDDKCurves pieces(&drawing);
    top->BuildBlockInsert(&pieces, -1, -1, -1, -1, nullptr);
    ASSERT_EQ(pieces.GetCount(), 1);
    EXPECT_EQ(pieces.GetAt(0)->GetKind(), ELEM_BLOCK_INSERT);
    EXPECT_EQ(pieces.GetAt(0)->GetColor(), 4);
    EXPECT_EQ(pieces.GetAt(0)->GetLineWeight(), 35);
}

TEST_F(Blocks, AByBlockInsertAtTopLevelDrawsInColourSeven)
{
    CBlockDefinition& d = Define("Mark");
    CElement* line = AppendLine(*d.content, 10, 50, 90, 50);
    line->SetColor(-2);
    CElement* insert = Insert(drawing, d, 0, 0);
    CColorTable palette;
    palette.SetColor(7, RGB(0, 0, 0));
    palette.SetColor(3, RGB(0, 200, 0));
    for (const auto& [colour, expected] :
         {std::pair{int16_t(-2), QColor(0, 0, 0)}, {int16_t(3), QColor(0, 200, 0)}}) {
        insert->SetColor(colour);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CViewTransform view;
        view.scaleY = -1;
        view.offsetY = 100;
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.colorTable = &palette;
        ASSERT_TRUE(canvas.BeginDraw());
        insert->GetPayload()->Draw(canvas, *insert);
        EXPECT_EQ(canvas.insideBlock, 0);
        canvas.EndDraw();
        painter.end();
        EXPECT_EQ(image.pixelColor(50, 50), expected) << colour;
    }
}

TEST_F(Blocks, AttributesShowValueOrTagAndHiddenOnesNothing)
{
    g_strDateFormat = "%B %d, %Y ";
    struct Case {
        const char* value;
        int16_t type;
        uint8_t confirmed, hidden;
        const char* shown;
    };
    const Case cases[] = {
        {"x", 0, 0, 0, "TAG"},
        {"Wing", 0, 1, 0, "Wing"},
        {"2.500000", 2, 1, 0, "2.5"},
        {"3.000000", 2, 1, 0, "3."},
        {"07/04/2025", 3, 1, 0, "July 04, 2025 "},
        {"hidden", 0, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        CBlockDefinition& d = Define(std::string("T") + c.value);
        AppendLine(*d.content, 0, 0, 1, 0);
        Attribute(*d.content2, "TAG", c.value, c.type, c.confirmed, c.hidden);
        CElement* insert = Insert(drawing, d, 0, 0);
        CDDKCurves* instance = insert->GetBlockInstanceList();
        if (!c.shown) {
            EXPECT_EQ(instance->GetCount(), 1) << c.value;
            continue;
        }
        ASSERT_EQ(instance->GetCount(), 2) << c.value;
        const CAttributeData* shown = instance->GetAt(1)->GetAttributeData();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->value, c.shown) << c.value;
        EXPECT_EQ(BlockAttributeDisplayText(
                      *insert->GetBlockInsertData()->attributes->GetAt(0)->GetAttributeData()),
                  c.shown);
    }
    EXPECT_EQ(FormatAttributeDate("12/25/2024", "%d %B %Y"), "25 December 2024");
    EXPECT_EQ(FormatAttributeDate("not a date", "%d %B %Y"), "not a date");
}

TEST_F(Blocks, ExplodingLeavesAttributesUnconfirmed)
{
    CBlockDefinition& d = Define("Tagged");
    AppendLine(*d.content, 0, 0, 1, 0);
    Attribute(*d.content2, "NAME", "Rib 3", 0, 1, 0);
    CElement* insert = Insert(drawing, d, 5, 0);
    CDDKCurves target(&drawing);
    insert->BuildBlockInsert(&target, -1, -1, -1, -1, nullptr);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(CountOfKind(target, ELEM_ATTRIBUTE), 1);
    EXPECT_EQ(target.GetAt(1)->GetAttributeData()->confirmed, 0);
    EXPECT_EQ(target.GetAt(1)->GetAttributeData()->value, "Rib 3");
}

TEST_F(Blocks, CopiesAndRecordsKeepAttributesButNotTheInstance)
{
    CBlockDefinition& d = Define("Rec");
    AppendLine(*d.content, 0, 0, 1, 0);
    Attribute(*d.content2, "NAME", "Rib 3", 0, 1, 0);
    CElement* insert = Insert(drawing, d, 5, 7, 3.0);
    CElement copy;
    copy.Copy(*insert);
    EXPECT_EQ(copy.GetBlockInstanceList()->GetCount(), 0);
    EXPECT_EQ(copy.GetBlockInsertData()->attributes->GetCount(), 1);

    const std::string bytes = RecordBytes(*insert, 1);
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    CElement back;
    ASSERT_EQ(back.ReadRecord(&file, CDDKCurves::kBodyVersion, 0), CElement::RecordStatus::Ok);
    EXPECT_EQ(file.GetPosition(), bytes.size());
    EXPECT_EQ(FirstDifference(RecordBytes(back, 1), bytes), "");
    ASSERT_NE(back.BindBlockInsert(&drawing), nullptr);
    back.BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    EXPECT_EQ(back.GetBlockInstanceList()->GetCount(), 2);
    std::string name;
    back.GetBlockName(name);
    EXPECT_EQ(name, "Rec");
}

TEST_F(Blocks, InsertsReadWithTheirListFindTheirDefinition)
{
    CBlockDefinition& d = Define("Kept");
    AppendLine(*d.content, 0, 0, 4, 0);
    Insert(drawing, d, 10, 10);
    const std::string bytes = BodyBytes(drawing, 1);
    CDDKCurves back;
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    ASSERT_TRUE(back.Read(&file, false, true, false, 0));
    ASSERT_EQ(back.GetCount(), 1);
    CElement* insert = back.GetAt(0);
    ASSERT_NE(insert->GetBlockDefinition(), nullptr);
    EXPECT_EQ(insert->GetBlockInstanceList()->GetCount(), 0); // built when first needed
    insert->BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    EXPECT_EQ(insert->GetBlockInstanceList()->GetCount(), 1);
}

TEST_F(Blocks, RecordsNestingInsertsInAttributeListsStopAtFiftyLevels)
{
    CBlockDefinition& d = Define("Deep");
    AppendLine(*d.content, 0, 0, 1, 0);
    // Each insert carries the previous one among its attributes.
    auto nest = [&](int levels) {
        CDDKCurves list(&drawing);
        CElement* inner = Insert(list, d, 0, 0);
        for (int i = 1; i < levels; ++i) {
            CElement* outer = Insert(list, d, 0, 0);
            outer->GetBlockInsertData()->AttributeList().AddCopy(*inner, -999);
            inner = outer;
        }
        return RecordBytes(*inner, 1);
    };
    for (const auto& [levels, expected] :
         {std::pair{50, CElement::RecordStatus::Ok}, {52, CElement::RecordStatus::Damaged}}) {
        const std::string bytes = nest(levels);
        CMioMemFile file{std::string_view(bytes)};
        file.m_bDiskImage = 1;
        CElement back;
        EXPECT_EQ(back.ReadRecord(&file, CDDKCurves::kBodyVersion, 0), expected) << levels;
    }
}

// Inserting asks for the values of the attributes that are not fixed; the
// answers land in the insert's attributes and show in its instance.
TEST_F(Blocks, InsertsAskTheirAttributeValuesThroughTheService)
{
    struct Scripted : IAttributeValuesService {
        IAttributeValuesService* previous = SetAttributeValuesService(this);
        ~Scripted() override { SetAttributeValuesService(previous); }
        bool AskAttributeValues(const std::string& block, std::vector<CAttributeValueRow>& rows) override
        {
            ++asked;
            blockName = block;
            seen = rows;
            if (!confirm)
                return false;
            rows[1].value = "Rib 4";
            return true;
        }
        int asked = 0;
        bool confirm = true;
        std::string blockName;
        std::vector<CAttributeValueRow> seen;
    } service;

    CBlockDefinition& fixedOnly = Define("Fixed");
    AppendLine(*fixedOnly.content, 0, 0, 1, 0);
    Attribute(*fixedOnly.content2, "MAKER", "T", 0, 0, 0)->GetAttributeData()->constant = 1;
    EXPECT_FALSE(AskInsertAttributeValues(*Insert(drawing, fixedOnly, 0, 0)));
    EXPECT_EQ(service.asked, 0);

    CBlockDefinition& d = Define("Tagged");
    AppendLine(*d.content, 0, 0, 1, 0);
    Attribute(*d.content2, "MAKER", "T", 0, 0, 0)->GetAttributeData()->constant = 1;
    Attribute(*d.content2, "NAME", "Rib 3", 0, 0, 0)->GetAttributeData()->prompt = "Name";
    CElement* insert = Insert(drawing, d, 0, 0);
    const CDDKCurves* attributes = insert->GetBlockInsertData()->attributes.get();

    service.confirm = false;
    EXPECT_FALSE(AskInsertAttributeValues(*insert));
    EXPECT_EQ(attributes->GetAt(1)->GetAttributeData()->value, "Rib 3");
    EXPECT_EQ(attributes->GetAt(1)->GetAttributeData()->confirmed, 0);

    service.confirm = true;
    EXPECT_TRUE(AskInsertAttributeValues(*insert));
    EXPECT_EQ(service.blockName, "Tagged");
    ASSERT_EQ(service.seen.size(), 2u);
    EXPECT_TRUE(service.seen[0].fixed);
    EXPECT_FALSE(service.seen[1].fixed);
    EXPECT_EQ(service.seen[1].prompt, "Name");
    EXPECT_EQ(attributes->GetAt(1)->GetAttributeData()->value, "Rib 4");
    // Every attribute counts as entered, the fixed one too.
    EXPECT_EQ(attributes->GetAt(0)->GetAttributeData()->confirmed, 1);
    EXPECT_EQ(attributes->GetAt(1)->GetAttributeData()->confirmed, 1);
    const CDDKCurves* instance = insert->GetBlockInstanceList();
    ASSERT_EQ(instance->GetCount(), 3);
    EXPECT_EQ(instance->GetAt(2)->GetAttributeData()->value, "Rib 4");
}
