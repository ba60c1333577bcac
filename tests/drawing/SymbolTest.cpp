/*
 * Checks symbols and symbol libraries through the bytes they write: a symbol is saved, loaded or
 * copied and its serialized form compared with the source. Further tests cover thumbnails,
 * fingerprints, sorted lookup, and merging a drawing's symbols into a folder of symbol files.
 * MessageRecorder collects the messages shown and supplies the answers to questions, so a merge
 * needs its answer queued before it starts.
 */
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/MemFile.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/SymbolLibrary.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The size scales the whole drawing: 10 gives a line from (-10, -10) to (10, 5) and a circle of
// radius 7. Equal sizes therefore give equal content whatever the name.
std::unique_ptr<CSymbol> MakeSymbol(const std::string& name, double size)
{
    auto symbol = std::make_unique<CSymbol>();
    symbol->name = name;
    CElement* line = symbol->GetContent()->AddNew();
    line->SetLine(-size, -size, size, size * 0.5);
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    CElement* circle = symbol->GetContent()->AddNew();
    circle->SetCircle(0, 0, size * 0.7);
    return symbol;
}

// Without the name the bytes equal those of a saved symbol file, where the name comes from the
// file name.
std::string SymbolBytes(const CSymbol& symbol, bool withName)
{
    CMemFile file;
    symbol.Write(&file, withName);
    return std::string(file.View());
}

} // namespace

TEST(Symbol, FileRoundTripAndNewerVersion)
{
    TempDir dir;
    auto symbol = MakeSymbol("Valve", 10);
    ASSERT_TRUE(symbol->SaveFile(dir.file("Valve.mks")));
    CSymbol loaded;
    ASSERT_TRUE(loaded.LoadFile(dir.file("Valve.mks")));
    EXPECT_EQ(loaded.name, "Valve");
    EXPECT_EQ(SymbolBytes(loaded, true), SymbolBytes(*symbol, true));
    EXPECT_EQ(ReadAll(dir.file("Valve.mks")), SymbolBytes(*symbol, false));

    MessageRecorder recorder;
    std::string newer = SymbolBytes(*symbol, false);
    // The version text follows a 4-byte length, so byte 8 is its last digit and "v1.00" becomes
    // "v1.01".
    newer[8] = '1';
    WriteAll(dir.file("New.mks"), newer);
    CSymbol refused;
    EXPECT_FALSE(refused.LoadFile(dir.file("New.mks")));
    EXPECT_EQ(recorder.messages.size(), 1u);

    CSymbol copy;
    copy.CopyFrom(*symbol);
    EXPECT_EQ(SymbolBytes(copy, true), SymbolBytes(*symbol, true));
}

TEST(Symbol, ThumbnailAndFingerprint)
{
    CSymbol empty;
    QImage thumb = empty.RenderThumbnail(32, 32, 4);
    ASSERT_EQ(thumb.size(), QSize(32, 32));
    int red = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The mask drops the alpha byte, so only the colour is compared.
            const QRgb p = thumb.pixel(x, y) & 0xFFFFFF;
            if (p == 0xFF0000)
                ++red;
            else
                EXPECT_EQ(p, 0xFFFFFFu) << x << "," << y;
        }
    EXPECT_EQ(red, 19); // two 10-pixel strokes sharing the centre
    EXPECT_EQ(thumb.pixel(16, 16) & 0xFFFFFF, 0xFF0000u);

    auto a = MakeSymbol("A", 10);
    auto b = MakeSymbol("B", 10);
    // The names differ but the fingerprints agree, so a name does not count towards the
    // fingerprint.
    EXPECT_EQ(a->ComputeFingerprint(), b->ComputeFingerprint());
    CElement* extra = b->GetContent()->AddNew();
    extra->SetLine(0, 0, 10, -10);
    extra->SetCurve(extra->DetachCurve(), false, ELEM_LINE);
    EXPECT_NE(a->ComputeFingerprint(), b->ComputeFingerprint());
    EXPECT_NE(a->ComputeFingerprint(), empty.ComputeFingerprint());
    QImage drawn = a->RenderThumbnail(32, 32, 4);
    EXPECT_EQ(drawn.pixel(4, 4 + 24) & 0xFFFFFF, 0u); // the line's lower left end reaches the margin
}

