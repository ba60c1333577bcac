// The machining code of every stored CAM drawing of the tests through every
// shipped post-processor, the tests' post file and posts that use the rarer
// parts of a format (decimal comma, zero padding, scale, inline formats,
// six decimals), pinned byte for byte: each program's length and FNV-1a
// hash as the writer gave them when the table was made. Any written byte
// that changes shows here; a change meant comes with its new line, which
// the failure prints.
#include "PostFixture.h"
#include "StoredDrawing.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Fnv1a.h"
#include "drawing/files/CamDrawing.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The posts tested from here are whichever .con files the folder holds, so adding one means adding
// a kPinned line for each drawing.
const std::string kPostFolder = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/";

// Posts written by the test, each with its name.
const struct {
    // Serves both as the file name the text is written under and as the post's part of the kPinned
    // key, so it must differ from the names of the posts in the two folders.
    const char* name;
    // The whole file in keyword syntax. In the width field 09,3 asks for at least nine characters,
    // zeros in front and a comma before three decimals, so 12.5 becomes 00012,500. A width of 1
    // without a point gives six decimals, as printf does for %1f. The field after the width is the
    // scale, such as -1 for X in scaled_inline.con, and the same fields may stand inside a
    // template, where they apply to that place.
    const char* text;
} kTextPosts[] = {
    {"comma_zeros.con",
     "DESCRIPTION=comma and zeros\nFILE_EXTENSION=nc\nEND_OF_LINE=[13][10]\n"
     "FORMAT=[X||X|09,3]\nFORMAT=[Y||Y|8,2]\nFORMAT=[Z||Z|07.4]\nFORMAT=[I||I|1,5]\nFORMAT=[J||J|06.1]\n"
     "FORMAT=[F||F|05.0]\nFORMAT=[S||S|1.0]\nFORMAT=[T||T|02.0]\n"
     "START=G21 G90\nSTART=[T] M6\nSTART=[S] M3\nTOOLCHANGE=[T] M6\n"
     "RAPID_RATE_MOVE=G0 [X] [Y] [Z]\nRETRACT_MOVE=G0 [Z]\nFEED_RATE_MOVE=G1 [X] [Y] [Z] [F]\n"
     "PLUNGE_RATE_MOVE=G1 [Z] [F]\nCW_ARC_MOVE=G2 [X] [Y] [I] [J] [F]\nCCW_ARC_MOVE=G3 [X] [Y] [I] [J] [F]\n"
     "END=M2\n"},
    {"scaled_inline.con",
     "DESCRIPTION=scaled and inline\nFILE_EXTENSION=nc\nEND_OF_LINE=[13][10]\nUNITS=INCH\n"
     "FORMAT=[X||X|1.4|-1]\nFORMAT=[Y|#|Y|1.2|10]\nFORMAT=[Z||Z|1.17]\nFORMAT=[F||F|1.3|0.5]\n"
     "START=G20 G90 [XH|||1.1] [YH|||.2] [ZH||H|12.6]\nSTART=[S|||1.1] M3\n"
     "RAPID_RATE_MOVE=G0 [X] [Y|||3.0|100] [Z]\nRETRACT_MOVE=G0 [Z|#|Z|.1]\n"
     "FEED_RATE_MOVE=G1 [X] [Y] [Z] [F]\nPLUNGE_RATE_MOVE=G1 [Z||Z|1.0|1000] [F]\n"
     "CW_ARC_MOVE=G2 [X] [Y] [IA||A|1.3] [JA||B|1.3] [F]\nCCW_ARC_MOVE=G3 [X] [Y] R[Radius|||1.5] [F]\n"
     "END=G0 [XMAX] [YMIN|||1,4] [ZSIZE]\nEND=M2\n"},
    {"numbered_six_decimals.con",
     "DESCRIPTION=numbered, six decimals\nFILE_EXTENSION=nc\nEND_OF_LINE=[10]\n"
     "LINE_NUM_START=5\nLINE_NUM_INCREMENT=5\nLINE_NUM_MAXIMUM=9995\n"
     "FORMAT=[N||N|04.0]\nFORMAT=[X||X|1]\nFORMAT=[Y||Y|0]\nFORMAT=[Z||Z|20.9]\nFORMAT=[I||I|.0]\n"
     "FORMAT=[J||J|99.30]\nFORMAT=[F||F|1.1]\n"
     "START=N[N] G21\nTOOLCHANGE=N[N] T[T] M6\nRAPID_RATE_MOVE=N[N] G0 [X] [Y] [Z]\n"
     "FEED_RATE_MOVE=N[N] G1 [X] [Y] [Z] [F]\nCW_ARC_MOVE=N[N] G2 [X] [Y] [I] [J]\n"
     "CCW_ARC_MOVE=N[N] G3 [X] [Y] [I] [J]\nEND=N[N] M2\n"},
};

