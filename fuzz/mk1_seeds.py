# Seed drawings for tf_drawing_file_fuzz: a full V0.03 drawing with a raster
# picture, an empty one, the older V0.02 and V0.01 layouts and a zipped one.
# The first byte of each seed is the fuzz target's form selector.
#   python3 fuzz/mk1_seeds.py fuzz/corpus/mk1
import io, os, struct, sys, zipfile
def s(t): b=t.encode() if isinstance(t,str) else t; return struct.pack('<I',len(b))+b
def d(*v): return b''.join(struct.pack('<d',x) for x in v)
def i32(*v): return b''.join(struct.pack('<i',x) for x in v)
def i16(*v): return b''.join(struct.pack('<h',x) for x in v)
def textstyle(name): return s('v1.00')+s('Arial')+b'\0'+struct.pack('<f',5)+b'\0\0'+struct.pack('<ff',1,0)+s(name)
def layer(name,id): return s('v1.01')+s(name)+i32(1,1,0,1,1,1,7)+i16(-3,0)+i32(id)+s('')+s('')
def tables():
    return (s('v1.00')+struct.pack('<I',0))*2 + s('v1.00')+struct.pack('<I',1)+textstyle('Standard') + s('v1.00')+struct.pack('<I',0) \
        + s('v1.00')+i32(0,2)+layer('0',1)+layer('Walls',2) + s('v1.00')+i32(0)
def head(): return b'cdkV0.03\0'+d(1.0)+s('millimeter')+s('mm')+d(1.0,1.0)
def hdr(id,kind): return i32(id)+i16(kind,0,-1,-1,-1,0)+struct.pack('<f',1.0)+b'\0'
def curve(pts):
    out=d(pts[0][0],pts[0][1])+struct.pack('<I',len(pts))
    for p in pts: out+=d(*p)
    return out+d(0,0,0,0)
def elements():
    return [hdr(1,1)+d(0,0,10,5), hdr(2,4)+curve([(0,0,0.414),(10,0,0)]), hdr(3,5)+d(3,4,2.5,0,6.283185307179586)+i32(1),
            hdr(4,6)+curve([(0,0,0),(5,0,0.2),(5,5,0),(0,5,0)]), hdr(5,8)+d(0,0,4,2,0.3), hdr(6,9)+d(0,0,4,2,0.3,0.5,2.0)]
def body(elems): return head()+tables()+i32(len(elems))+b''.join(elems)
def tiff():
    # 2 x 2 grey picture, 8 bits, 254 dpi.
    entries=[(256,3,1,2),(257,3,1,2),(258,3,1,8),(259,3,1,1),(262,3,1,1),(273,4,1,8),(277,3,1,1),(278,3,1,2),(279,4,1,4),
             (282,5,1,0),(283,5,1,0),(296,3,1,2)]
    ifd_at=12; res_at=ifd_at+2+12*len(entries)+4
    out=b'II*\0'+struct.pack('<I',ifd_at)+b'\x10\x80\xc0\xff'+struct.pack('<H',len(entries))
    for tag,typ,cnt,val in entries:
        if typ==5: val=res_at
        out+=struct.pack('<HHI',tag,typ,cnt)+(struct.pack('<HH',val,0) if typ==3 else struct.pack('<I',val))
    return out+struct.pack('<I',0)+struct.pack('<II',254,1)
def raster(): p=tiff(); return i32(1)+d(0,0.02,0.02,0)+struct.pack('<I',0x404040)+i32(len(p))+p
def mk1(ver='V0.03', elems=None, with_raster=True, views=True):
    elems=elements() if elems is None else elems
    out=b'mk1'+ver.encode()+b'\0'+d(0,10,5,0)
    if ver>='V0.03': out+=s('v1.00')+i32(1700000000,2,1,0,1)+s('')+i32(1)+s('v1.00')+i32(1,1700000000)+s('/tmp/copy.mk1')
    out+=s('v1.01')+d(1.5,-2.25,0.02)+body(elems)+(raster() if with_raster else i32(0))
    out+=s('v1.00')+i32(0)+d(0,10,0,5)
    out+=s('v1.00')+(i32(1)+s('Front')+d(0,20,-5,10) if views else i32(0))
    out+=b''.join(struct.pack('<I',i*0x10101) for i in range(256))
    out+=s('v1.00')+i32(3)+i16(0,25,50)+bytes(512)+i32(0)+i16(25)+i32(0,0)
    out+=s('v1.00')+i32(1)+s('v1.00')+s('Category 1')+i32(0)+s('v1.00')+i32(1)+s('v1.00')+i32(-1,-1)+s('W*')+i32(-1,-1,-1,-1,-1,-1,-1)+s('*')+i32(-1)+s('*')+i32(-1)
    out+=d(0,420,297,0)+i32(1)
    if ver>='V0.02': out+=s('Tavro Foam 2.05a')*2+i32(1700000000,1700000001,0,0,0,0)
    return out
def zipped(data):
    buf=io.BytesIO()
    with zipfile.ZipFile(buf,'w',zipfile.ZIP_DEFLATED) as z: z.writestr('a.dat',data)
    return buf.getvalue()
os.makedirs(sys.argv[1], exist_ok=True)
seeds={'full':b'\0'+mk1(),'empty':b'\0'+mk1(elems=[],with_raster=False,views=False),'v002':b'\0'+mk1('V0.02'),
       'v001':b'\0'+mk1('V0.01'),'zipped':b'\1'+zipped(mk1()),'noraster':b'\0'+mk1(with_raster=False)}
for name,data in seeds.items():
    open(os.path.join(sys.argv[1],name),'wb').write(data)