TEST(SymbolLibrary, SortedCaseInsensitiveAndRecord)
{
    CSymbolLibrary library;
    // Ignoring case the order is arrow, Pump, Valve; a plain byte comparison would put "arrow"
    // last.
    for (const char* n : {"Valve", "arrow", "Pump"}) {
        auto s = MakeSymbol(n, 5);
        EXPECT_GE(library.AddOwned(s), 0);
    }
    auto dup = MakeSymbol("ARROW", 5);
    EXPECT_EQ(library.AddOwned(dup), -1);
    // A refused symbol stays with the caller; its pointer is not emptied.
    EXPECT_TRUE(dup);
    EXPECT_EQ(library[0]->name, "arrow");
    EXPECT_EQ(library[2]->name, "Valve");
    ASSERT_TRUE(library.FindSymbol("PUMP"));
    EXPECT_EQ(library.FindSymbol("Gear"), nullptr);

    CMemFile file;
    library.Write(&file);
    const std::string bytes(file.View());
    CMemFile in(bytes);
    CSymbolLibrary read;
    ASSERT_TRUE(read.Read(&in));
    CMemFile out;
    read.Write(&out);
    EXPECT_EQ(std::string(out.View()), bytes);

    std::string huge = bytes;
    // Overwrites the four bytes after the version with 0x7FFFFFFF, stored low byte first. Such a
    // count must raise an exception, not merely return false.
    huge.replace(9, 4, "\xFF\xFF\xFF\x7F");
    CMemFile hugeFile(huge);
    EXPECT_THROW(read.Read(&hugeFile), CFileException);
}

TEST(SymbolLibrary, FolderAndMergeStayInsideTheFolder)
{
    TempDir dir;
    const std::string folder = dir.folder() + "Symbols/";
    std::filesystem::create_directory(folder);
    MakeSymbol("x", 5)->SaveFile(folder + "Arrow.mks");
    // Differs from the file above only in case, so the library ends up with three symbols whether
    // or not the file system keeps both files.
    MakeSymbol("x", 5)->SaveFile(folder + "arrow.mks");
    MakeSymbol("x", 5)->SaveFile(folder + "Valve.mks");
    MakeSymbol("x", 5)->SaveFile(folder + "Valve_1.mks");
    CSymbolLibrary program;
    EXPECT_FALSE(program.LoadFolder(folder + "none/"));
    ASSERT_TRUE(program.LoadFolder(folder));
    EXPECT_EQ(program.size(), 3u);

    CSymbolLibrary drawing;
    // Three cases: "Arrow" has the same content as the program's symbol, "Valve" has one circle
    // more, and the last name contains path characters.
    auto same = MakeSymbol("Arrow", 5);
    auto different = MakeSymbol("Valve", 5);
    CElement* extra = different->GetContent()->AddNew();
    extra->SetCircle(1, 1, 1);
    auto hostile = MakeSymbol("../../evil/x", 5);
    drawing.AddOwned(same);
    drawing.AddOwned(different);
    drawing.AddOwned(hostile);
    const std::string valveBefore = ReadAll(folder + "Valve.mks");

    MessageRecorder recorder;
    recorder.answers.push_back(IDYES);
    // Counts the two symbols the program lacks. "Valve" and "Valve_1" are taken, so the changed
    // one becomes "Valve_2"; in "../../evil/x" each dot and slash turns into a dash, giving
    // "------evil-x".
    EXPECT_EQ(drawing.MergeIntoProgramLibrary(program, folder), 2);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(ReadAll(folder + "Valve.mks"), valveBefore);
    EXPECT_TRUE(std::filesystem::exists(folder + "Valve_2.mks"));
    EXPECT_TRUE(std::filesystem::exists(folder + "------evil-x.mks"));
    EXPECT_FALSE(std::filesystem::exists(dir.folder() + "evil"));
    EXPECT_TRUE(program.FindSymbol("Valve_2"));

    // Declined: nothing is written.
    CSymbolLibrary again;
    auto fresh = MakeSymbol("Gear", 3);
    again.AddOwned(fresh);
    MessageRecorder no;
    no.answers.push_back(IDNO);
    // Still returns 1 after the refusal, so the result counts the symbols offered, not the files
    // written.
    EXPECT_EQ(again.MergeIntoProgramLibrary(program, folder), 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "Gear.mks"));
}

TEST(Symbol, NestingThroughLineTypesIsBounded)
{
    // Each symbol's content holds a line type repeating the next symbol.
    auto build = [](int depth) {
        auto outer = MakeSymbol("L0", 5);
        CSymbol* current = outer.get();
        for (int i = 1; i < depth; ++i) {
            CLineType type("T");
            type.symbols.emplace_back(std::make_unique<CSymbolPattern>());
            CSymbol* inner = type.symbols.back()->symbol.get();
            inner->name = "L" + std::to_string(i);
            const int index = current->GetContent()->GetLineTypeTable()->Add(type);
            // Goes on from the table's entry, not from the local type, which is destroyed at the
            // end of each pass.
            current = current->GetContent()->GetLineTypeTable()->GetAt(index)->symbols.back()->symbol.get();
        }
        return outer;
    };
    MessageRecorder recorder;
    // Depth counts the outermost symbol too: 8 means L0 to L7. Reading must accept that and fail
    // at 40 without throwing.
    for (const auto& [depth, readable] : {std::pair{8, true}, std::pair{40, false}}) {
        const std::string bytes = SymbolBytes(*build(depth), true);
        CMemFile file(bytes);
        CSymbol read;
        EXPECT_EQ(read.Read(&file, true), readable) << depth;
        if (readable) {
            EXPECT_EQ(SymbolBytes(read, true), bytes);
        }
    }
}
