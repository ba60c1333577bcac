// Every DXF file LibreCAD ships, read and imported, compared with ezdxf's
// reading of the same file kept in data/librecad_ezdxf.tsv (made by
// ezdxf_librecad.py, which says what it holds): the stored entities of each
// kind, every entity either kept or told, and the extents of the drawing's
// geometry (texts aside) within a millionth of its size. Files the table was
// not made from (another LibreCAD) are passed over and counted.

#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"
#include "dxf/import/DxfImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// Without a trailing slash: the test cuts this length plus one off each path to get the relative
// name.
const char* kCorpusFolder = "/usr/share/librecad";

// Files whose import differs from ezdxf's reading, with the reason (paths
// relative to the corpus folder). Each must still differ.
const std::map<std::string, std::string> kDiffer = {
    {"library/kinetics/kin116.dxf", "its two SPLINEs come in as polylines within the program's geometric "
                                    "tolerance (0.02 mm): the extents are 0.001 mm inside the curves'"},
};

// The store type each DXF kind the reader keeps becomes.
const std::map<std::string, int> kStoreTypeOfKind = {
    {"LINE", DXF_LINE},         {"POINT", DXF_POINT},         {"CIRCLE", DXF_CIRCLE},
    {"ELLIPSE", DXF_ELLIPSE},   {"TEXT", DXF_TEXT},           {"MTEXT", DXF_MTEXT},
    {"ARC", DXF_ARC},           {"SOLID", DXF_SOLID},         {"INSERT", DXF_INSERT},
    {"POLYLINE", DXF_POLYLINE}, {"LWPOLYLINE", DXF_POLYLINE}, {"3DFACE", DXF_POLYLINE},
    {"SPLINE", DXF_SPLINE},     {"LEADER", DXF_LEADER},       {"DIMENSION", DXF_DIMENSION},
    {"ATTDEF", DXF_ATTDEF},
};

// The 64-bit FNV-1a hash: each byte is xored in first, then multiplied, wrapping modulo 2^64. It
// has to stay the function the table's third column was made with, or no file would match its row.
uint64_t Fnv(const std::string& bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Starts inside out, so the first Add sets all four sides and a box nothing was added to is Empty.
// A vertical line, with left equal to right, is not empty.
struct Box {
    double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    bool Empty() const { return left > right; }
    void Add(const CDoubleRect& r)
    {
        left = std::min(left, r.left);
        right = std::max(right, r.right);
        bottom = std::min(bottom, r.bottom);
        top = std::max(top, r.top);
    }
};

// ezdxf's reading of one file.
struct Peer {
    size_t size = 0;
    uint64_t hash = 0;
    // Not empty when ezdxf could not read the file; counts and extents then keep their defaults.
    std::string error;
    std::map<std::string, size_t> counts; // by DXF kind
    Box extents;
};

// Columns are split at tabs: relative path, size, hash in hex, then either kind=count pairs and
// the extents, or ERROR and its message. A table that cannot be opened comes back empty, which the
// test asserts against.
std::map<std::string, Peer> Table()
{
    std::ifstream in(std::string(TF_DXF_TEST_DIR) + "/data/librecad_ezdxf.tsv");
    std::map<std::string, Peer> table;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '\t');)
            fields.push_back(f);
        if (fields.size() < 5)
            continue;
        Peer& peer = table[fields[0]];
        peer.size = std::stoull(fields[1]);
        peer.hash = std::stoull(fields[2], nullptr, 16);
        if (fields[3] == "ERROR") {
            peer.error = fields[4];
            continue;
        }
        std::istringstream pairs(fields[3]);
        for (std::string pair; pairs >> pair;) {
            // "LINE=12" splits at 4 into the kind LINE and the count 12.
            const size_t eq = pair.find('=');
            peer.counts[pair.substr(0, eq)] = std::stoull(pair.substr(eq + 1));
        }
        std::istringstream box(fields[4]);
        // A field that does not start with a number stops the reading there and leaves right at
        // minus infinity, so the box is still Empty.
        box >> peer.extents.left >> peer.extents.bottom >> peer.extents.right >> peer.extents.top;
    }
    return table;
}

