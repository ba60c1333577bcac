// What a DXF import changes of a value is told in its one message: text
// values past the store's length, cut there, and attribute numbers that are
// no number, read as 0.
#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"
#include "common/RunCommand.h"
#include "common/TempDir.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// ezdxf writes a drawing with overlong and ordinary texts, its text is then edited by hand, and
// the import is checked twice: by the lengths that reach the list and by the exact wording of the
// one message.
TEST(DxfValuesTold, LongValuesAreCutAndNumbersThatAreNoneReadAsZeroWithAWord)
{
    TempDir dir;
    const std::string path = dir.file("values.dxf");
    const std::string made = RunCommand(
        std::string(kPython) +
        " -c \"import ezdxf,sys\n"
        "d=ezdxf.new('R2000'); m=d.modelspace()\n"
        "m.add_text('x'*3000); m.add_text('y'*2047, dxfattribs={'insert': (0, 10)})\n"
        "m.add_mtext('z'*3000, dxfattribs={'insert': (0, 20)})\n"
        "b=d.blocks.new('A'); b.add_attdef('T', (0, 0))\n"
        "m.add_blockref('A', (5, 5)).add_attrib('T', 'v'*3000, (5, 5))\n"
        "m.add_blockref('A', (9, 9)).add_attrib('T', 'w', (9, 9), dxfattribs={'height': 7777})\n"
        "m.add_blockref('A', (12, 9)).add_attrib('T', 'u', (12, 9), dxfattribs={'rotation': 7777})\n"
        "m.add_blockref('A', (15, 9)).add_attrib('T', 's', (15, 9))\n"
        "d.saveas(sys.argv[1])\" " +
        path + " 2>&1");
    // Errors are sent to the output as well, so an empty string means the script ran without
    // complaint.
    ASSERT_EQ(made, "");
    std::string text = ReadAll(path);
    // 7777 marks the numbers to spoil. The 8 characters replaced are "7777.0" with its two line
    // breaks, and "nan" gets both back, so group codes and values stay paired.
    for (size_t at; (at = text.find("\n7777.0\n")) != std::string::npos;)
        text.replace(at, 8, "\nnan\n");
    WriteAll(path, text);

    MessageRecorder messages;
    CDDKCurves list;
    ASSERT_TRUE(DxfReadIntoList(path, list, {}));
    std::vector<size_t> lengths;
    for (CElement* e : list) {
        if (const CTextData* t = e->GetTextData())
            lengths.push_back(t->text.size());
        // Attributes hang on their insert and are not in the list itself; an insert may have none.
        if (const CBlockInsertData* insert = e->GetBlockInsertData(); insert && insert->attributes)
            for (CElement* a : *insert->attributes)
                lengths.push_back(a->GetAttributeData()->value.size());
    }
    std::sort(lengths.begin(), lengths.end());
    // The ones are w, u and s; y fits exactly, and x, z and v come down from 3000.
    EXPECT_EQ(lengths, (std::vector<size_t>{1, 1, 1, 2047, 2047, 2047, 2047}));
    ASSERT_EQ(messages.messages.size(), 1u);
    // Only x, z and v count as cut, as 2047 itself still fits. The two attributes are w by its
    // height and u by its rotation.
    EXPECT_EQ(
        messages.messages[0].text,
        "Left out of the file '" + path +
            "', as this drawing cannot hold them:\n"
            "3 text value longer than 2047 characters (TEXT, MTEXT or ATTRIB): the rest of it was left out\n"
            "2 attribute whose height, place or rotation is not a number: read as 0 (a height of 0 is its "
            "style's)");
}
