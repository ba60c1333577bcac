// Every DXF file LibreCAD ships, read and imported; the stored entities of
// each kind counted against what ezdxf reads from the same file.

#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

const char* kCorpusFolder = "/usr/share/librecad";

// Files whose counts are not compared, with the reason (paths relative to
// the corpus folder).
const std::map<std::string, std::string> kSkips = {};

// The store type each DXF kind becomes.
const std::map<std::string, int> kStoreTypeOfKind = {
    {"LINE", DXF_LINE},         {"POINT", DXF_POINT},         {"CIRCLE", DXF_CIRCLE},
    {"ELLIPSE", DXF_ELLIPSE},   {"TEXT", DXF_TEXT},           {"MTEXT", DXF_MTEXT},
    {"ARC", DXF_ARC},           {"SOLID", DXF_SOLID},         {"INSERT", DXF_INSERT},
    {"POLYLINE", DXF_POLYLINE}, {"LWPOLYLINE", DXF_POLYLINE}, {"3DFACE", DXF_POLYLINE},
    {"SPLINE", DXF_SPLINE},     {"LEADER", DXF_LEADER},       {"DIMENSION", DXF_DIMENSION},
};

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
        const size_t step = size_t(std::max(1, std::atoi(every)));
        std::vector<std::string> sample;
        for (size_t i = 0; i < files.size(); i += step)
            sample.push_back(files[i]);
        files.swap(sample);
    }
    return files;
}

// ezdxf's counts by store type, or the reason it rejected the file.
struct PeerCounts {
    std::map<int, int> counts;
    std::string error;
};

std::map<std::string, PeerCounts> EzdxfCounts(const std::vector<std::string>& files, const TempDir& dir)
{
    std::ofstream list(dir.file("files.txt"));
    for (const std::string& f : files)
        list << f << "\n";
    list.close();
    const std::string script = std::string(TF_DXF_TEST_DIR) + "/ezdxf_counts.py";
    const std::string output =
        RunCommand(std::string(kPython) + " " + script + " < " + dir.file("files.txt") + " 2>/dev/null");
    std::map<std::string, PeerCounts> peers;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        PeerCounts& peer = peers[line.substr(0, tab)];
        const std::string rest = line.substr(tab + 1);
        if (rest.rfind("ERROR", 0) == 0) {
            peer.error = rest;
            continue;
        }
        std::istringstream pairs(rest);
        std::string pair;
        while (pairs >> pair) {
            const size_t eq = pair.find('=');
            peer.counts[kStoreTypeOfKind.at(pair.substr(0, eq))] += std::stoi(pair.substr(eq + 1));
        }
    }
    return peers;
}

// Aborts the run, naming the file, when one file takes longer than the limit.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Run(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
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
    std::thread m_thread;
};

} // namespace

TEST(DxfCorpus, EveryLibreCadFileReadsAndImportsWithTheCountsEzdxfFinds)
{
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "LibreCAD's DXF files are not installed (scripts/setup installs librecad)";
    TempDir dir;
    const std::map<std::string, PeerCounts> peers = EzdxfCounts(files, dir);
    ASSERT_EQ(peers.size(), files.size()) << "ezdxf did not answer for every file";
    MessageRecorder messages; // layers naming missing line types are taken on
    Watchdog watchdog(std::chrono::seconds(60));
    int compared = 0, skipped = 0;
    for (const std::string& path : files) {
        watchdog.Start(path);
        const std::string relative = path.substr(std::string(kCorpusFolder).size() + 1);
        CDxfDrawing dxf;
        ASSERT_TRUE(dxf.Create());
        ASSERT_TRUE(dxf.Load(path)) << relative;
        CDDKCurves list;
        dxf.ImportBlocks(list, false);
        dxf.ImportEntities(list);
        const PeerCounts& peer = peers.at(path);
        const auto skip = kSkips.find(relative);
        if (skip != kSkips.end() || !peer.error.empty()) {
            ++skipped;
            continue;
        }
        ++compared;
        EXPECT_EQ(CountStoreTypes(*dxf.Handle()), peer.counts) << relative;
    }
    std::cout << "DXF corpus: " << files.size() << " files, " << compared << " compared with ezdxf, "
              << skipped << " skipped\n";
}