// The files of a folder with an extension, by name.
std::vector<fs::path> FilesIn(const std::string& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    // Looks at this folder only, not at folders inside it. The extension includes its dot and is
    // compared with its case; a folder that doesn't exist throws.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    // The directory gives its entries in no fixed order. Sorting makes the pairs run, and the
    // failures print, in the same order on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// (drawing, post) -> the program's length and hash; -1 for no file written.
struct Pinned {
    // Signed, so that -1 can stand for no program and stay distinct from a program of 0 bytes.
    long long bytes;
    // The length alone would miss changes that swap one digit for another: literal_moves.mk2 and
    // offset_pocket_exact_radius.mk2 both give 2632 bytes through comma_zeros.con but have
    // different hashes. Where nothing was written the hash is that of no bytes, so the lines with
    // -1 share one value.
    uint64_t hash;
};
// The keys are file names without folders, so the table holds wherever the sources and the test's
// own folder lie. The lines have the form the failure message prints and can be pasted in as they
// are. A map keeps a key once, so a pair entered twice counts once in the size compared at the end
// of the test.
const std::map<std::pair<std::string, std::string>, Pinned> kPinned = {
    {{"circle_lines_tolerance_1.mk2", "comma_zeros.con"}, {1352, 0xfa1635f3c2d07b17u}},
    {{"circle_lines_tolerance_1.mk2", "gcode_arc_inch.con"}, {1308, 0x682bb10f7110e0cfu}},
    {{"circle_lines_tolerance_1.mk2", "gcode_arc_mm.con"}, {1288, 0xe99901d96f9db151u}},
    {{"circle_lines_tolerance_1.mk2", "gcode_arc_mm_1decimal.con"}, {967, 0x8fa60049a5a2a599u}},
    {{"circle_lines_tolerance_1.mk2", "gcode_lines_mm.con"}, {2876, 0x8a5ffc5e6935df1au}},
    {{"circle_lines_tolerance_1.mk2", "numbered_six_decimals.con"}, {2895, 0x862425ce74527c2bu}},
    {{"circle_lines_tolerance_1.mk2", "scaled_inline.con"}, {1410, 0x1e0e5114e8158dfbu}},
    {{"coarse_post_slant.mk2", "comma_zeros.con"}, {541, 0x4b5aef25cb5c0503u}},
    {{"coarse_post_slant.mk2", "gcode_arc_inch.con"}, {553, 0x84efd18affea6e5eu}},
    {{"coarse_post_slant.mk2", "gcode_arc_mm.con"}, {542, 0x221beb90046f3301u}},
    {{"coarse_post_slant.mk2", "gcode_arc_mm_1decimal.con"}, {419, 0x5015f3d7e26252cdu}},
    {{"coarse_post_slant.mk2", "gcode_lines_mm.con"}, {617, 0xf4f8927ffa14f448u}},
    {{"coarse_post_slant.mk2", "numbered_six_decimals.con"}, {992, 0x16418cd42e6c0e59u}},
    {{"coarse_post_slant.mk2", "scaled_inline.con"}, {658, 0xbfc139a76f9dcf48u}},
    {{"literal_moves.mk2", "comma_zeros.con"}, {2632, 0x3fd9db43cb697fa0u}},
    {{"literal_moves.mk2", "gcode_arc_inch.con"}, {2592, 0x670f84e4fdb5279au}},
    {{"literal_moves.mk2", "gcode_arc_mm.con"}, {2486, 0x8b8938c4d354ebc5u}},
    {{"literal_moves.mk2", "gcode_arc_mm_1decimal.con"}, {1904, 0x611fb8f2a764af43u}},
    {{"literal_moves.mk2", "gcode_lines_mm.con"}, {2663, 0x74c923c5782a8458u}},
    {{"literal_moves.mk2", "numbered_six_decimals.con"}, {4209, 0x623da203a10072efu}},
    {{"literal_moves.mk2", "scaled_inline.con"}, {3296, 0x13a379cdd92066dbu}},
    {{"offset_pocket_exact_radius.mk2", "comma_zeros.con"}, {2632, 0xdb552c65fbd97ab7u}},
    {{"offset_pocket_exact_radius.mk2", "gcode_arc_inch.con"}, {2592, 0x08886ab751c606b0u}},
    {{"offset_pocket_exact_radius.mk2", "gcode_arc_mm.con"}, {2486, 0xe26c8924bb3f44e2u}},
    {{"offset_pocket_exact_radius.mk2", "gcode_arc_mm_1decimal.con"}, {1904, 0x52b37959a61f5ebcu}},
    {{"offset_pocket_exact_radius.mk2", "gcode_lines_mm.con"}, {2663, 0x283acf7ffabf9b49u}},
    {{"offset_pocket_exact_radius.mk2", "numbered_six_decimals.con"}, {4209, 0x5dc8c2c9914da390u}},
    {{"offset_pocket_exact_radius.mk2", "scaled_inline.con"}, {3296, 0x1bdeb1399285502fu}},
    {{"pocket_then_inner_profile.mk2", "comma_zeros.con"}, {5656, 0x6f09f9a906ea03a0u}},
    {{"pocket_then_inner_profile.mk2", "gcode_arc_inch.con"}, {5519, 0x2f23c010788ba175u}},
    {{"pocket_then_inner_profile.mk2", "gcode_arc_mm.con"}, {5336, 0x8f783ff346c0fbd5u}},
    {{"pocket_then_inner_profile.mk2", "gcode_arc_mm_1decimal.con"}, {4079, 0xa8c7575d9474de1bu}},
    {{"pocket_then_inner_profile.mk2", "gcode_lines_mm.con"}, {5727, 0xf75f93336f8720a2u}},
    {{"pocket_then_inner_profile.mk2", "numbered_six_decimals.con"}, {9021, 0xe1362f2785fa0868u}},
    {{"pocket_then_inner_profile.mk2", "scaled_inline.con"}, {7058, 0xeb900e68260d1adeu}},
    {{"predrill_then_large.mk2", "comma_zeros.con"}, {1953, 0xe824516b96712702u}},
    {{"predrill_then_large.mk2", "gcode_arc_inch.con"}, {1886, 0x5b7df32dc2543191u}},
    {{"predrill_then_large.mk2", "gcode_arc_mm.con"}, {1827, 0x36dc039b4c99a938u}},
    {{"predrill_then_large.mk2", "gcode_arc_mm_1decimal.con"}, {1362, 0xedb607760b96775du}},
    {{"predrill_then_large.mk2", "gcode_lines_mm.con"}, {3908, 0x38ee0484f217093au}},
    {{"predrill_then_large.mk2", "numbered_six_decimals.con"}, {3680, 0x1f08a09f258e929eu}},
    {{"predrill_then_large.mk2", "scaled_inline.con"}, {2190, 0xf5547b2bdfbf81d9u}},
    {{"rapid_beside_groove.mk2", "comma_zeros.con"}, {840, 0xdda527e26768c4ceu}},
    {{"rapid_beside_groove.mk2", "gcode_arc_inch.con"}, {821, 0xcb328b80b0bf4c00u}},
    {{"rapid_beside_groove.mk2", "gcode_arc_mm.con"}, {809, 0x3ae3e774d1014988u}},
    {{"rapid_beside_groove.mk2", "gcode_arc_mm_1decimal.con"}, {614, 0x913efd5d3f932a38u}},
    {{"rapid_beside_groove.mk2", "gcode_lines_mm.con"}, {885, 0x5447854f923b6dacu}},
    {{"rapid_beside_groove.mk2", "numbered_six_decimals.con"}, {1467, 0xa7e4e57d450e3f4cu}},
    {{"rapid_beside_groove.mk2", "scaled_inline.con"}, {1025, 0x3aea839d5fd33543u}},
    {{"small_then_large_same_centre.mk2", "comma_zeros.con"}, {3160, 0x551acc72507597e5u}},
    {{"small_then_large_same_centre.mk2", "gcode_arc_inch.con"}, {3072, 0x38a124df1f387c9du}},
    {{"small_then_large_same_centre.mk2", "gcode_arc_mm.con"}, {2959, 0x4a904a135f0233f7u}},
    {{"small_then_large_same_centre.mk2", "gcode_arc_mm_1decimal.con"}, {2218, 0xc600612a63230969u}},
    {{"small_then_large_same_centre.mk2", "gcode_lines_mm.con"}, {10930, 0x60bae535914b40c4u}},
    {{"small_then_large_same_centre.mk2", "numbered_six_decimals.con"}, {6241, 0x5e7b445268fbea9du}},
    {{"small_then_large_same_centre.mk2", "scaled_inline.con"}, {3442, 0xc28e419f62c4b928u}},
    {{"stock_thickness_0.mk2", "comma_zeros.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_0.mk2", "gcode_arc_inch.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_0.mk2", "gcode_arc_mm.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_0.mk2", "gcode_arc_mm_1decimal.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_0.mk2", "gcode_lines_mm.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_0.mk2", "numbered_six_decimals.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_0.mk2", "scaled_inline.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "comma_zeros.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "gcode_arc_inch.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "gcode_arc_mm.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "gcode_arc_mm_1decimal.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "gcode_lines_mm.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "numbered_six_decimals.con"}, {-1, 0xcbf29ce484222325u}},
    {{"stock_thickness_1e-9.mk2", "scaled_inline.con"}, {-1, 0xcbf29ce484222325u}},
    {{"tool_change_move.mk2", "comma_zeros.con"}, {3007, 0xb7424e7230a133b4u}},
    {{"tool_change_move.mk2", "gcode_arc_inch.con"}, {2968, 0xfff1c128df0cc9b6u}},
    {{"tool_change_move.mk2", "gcode_arc_mm.con"}, {2847, 0x0b960341096703abu}},
    {{"tool_change_move.mk2", "gcode_arc_mm_1decimal.con"}, {2178, 0x94aaf5fe296db879u}},
    {{"tool_change_move.mk2", "gcode_lines_mm.con"}, {3065, 0xa68e4f2f81e96539u}},
    {{"tool_change_move.mk2", "numbered_six_decimals.con"}, {4861, 0xa6f3e17b73b141a7u}},
    {{"tool_change_move.mk2", "scaled_inline.con"}, {3730, 0x3ad510758b2d9b2du}},
    {{"tool_wall.mk2", "comma_zeros.con"}, {2300, 0xeff4b992b66d84f4u}},
    {{"tool_wall.mk2", "gcode_arc_inch.con"}, {2251, 0xf6ea0c74d9ac64b8u}},
    {{"tool_wall.mk2", "gcode_arc_mm.con"}, {2164, 0x3ead0c6f18ca302eu}},
    {{"tool_wall.mk2", "gcode_arc_mm_1decimal.con"}, {1627, 0xcd18e7d3295e4d68u}},
    {{"tool_wall.mk2", "gcode_lines_mm.con"}, {53037, 0x559c4f1c1e3e7916u}},
    {{"tool_wall.mk2", "numbered_six_decimals.con"}, {5288, 0xf8b094a85557f237u}},
    {{"tool_wall.mk2", "scaled_inline.con"}, {2226, 0x8610d53c2481be72u}},
    {{"two_cutters_one_number.mk2", "comma_zeros.con"}, {-1, 0xcbf29ce484222325u}},
    {{"two_cutters_one_number.mk2", "gcode_arc_inch.con"}, {-1, 0xcbf29ce484222325u}},
    {{"two_cutters_one_number.mk2", "gcode_arc_mm.con"}, {-1, 0xcbf29ce484222325u}},
    {{"two_cutters_one_number.mk2", "gcode_arc_mm_1decimal.con"}, {-1, 0xcbf29ce484222325u}},
    {{"two_cutters_one_number.mk2", "gcode_lines_mm.con"}, {-1, 0xcbf29ce484222325u}},
    {{"two_cutters_one_number.mk2", "numbered_six_decimals.con"}, {-1, 0xcbf29ce484222325u}},
    {{"two_cutters_one_number.mk2", "scaled_inline.con"}, {-1, 0xcbf29ce484222325u}},
};

// Adds nothing to the fixture; it gives the test a suite name of its own while keeping the folder
// and the message collector of PostTest.
class ProgramBytes : public PostTest
{};

// Each pair of drawing and post gets a full run of its own: open the drawing, load the post, write
// the program, then compare length and hash with the table. A changed or missing entry is recorded
// and the loop goes on, so a single run prints the new lines for the whole table.
TEST_F(ProgramBytes, EveryDrawingThroughEveryPostWritesThePinnedBytes)
{
    std::vector<fs::path> posts = FilesIn(kPostFolder, ".con");
    const std::vector<fs::path> testPosts = FilesIn(kMachiningData, ".con");
    posts.insert(posts.end(), testPosts.begin(), testPosts.end());
    // Counted before the posts from kTextPosts join, so a folder that lost its files can't be
    // hidden by them.
    ASSERT_GE(posts.size(), 4u);
    for (const auto& p : kTextPosts) {
        // The post-processor loads from a path, so the texts have to become files first.
        WriteAll(dir.file(p.name), p.text);
        posts.push_back(dir.file(p.name));
    }
    const std::vector<fs::path> drawings = FilesIn(kMachiningData, ".mk2");
    // With no drawings the loops would check nothing, and the failure would show only as a wrong
    // count at the end.
    ASSERT_FALSE(drawings.empty());
    // Counts the pairs that have a line in the table. With 13 drawings and 7 posts that is 91, the
    // size of kPinned; take one drawing away and 84 remain, which uncovers its 7 leftover lines.
    size_t checked = 0;
    for (const fs::path& drawingFile : drawings)
        for (const fs::path& postFile : posts) {
            const std::string drawingName = drawingFile.filename().string();
            const std::string postName = postFile.filename().string();
            // Names the pair in any failure below, including those of the ASSERT lines, which say
            // nothing of it themselves.
            SCOPED_TRACE(drawingName + " through " + postName);
            // Drawing and post are made anew for each pair, so nothing a run changes in them can
            // reach the next and no result depends on the order.
            CCamDrawing drawing;
            // ASSERT ends the whole test here: without a loaded drawing the remaining steps would
            // pin a meaningless result.
            ASSERT_TRUE(drawing.OpenFile(drawingFile.string(), true, 0));
            // The unit must be known before Load, which works out the unit factor from it and from
            // the post's own UNITS.
            CPostProcessor post(drawing.IsInches() ? 1 : 0);
            ASSERT_TRUE(post.Load(postFile.string()));
            // The bytes alone: a program the guard refuses is pinned too.
            post.LeaveMaterialGuardOut();
            const std::string program = dir.file("program.nc");
            // The pairs share one output path. Removing the file first keeps the program of the
            // previous pair from being taken for this one's; a file that isn't there is no error.
            fs::remove(program);
            // Any result other than written counts as no program, whatever the reason, and is
            // pinned as -1.
            const bool written =
                WriteToolpathsMachiningCode(drawing, post, {}, -1, program) == EOutputResult::written;
            // Some pairs are expected to be refused, and a refusal may come with messages. They
            // are not judged here, and clearing them keeps them from piling up over the runs.
            messages.messages.clear();
            const std::string bytes = written ? ReadAll(program) : std::string();
            // The cast gives both branches a signed type. With the unsigned size left as it is, -1
            // would first turn into the largest size_t value.
            const Pinned now{written ? (long long)bytes.size() : -1, Fnv1a(bytes.data(), bytes.size())};
            char line[256];
            // Writes the pair as a line of kPinned. The width of 16 keeps leading zeros, as in
            // 0x08886ab751c606b0, and PRIx64 supplies the right length for uint64_t on each
            // platform. Output too long for the buffer would be cut, not run over.
            std::snprintf(line, sizeof line, "    {{\"%s\", \"%s\"}, {%lld, 0x%016" PRIx64 "u}},",
                          drawingName.c_str(), postName.c_str(), now.bytes, now.hash);
            const auto pinned = kPinned.find({drawingName, postName});
            if (pinned == kPinned.end()) {
                ADD_FAILURE() << "not pinned; its line:\n" << line;
                // An unpinned pair is skipped before the count, so it fails by its own message and
                // doesn't make up for a leftover line.
                continue;
            }
            // Counted before the comparison, so a changed program doesn't also upset the final
            // count, which is only about lines without a pair.
            ++checked;
            EXPECT_TRUE(pinned->second.bytes == now.bytes && pinned->second.hash == now.hash)
                << "the program changed; its line now:\n"
                << line;
        }
    // No line of the table is left over from a drawing or post gone.
    EXPECT_EQ(checked, kPinned.size());
}

} // namespace
