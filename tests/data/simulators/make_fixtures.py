#!/usr/bin/env python3
"""Writes the simulator fixtures: pocket.pvx (three-axis) and wing.pvx4 (four-axis)."""
import math
import struct


def lps(s):
    return struct.pack('<I', len(s)) + s.encode()


def pocket():
    # 120 x 80 stock, 20 thick, centred at (60, 40); a 6 mm flat end mill.
    width, depth, thick = 120.0, 80.0, 20.0
    pts = [(10, 10, 30, 1), (25, 20, 30, 1), (25, 20, 12, 1)]
    y = 20.0
    forward = True
    while y <= 60.0:
        xs = (25.0, 65.0) if forward else (65.0, 25.0)
        for x in (xs[0] + (xs[1] - xs[0]) * k / 8 for k in range(9)):
            pts.append((x, y, 12.0, 0))
        y += 4.0
        forward = not forward
    pts.append((pts[-1][0], pts[-1][1], 30, 1))
    pts.append((90, 40, 30, 1))
    pts.append((90, 40, 6, 1))
    for k in range(73):
        a = 2 * math.pi * k / 72
        pts.append((90 + 12 * math.cos(a), 40 + 12 * math.sin(a), 6, 0))
    pts.append((pts[-1][0], pts[-1][1], 30, 1))
    # Step marks every 5 mm of travel, rapids counted at 0.2.
    marks = [0]
    run = 0.0
    for i in range(1, len(pts)):
        d = math.dist(pts[i - 1][:3], pts[i][:3])
        run += d * (0.2 if pts[i][3] else 1.0)
        if run > 5.0 - 1e-7:
            marks.append(i)
            run = 0.0
    marks.append(len(pts) - 1)
    cols, rows = 240, 160
    cells = []
    for r in range(rows):
        for c in range(cols):
            x, y = c * width / cols, r * depth / rows
            h = thick
            if 22 <= x <= 68 and 17 <= y <= 63:
                h = 12.0
            if math.hypot(x - 90, y - 40) <= 15:
                h = 6.0
            cells.append(h)
    b = lps('v1.00') + struct.pack('<6f', width, depth, thick, -60, -40, 0)
    b += lps('v1.00') + struct.pack('<I', len(pts))
    for x, y, z, m in pts:
        b += struct.pack('<dddB', x, y, z, m)
    b += struct.pack('<I', len(marks)) + struct.pack(f'<{len(marks)}I', *marks)
    b += lps('v1.00') + struct.pack('<iid', cols, rows, thick) + struct.pack('<4d', 0, width, 0, depth)
    b += struct.pack(f'<{len(cells)}f', *cells)
    return b


def airfoil(chord, x0, y0, n=40):
    # A symmetric 12% section, trailing edge first, upper side then lower side.
    upper, lower = [], []
    for k in range(n + 1):
        t = 1 - k / n
        yt = 0.6 * chord * (0.2969 * math.sqrt(t) - 0.126 * t - 0.3516 * t * t + 0.2843 * t ** 3 - 0.1015 * t ** 4)
        upper.append((x0 + chord * t, y0 + yt))
    for k in range(1, n + 1):
        t = k / n
        yt = 0.6 * chord * (0.2969 * math.sqrt(t) - 0.126 * t - 0.3516 * t * t + 0.2843 * t ** 3 - 0.1015 * t ** 4)
        lower.append((x0 + chord * t, y0 - yt))
    return upper + lower


def wing():
    header = struct.pack('<ii', 1, 0) + struct.pack('<5f', 300, 400, 80, 50, 20) + struct.pack('<3i', 0, 0, 0)
    header += struct.pack('<6f', 100, 100, 0, 0, 1000, 400) + struct.pack('<i', 1) + struct.pack('<f', 5)
    def path(chord, x0):
        pts = [(0.0, 60.0, 1), (x0 + chord + 30, 60.0, 1)]
        pts += [(x, y, 0) for x, y in airfoil(chord, x0, 60.0)]
        pts += [(x0 + chord + 30, 60.0, 0), (0.0, 60.0, 1)]
        return pts
    left, right = path(300, 80), path(200, 130)
    b = lps('v1.00') + header
    for p in (left, right):
        b += struct.pack('<I', len(p))
        for x, y, f in p:
            b += struct.pack('<ddB', x, y, f)
    return b


with open('pocket.pvx', 'wb') as f:
    f.write(pocket())
with open('wing.pvx4', 'wb') as f:
    f.write(wing())
