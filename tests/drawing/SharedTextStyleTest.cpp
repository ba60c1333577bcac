// Lines of text made alike hold one style (an imported note's lines): an
// edit of one line through any route changes that line alone, and undo and
// redo bring back exactly the records they saved.
#include "DrawingTestSupport.h"

#include "core/MemFile.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/styles/SharedTextStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

CTextStyle Notes()
{
    CTextStyle style;
    style.name = "Notes";
    style.face = "Arial";
    style.height = 2.5f;
    return style;
}

// Three lines of one note, sharing its style as an import makes them.
void AddNote(CDDKCurves& list, const CSharedTextStyle& style)
{
    const char* lines[] = {"Former 12", "Balsa 3 mm, grain up", "Cut 12 of 2"};
    for (int i = 0; i < 3; ++i) {
        CTextDescriptor d;
        d.text = lines[i];
        d.insertion = {10.0, 40.0 - 4.0 * i};
        d.angle = 0.3;
        d.height = style->height;
        d.alignment = 2;
        d.sharedStyle = &style;
        list.AddNew()->MakeText(std::move(d));
    }
}

const CTextData& Line(CDDKCurves& list, int i)
{
    return *list.GetAt(i)->GetTextData();
}

} // namespace

TEST(SharedTextStyle, AnEditChangesOnlyTheLineEdited)
{
    CTextStyle bold = Notes();
    bold.name = "Bold";
    bold.styleByte = 1;
    bold.height = 4.0f;
    struct Case {
        const char* route;
        std::function<void(CElement&)> edit;
    };
    const Case cases[] = {
        {"style dialog", [&](CElement& e) { e.ApplyTextStyle(&bold); }},
        {"properties",
         [](CElement& e) {
             e.GetPayload()->GetTextStyle()->widthFactor = 0.75f;
             e.RecalcTextBox();
         }},
        {"mirror", [](CElement& e) { e.Mirror(CPointListPoint(0, 0), CPointListPoint(0, 10)); }},
        {"scale", [](CElement& e) { e.Scale(CPointListPoint(5, 5), 2.0); }},
        {"fit to a width",
         [](CElement& e) {
             CTextData& text = *e.GetTextData();
             text.alignment = 1;
             text.width = 60.0;
             e.RecalcTextBox();
         }},
        {"rotate and move, style kept",
         [](CElement& e) {
             e.Rotate(CPointListPoint(1, 2), 0.5);
             e.Move(3.0, -1.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        const CSharedTextStyle style(Notes());
        CCadDrawing d;
        d.Attach("", new CDDKCurves());
        d.SetUndoLevels(10);
        CDDKCurves& list = *d.GetCurves();
        AddNote(list, style);
        std::string before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = RecordBytes(*list.GetAt(i), 1);
        const std::string body = BodyBytes(list, 1);

        d.SetUndoAction(UNDO_MODIFY);
        d.GetUndoState()->SaveEntity(list.GetAt(1), 3);
        c.edit(*list.GetAt(1));
        d.SaveUndoState();
        const std::string after = BodyBytes(list, 1);

        EXPECT_NE(RecordBytes(*list.GetAt(1), 1), before[1]);
        for (int i : {0, 2})
            EXPECT_EQ(FirstDifference(RecordBytes(*list.GetAt(i), 1), before[i]), "") << "line " << i;
        EXPECT_TRUE(Line(list, 0).style.SharedWith(Line(list, 2).style));
        EXPECT_TRUE(style.Holds(*Line(list, 0).style));
        for (int round = 0; round < 2; ++round) {
            d.Undo();
            EXPECT_EQ(FirstDifference(BodyBytes(list, 1), body), "") << "undo, round " << round;
            d.Redo();
            EXPECT_EQ(FirstDifference(BodyBytes(list, 1), after), "") << "redo, round " << round;
        }
    }
}

// A copy (copy and paste, an undo record's element) shares the style until
// one of the two edits it; a reference taken for an edit never reaches a
// copy made while it is held.
TEST(SharedTextStyle, CopiesShareUntilEditedAndNeverAfter)
{
    const CSharedTextStyle style(Notes());
    CDDKCurves list;
    AddNote(list, style);
    CElement& first = *list.GetAt(0);
    const std::string record = RecordBytes(first, 1);

    CElement pasted;
    pasted.Copy(first);
    ASSERT_TRUE(pasted.GetTextData()->style.SharedWith(Line(list, 0).style));
    pasted.GetTextData()->style.Edit().height = 7.0f;
    pasted.RecalcTextBox();
    EXPECT_EQ(Line(list, 0).style->height, 2.5f);
    EXPECT_EQ(FirstDifference(RecordBytes(first, 1), record), "");

    CTextStyle& held = *first.GetPayload()->GetTextStyle();
    CElement copy;
    copy.Copy(first);
    held.height = 9.0f;
    EXPECT_EQ(copy.GetTextData()->style->height, 2.5f);
    EXPECT_FALSE(copy.GetTextData()->style.SharedWith(first.GetTextData()->style));
    EXPECT_EQ(Line(list, 1).style->height, 2.5f);
}

// A style is taken as held only when it is the same in every field its record
// keeps: each byte of the record changed in turn finds the fields, so a field
// added to the record and not to the comparison fails here.
TEST(SharedTextStyle, HoldsOnlyAStyleWhoseRecordIsTheSame)
{
    CTextStyle style = Notes();
    style.styleByte = 3;
    style.backwards = 1;
    style.widthFactor = 0.8f;
    style.slant = 0.25f;
    const auto record = [](const CTextStyle& s) {
        CMemFile file;
        s.Write(&file, true);
        return std::string(file.View());
    };
    const std::string bytes = record(style);
    const CSharedTextStyle held(style);
    int differing = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        for (const int flip : {0x01, 0x80}) {
            std::string changed = bytes;
            changed[i] = char(changed[i] ^ flip);
            CMemFile file(changed);
            CTextStyle read;
            try {
                if (!read.Read(&file, true))
                    continue;
            } catch (...) { // a record cut short: nothing read
                continue;
            }
            SCOPED_TRACE(testing::Message() << "byte " << i << " ^ " << flip);
            const bool same = record(read) == bytes;
            EXPECT_EQ(held.Holds(read), same);
            differing += !same;
        }
    EXPECT_GT(differing, 0);
}