// A missing folder sets ec and gives no files, on which the test skips itself. The sort is needed
// because a directory is walked in no set order, and the sample below picks by position.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(kCorpusFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (it->is_regular_file() && extension == ".dxf")
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    // A sample, for the runs that cannot afford the whole corpus.
    if (const char* every = std::getenv("TF_DXF_CORPUS_EVERY")) {
        // A value that is no number reads as 0 and is raised to 1, which keeps the whole corpus.
        // With 10, a list of 25 files gives those at 0, 10 and 20.
        const size_t step = size_t(std::max(1, std::atoi(every)));
        std::vector<std::string> sample;
        for (size_t i = 0; i < files.size(); i += step)
            sample.push_back(files[i]);
        files.swap(sample);
    }
    return files;
}

// The extents of the drawing's geometry: its elements and its inserts'
// pieces, texts aside.
Box GeometryExtents(CDDKCurves& list)
{
    Box box;
    const auto add = [&box](CElement& e) {
        const int16_t kind = e.GetKind();
        // Elements without a first curve are passed over along with the texts, so they cannot
        // stretch the box.
        if (kind == ELEM_TEXT || kind == ELEM_TEXT2 || kind == ELEM_ATTRIBUTE || !e.GetCurve(0))
            return;
        CDoubleRect r;
        e.GetBoundingRect(r);
        box.Add(r);
    };
    for (CElement* e : list) {
        if (!e->GetBlockInsertData()) {
            add(*e);
            continue;
        }
        // An insert counts through the pieces built for it, not through a rectangle of its own.
        // The list lives for this one insert; only the rectangles of its pieces are carried on
        // into the box.
        CDDKCurves pieces(&list);
        e->BuildBlockInsert(&pieces, 0, -1, -1, -1, nullptr);
        for (CElement* piece : pieces)
            add(*piece);
    }
    return box;
}

// What differs between the import and ezdxf's reading, "" when nothing.
std::string Differences(const DxfStore& store, const DxfImportLeftOut& imported, const Peer& peer, Box ours)
{
    std::ostringstream out;
    std::map<int, int> stored;
    std::map<std::string, size_t> byName; // ezdxf's counts by the name the import tells them by
    for (const auto& [kind, count] : peer.counts) {
        const auto type = kStoreTypeOfKind.find(kind);
        if (type != kStoreTypeOfKind.end()) {
            // Several kinds can share a store type, so counts are summed: POLYLINE=2, LWPOLYLINE=3
            // and 3DFACE=1 make 6 of DXF_POLYLINE.
            stored[type->second] += int(count);
            byName[dxf_store_type_name(uint16_t(type->second))] += count;
        } else {
            byName[kind] += count;
        }
    }
    // The whole maps are compared, so a type found on one side only differs too.
    if (CountStoreTypes(store) != stored)
        out << " stored kinds differ;";
    // Every entity is kept or told: by its kind, or among what is told of
    // all kinds.
    const DxfReadLeftOut& read = store.leftOut;
    // Entities no per-kind count explains. With LINE=10, 7 kept and 1 unmade, 2 remain, and the
    // totals told without a usable kind must add up to them.
    size_t unaccounted = 0;
    for (const auto& [name, count] : byName) {
        // The name is copied into a capture of its own because a structured binding cannot be
        // captured directly before C++20.
        const auto at = [name = name](const std::map<std::string, size_t>& m) {
            const auto it = m.find(name);
            return it == m.end() ? size_t(0) : it->second;
        };
        const size_t accounted = at(imported.kept) + at(imported.unmade) + at(read.kinds);
        // Reported apart, since subtracting the larger count would wrap around in size_t.
        if (accounted > count)
            out << " " << name << " " << accounted << " kept or told of " << count << ";";
        else
            unaccounted += count - accounted;
    }
    size_t beyondLimit = 0;
    for (const auto& [kind, count] : imported.beyondLimit)
        beyondLimit += count;
    const size_t toldOfAll = imported.hiddenLayer + beyondLimit + imported.emptyBlockInserts +
                             read.scaledToNothing + read.refusedBlockEntities;
    if (unaccounted != toldOfAll)
        out << " " << unaccounted << " neither kept nor told by kind, " << toldOfAll << " told of all kinds;";
    const Box& theirs = peer.extents;
    // Two empty boxes agree; only when both hold something are their sides measured.
    if (ours.Empty() != theirs.Empty()) {
        out << " extents " << (ours.Empty() ? "none" : "some") << " against ezdxf's "
            << (theirs.Empty() ? "none" : "some") << ";";
    } else if (!ours.Empty()) {
        // The floor of 1e-9 keeps the size above zero for a drawing that is a single point, since
        // the gap is divided by it below.
        const double size = std::max({theirs.right - theirs.left, theirs.top - theirs.bottom, 1e-9});
        const double gap =
            std::max({std::fabs(ours.left - theirs.left), std::fabs(ours.right - theirs.right),
                      std::fabs(ours.bottom - theirs.bottom), std::fabs(ours.top - theirs.top)});
        // For a drawing 200 wide and 100 high the size is 200, so no side may be off by more than
        // 0.0002.
        if (gap > 1e-6 * size)
            out << " extents off by " << gap / size << " of the size;";
    }
    return out.str();
}

