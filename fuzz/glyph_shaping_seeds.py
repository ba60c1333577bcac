# Seeds for tf_glyph_shaping_fuzz: the layout tables of a few installed
# DejaVu and Liberation faces with the glyphs of printable Latin-1 (the
# character map only as far as the reader reads it: its list of maps), and
# the same tables cut short.
#   python3 fuzz/glyph_shaping_seeds.py fuzz/corpus/glyph_shaping
import os, struct, sys

def tables(path):
    data = open(path, 'rb').read()
    count = struct.unpack_from('>H', data, 4)[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from('>4sIII', data, 12 + 16 * i)
        out[tag.decode('latin1')] = data[offset:offset + length]
    return out

def latin1_glyphs(cmap):
    # The (3, 1) format 4 subtable.
    count = struct.unpack_from('>H', cmap, 2)[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack_from('>HHI', cmap, 4 + 8 * i)
        if (platform, encoding) == (3, 1) and struct.unpack_from('>H', cmap, offset)[0] == 4:
            break
    else:
        return []
    segments = struct.unpack_from('>H', cmap, offset + 6)[0] // 2
    ends, starts = offset + 14, offset + 16 + 2 * segments
    deltas, ranges = starts + 2 * segments, starts + 4 * segments
    glyphs = []
    for s in range(segments):
        end, start = struct.unpack_from('>H', cmap, ends + 2 * s)[0], struct.unpack_from('>H', cmap, starts + 2 * s)[0]
        delta, rng = struct.unpack_from('>h', cmap, deltas + 2 * s)[0], struct.unpack_from('>H', cmap, ranges + 2 * s)[0]
        for c in range(max(start, 0x20), min(end, 0xFF) + 1):
            g = (c + delta) & 0xFFFF if rng == 0 else struct.unpack_from('>H', cmap, ranges + 2 * s + rng + 2 * (c - start))[0]
            if g:
                glyphs.append(g)
    return glyphs[:255]

def seed(glyphs, t, cut=None):
    out = bytes([len(glyphs)]) + b''.join(struct.pack('>H', g) for g in glyphs)
    for tag in ('cmap', 'GSUB', 'GPOS', 'GDEF', 'kern'):
        body = t.get(tag, b'')
        if tag == 'cmap':
            body = body[:4 + 8 * struct.unpack_from('>H', body, 2)[0]]
        if cut and tag in ('GSUB', 'GPOS'):
            body = body[:cut]
        out += struct.pack('>I', len(body)) + body
    return out

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
fonts = ['/usr/share/fonts/truetype/dejavu/' + f for f in ('DejaVuSans.ttf', 'DejaVuSerif-Bold.ttf', 'DejaVuSansMono.ttf')]
fonts += ['/usr/share/fonts/truetype/liberation2/' + f for f in ('LiberationSans-Regular.ttf', 'LiberationMono-Bold.ttf')]
for path in fonts:
    t = tables(path)
    name = os.path.basename(path)[:-4]
    glyphs = latin1_glyphs(t['cmap'])
    open(os.path.join(folder, name), 'wb').write(seed(glyphs, t))
    open(os.path.join(folder, name + '-cut'), 'wb').write(seed(glyphs[:16], t, 600))
