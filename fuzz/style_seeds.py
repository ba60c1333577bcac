# Seed records for tf_style_records_fuzz; the first byte of each seed picks
# the reader (0 palette, 1 lineweights, 2 line types, 3 hatch styles,
# 4 text styles, 5 dimension styles, 6 symbols).
#   python3 fuzz/style_seeds.py corpus-styles
import os, struct, sys
def s(t): b = t.encode(); return struct.pack('<I', len(b)) + b
def u32(*v): return b''.join(struct.pack('<I', x) for x in v)
def i16(*v): return b''.join(struct.pack('<h', x) for x in v)
def f32(*v): return b''.join(struct.pack('<f', x) for x in v)
def f64(*v): return b''.join(struct.pack('<d', x) for x in v)
def u8(*v): return bytes(v)
def textstyle(name): return s('v1.00') + s('Arial') + u8(0) + f32(5) + u8(0, 0) + f32(1, 0) + s(name)
def body(): return (b'cdkV0.03\0' + f64(1) + s('millimeter') + s('mm') + f64(1, 1)
                    + (s('v1.00') + u32(0)) * 2 + s('v1.00') + u32(1) + textstyle('Standard')
                    + s('v1.00') + u32(0) + s('v1.00') + struct.pack('<ii', 0, 0) + s('v1.00') + struct.pack('<i', 0)
                    + struct.pack('<i', 0))
def symbol(name): return s('v1.00') + body() + s(name)
def linetype(name, with_symbol=False):
    steps = f64(5, 0) + u8(1) + f64(2, 0) + u8(0)
    pats = (s('v1.00') + symbol('Tick') + f64(1, 0, 10, 0.5) + u32(1)) if with_symbol else b''
    return (s('v1.00') + s('dash') + u32(0, 0) + f64(1, 0.25) + u32(2) + steps + s('v1.00')
            + u32(1 if with_symbol else 0) + pats + s(name))
def dimstyle(name):
    lt = linetype('Dash')
    out = s('v1.00') + s('note')
    out += i16(-2, -2) + lt + i16(-2) + f32(0, 5) + u8(0, 0)
    out += i16(-2, -2) + lt + i16(-2) + lt + i16(-2) + u8(0, 0) + f32(2, 1) + u8(0) + f32(2)
    out += i16(0, 0, 0) + f32(2) + i16(1) + f32(2) + i16(0) + f64(0.785)
    out += textstyle('Standard')
    out += i16(-2, -10) + f32(5, 1) + u8(0) + i16(0, 0) + f32(2) + i16(0, 0) + u8(0) + i16(0, 0) + f32(1) + u8(0, 0)
    out += i16(1, 4, 0) + u8(46) + f64(0) + s('') + s('') + f64(1) + u8(0, 0, 0, 1, 1)
    out += i16(0, 2) + u8(0, 0)
    out += u8(0) + i16(1, 4) + f64(25.4, 0) + s('') + s('') + u8(0, 0, 1, 1) + i16(0)
    out += i16(0, 4) + f64(0, 0) + f32(1) + i16(1) + u8(0, 0, 1, 1) + i16(4) + u8(0, 0, 1, 1)
    return out + s(name)
hatch_line = s('v1.00') + linetype('Dash') + i16(-1, 0) + f64(0.785, 0, 4, 0, 0)
hatch = (s('v1.00') + s('Brick') + s('') + s('Masonry') + f64(1, 0) + u32(1) + i16(3) + u8(50)
         + s('v1.00') + u32(1) + hatch_line + s('v1.00') + u32(0))
seeds = {
    'palette': u8(0) + b''.join(u32(i * 0x010101) for i in range(256)),
    'lineweights': u8(1) + s('v1.00') + struct.pack('<i', 3) + i16(-1, 0, 25) + i16(*[25] * 256)
                   + struct.pack('<i', 0) + i16(25) + struct.pack('<ii', 1, 0),
    'linetypes': u8(2) + s('v1.00') + u32(3) + linetype('Dash') + linetype('') + linetype('Sym', True),
    'hatches': u8(3) + s('v1.00') + u32(1) + hatch,
    'texts': u8(4) + s('v1.00') + u32(2) + textstyle('Standard') + textstyle('Title'),
    'dims': u8(5) + s('v1.00') + u32(1) + dimstyle('Mech'),
    'symbols': u8(6) + s('v1.00') + struct.pack('<i', 2) + symbol('Arrow') + symbol('Valve'),
}
os.makedirs(sys.argv[1], exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(sys.argv[1], name), 'wb') as f:
        f.write(data)