// Aborts the run, naming the file, when one file takes longer than the limit.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Run(); }) {}
    // The lock is let go before the join, because Run needs the mutex to wake and see m_done.
    // Without the join, destroying a running std::thread would end the program.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Restarts the clock for the next file. Nothing stops it between files, so the last one is
    // timed until the watchdog is destroyed.
    void Start(const std::string& file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_file = file;
        m_started = std::chrono::steady_clock::now();
        m_wake.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            // Waiting releases the mutex, so Start and the destructor can get in. Both conditions
            // are tested again after each wake, which makes an early or spurious one harmless; a
            // file over the limit is noticed about 200 ms late at most. Until the first Start,
            // m_file is empty and nothing is timed.
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            if (!m_file.empty() && std::chrono::steady_clock::now() - m_started > m_limit) {
                std::cerr << "DXF corpus: " << m_file << " took longer than " << m_limit.count() << " s\n";
                std::abort();
            }
        }
    }

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_file;
    std::chrono::steady_clock::time_point m_started;
    bool m_done = false;
    // Must stay the last member: members are built in the order declared, and Run uses the mutex,
    // the condition and the fields above as soon as the thread starts.
    std::thread m_thread;
};

} // namespace

// Each file is loaded and imported, even one the table does not know or ezdxf rejects, so a failed
// load fails the test for any of them. Only files whose size and hash match their row are then
// compared.
TEST(DxfCorpus, EveryLibreCadFileImportsAsEzdxfReadsIt)
{
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "LibreCAD's DXF files are not installed (scripts/setup installs librecad)";
    const std::map<std::string, Peer> table = Table();
    ASSERT_FALSE(table.empty());
    MessageRecorder messages; // layers naming missing line types are taken on
    Watchdog watchdog(std::chrono::seconds(60));
    size_t compared = 0, rejected = 0, unknown = 0;
    for (const std::string& path : files) {
        watchdog.Start(path);
        const std::string relative = path.substr(std::string(kCorpusFolder).size() + 1);
        // Binary, so that size and hash are those of the bytes on disk.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CDxfDrawing dxf;
        ASSERT_TRUE(dxf.Create());
        ASSERT_TRUE(dxf.Load(path)) << relative;
        CDDKCurves list;
        DxfImportLeftOut leftOut;
        // The blocks come in before the entities, whose inserts name them. Both calls get the same
        // leftOut, which Differences then weighs against ezdxf's counts.
        dxf.ImportBlocks(list, false, &leftOut);
        dxf.ImportEntities(list, {}, &leftOut);
        const auto peer = table.find(relative);
        // The hash is worked out only when the path is known and the size agrees.
        if (peer == table.end() || peer->second.size != bytes.size() || peer->second.hash != Fnv(bytes)) {
            ++unknown;
            continue;
        }
        if (!peer->second.error.empty()) {
            ++rejected;
            continue;
        }
        ++compared;
        const std::string differences =
            Differences(*dxf.Handle(), leftOut, peer->second, GeometryExtents(list));
        const auto listed = kDiffer.find(relative);
        if (listed == kDiffer.end())
            EXPECT_EQ(differences, "") << relative;
        else
            EXPECT_NE(differences, "") << relative << " no longer differs (" << listed->second << ")";
    }
    std::cout << "DXF corpus: " << files.size() << " files, " << compared << " compared with ezdxf, "
              << rejected << " that ezdxf rejects, " << unknown << " not in the table\n";
    if (compared == 0)
        GTEST_SKIP() << "The table was made from another LibreCAD: run ezdxf_librecad.py beside this test";
}
