// Kernel memory: pooled small blocks and large ones, freed by the thread that
// took them or by another one.

#include "kernel/GeomKernel.h"
#include "kernel/curves/GkInternal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(GkMemory, BlocksOfEverySizeKeepTheirContentsThroughReallocation)
{
    std::vector<unsigned char*> blocks;
    for (size_t bytes : {0, 1, 8, 24, 56, 88, 200, 248, 249, 256, 4096}) {
        auto* block = static_cast<unsigned char*>(gk_mem_alloc(bytes));
        ASSERT_TRUE(block) << bytes;
        const size_t n = bytes == 0 ? 32 : bytes;
        std::memset(block, 0xA5, n);
        // Growing and shrinking across the pooled sizes keeps what fits.
        for (size_t to : {n + 1, size_t{16}, size_t{300}, n}) {
            auto* moved = static_cast<unsigned char*>(gk_mem_realloc(block, to));
            ASSERT_TRUE(moved);
            const size_t kept = std::min({n, to, size_t{16}});
            for (size_t i = 0; i < kept; ++i)
                EXPECT_EQ(moved[i], 0xA5) << bytes << " to " << to;
            std::memset(moved, 0xA5, to);
            block = moved;
        }
        blocks.push_back(block);
    }
    for (unsigned char* block : blocks)
        gk_mem_free(block);
    gk_mem_free(nullptr);
}

TEST(GkMemory, CurvesMadeOnOneThreadAreFreedOnAnother)
{
    // Many more than a slab holds, so that whole slabs empty on both sides.
    constexpr int kCount = 20000;
    std::vector<GkCurve*> made(kCount);
    std::thread maker([&] {
        for (int i = 0; i < kCount; ++i) {
            const GkPoint a{double(i), 0};
            const GkPoint b{double(i), 1};
            made[i] = gk_line_new(&a, &b);
        }
    });
    maker.join(); // the maker thread is gone: its blocks still free safely
    std::thread freer([&] {
        for (int i = 0; i < kCount; i += 2)
            gk_curve_free(made[i]);
    });
    for (int i = 1; i < kCount; i += 2)
        gk_curve_free(made[i]);
    freer.join();
    // This thread's pool takes back what other threads freed into it.
    std::vector<GkCurve*> again;
    std::thread other([&] {
        for (int i = 0; i < 1000; ++i) {
            const GkPoint a{0, double(i)};
            const GkPoint b{1, double(i)};
            again.push_back(gk_line_new(&a, &b));
        }
    });
    other.join();
    for (GkCurve* c : again)
        gk_curve_free(c);
    for (int i = 0; i < 1000; ++i) {
        const GkPoint a{0, 0};
        const GkPoint b{1, double(i)};
        GkCurve* c = gk_line_new(&a, &b);
        ASSERT_TRUE(c);
        GkPoint end;
        ASSERT_TRUE(gk_curve_end_point(c, &end));
        EXPECT_EQ(end.y, double(i));
        gk_curve_free(c);
    }
}

TEST(GkMemory, EmptiedSlabsServeOtherSizesAndAreReleasedOnRequest)
{
    // Whole slabs of one size empty, are taken by another size, then released.
    auto fill = [](size_t bytes, int count) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(gk_mem_alloc(bytes));
            EXPECT_TRUE(block);
            std::memset(block, i & 0xFF, bytes);
            blocks.push_back(block);
        }
        for (int i = 0; i < count; ++i)
            for (size_t k = 0; k < bytes; ++k)
                if (blocks[i][k] != (i & 0xFF)) {
                    ADD_FAILURE() << bytes << "-byte block " << i << " overwritten";
                    return blocks;
                }
        return blocks;
    };
    for (int round = 0; round < 2; ++round) {
        for (size_t bytes : {size_t{24}, size_t{200}, size_t{8}}) {
            for (unsigned char* block : fill(bytes, 20000))
                gk_mem_free(block);
        }
        gk_mem_release_cached();
    }
}

TEST(GkMemory, RecordRunsShareTheirClassWithSingleAndFreedRecords)
{
    // On a thread of its own, so that the runs start on untouched slabs.
    std::thread worker([] {
        std::vector<GkEdge*> records;
        for (int chain = 0; chain < 6; ++chain) {
            // Each run ends before all it wanted was taken: the rest goes back.
            gk::RecordRun<GkEdge> run(1000);
            for (int i = 0; i < 300 + 150 * chain; ++i) {
                records.push_back(run.take());
                if (i % 7 == 0)
                    records.push_back(gk::alloc_record<GkEdge>());
            }
            // Freed records go out before any run is carved again.
            if (chain == 2)
                for (size_t k = 0; k < records.size(); k += 3) {
                    gk::free_small(records[k]);
                    records[k] = nullptr;
                }
        }
        for (size_t k = 0; k < records.size(); ++k)
            if (records[k])
                std::memset(records[k], static_cast<int>(k & 0xFF), sizeof(GkEdge));
        for (size_t k = 0; k < records.size(); ++k) {
            if (!records[k])
                continue;
            const auto* bytes = reinterpret_cast<const unsigned char*>(records[k]);
            for (size_t b = 0; b < sizeof(GkEdge); ++b)
                if (bytes[b] != (k & 0xFF)) {
                    ADD_FAILURE() << "record " << k << " overlaps another";
                    break;
                }
            gk::free_small(records[k]);
        }
        gk_mem_release_cached();
    });
    worker.join();
}

} // namespace
