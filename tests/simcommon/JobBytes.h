/*
 * Builds simulator job records in memory for the tests. JobBytes appends one value at a time and
 * returns itself, so that calls chain in the order of the layout. The free functions use it to
 * write a height grid, a three-axis job or a four-axis job, field by field, so padding in the
 * structs does not reach the bytes.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Builds a record byte by byte in the documented little-endian layout.
class JobBytes
{
public:
    JobBytes& u32(uint32_t v)
    {
        // Shifting puts the low byte first whatever the host's byte order: 0x01020304 becomes 04
        // 03 02 01.
        for (int i = 0; i < 4; ++i)
            m_bytes += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    JobBytes& i32(int32_t v) { return u32(uint32_t(v)); }
    JobBytes& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    JobBytes& f64(double v)
    {
        uint64_t b = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            m_bytes += char((b >> (8 * i)) & 0xFF);
        return *this;
    }
    JobBytes& u8(uint8_t v)
    {
        m_bytes += char(v);
        return *this;
    }
    JobBytes& str(const std::string& s)
    {
        // The length goes first and no terminator follows, so "v1.00" takes 4 + 5 = 9 bytes.
        u32(uint32_t(s.size()));
        m_bytes += s;
        return *this;
    }
    JobBytes& raw(const std::string& s)
    {
        m_bytes += s;
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

struct Point3 {
    double x, y, z;
    uint8_t move;
};

// A height grid stream: cols x rows cells over the bounds.
inline JobBytes& GridStream(JobBytes& b, int32_t cols, int32_t rows, double top, double left, double right,
                            double bottom, double topY, const std::vector<float>& cells)
{
    // The number of cells is not checked against cols * rows; the caller has to pass them
    // matching, row by row.
    b.str("v1.00").i32(cols).i32(rows).f64(top).f64(left).f64(right).f64(bottom).f64(topY);
    for (float h : cells)
        b.f32(h);
    return b;
}

// A three-axis job: the stock header, the positions, the marks, then the grid.
inline JobBytes ThreeAxisJob(const std::vector<float>& header, const std::vector<Point3>& points,
                             const std::vector<uint32_t>& marks)
{
    JobBytes b;
    b.str("v1.00");
    // No count is written for the header, so the caller must pass as many values as the reader
    // expects.
    for (float v : header)
        b.f32(v);
    b.str("v1.00").u32(uint32_t(points.size()));
    for (const Point3& p : points)
        b.f64(p.x).f64(p.y).f64(p.z).u8(p.move);
    b.u32(uint32_t(marks.size()));
    for (uint32_t m : marks)
        b.u32(m);
    // The record ends after the marks; a caller that needs the grid appends it with GridStream.
    return b;
}

struct Point2 {
    double x, y;
    uint8_t flag;
};

// A four-axis record with the writer's header: W, Le, H, dx, dy, L, R, MaxX, MaxY, step.
struct Header4 {
    int32_t block = 1, inches = 0;
    float w = 100, le = 300, h = 50, dx = 20, dy = 10;
    uint32_t slot8 = 0, slot9 = 0, slot10 = 0;
    float l = 50, r = 30, slot13 = 0, slot14 = 0, maxX = 800, maxY = 400;
    int32_t subdivide = 1;
    float step = 5;
};

inline JobBytes FourAxisJob(const Header4& h, const std::vector<Point2>& left,
                            const std::vector<Point2>& right)
{
    JobBytes b;
    b.str("v1.00").i32(h.block).i32(h.inches).f32(h.w).f32(h.le).f32(h.h).f32(h.dx).f32(h.dy);
    b.u32(h.slot8).u32(h.slot9).u32(h.slot10).f32(h.l).f32(h.r).f32(h.slot13).f32(h.slot14);
    b.f32(h.maxX).f32(h.maxY).i32(h.subdivide).f32(h.step);
    // Left comes before right, each with its own count, so the two may differ in length. A point
    // takes 8 + 8 + 1 = 17 bytes.
    for (const auto* path : {&left, &right}) {
        b.u32(uint32_t(path->size()));
        for (const Point2& p : *path)
            b.f64(p.x).f64(p.y).u8(p.flag);
    }
    return b;
}
