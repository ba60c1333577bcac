# Seed records for tf_area_payloads_fuzz: regions with and without holes,
# pictures embedded and by name, block inserts with attributes, in both
# stream forms. The first byte of each seed is the fuzz target's selector
# (bits 0-1: 0 region, 1 picture, 2 insert; bit 2: disk image).
#   python3 fuzz/area_seeds.py fuzz/corpus/area_payloads
import struct, os, sys, zlib
def s(t): b=t.encode(); return struct.pack('<I',len(b))+b
def d(*v): return b''.join(struct.pack('<d',x) for x in v)
def i32(*v): return b''.join(struct.pack('<i',x) for x in v)
def i16(*v): return b''.join(struct.pack('<h',x) for x in v)
def curve(pts):
    out=d(pts[0][0],pts[0][1])+struct.pack('<I',len(pts))
    for p in pts: out+=d(*p)
    return out+d(0,0,0,0)
def square(x,y,a,bulge=0.0): return curve([(x,y,bulge),(x+a,y,0),(x+a,y+a,0),(x,y+a,0),(x,y,0)])
def identity(): return b'\x01'
def matrix(*m): return b'\x00'+d(*m)
def region(holes, colour=0xFFFF, transparency=0, hatch=-1, outline=1, flag=255):
    out=d(5,5)+bytes([flag])+struct.pack('<H',colour)+bytes([transparency, hatch & 0xFF])+i16(hatch)+bytes([outline])
    out+=d(1.5,0.25)+square(0,0,100)+struct.pack('<I',len(holes))
    return out+b''.join(holes)
def png():
    raw=b''.join(b'\0'+bytes([255,0,0]*4) for _ in range(3))
    def chunk(t,b): return struct.pack('>I',len(b))+t+b+struct.pack('>I',zlib.crc32(t+b)&0xffffffff)
    return b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',4,3,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b'')
def bmp():
    row=bytes([0,0,255]*2)+b'\0\0'
    pixels=row*2
    return b'BM'+struct.pack('<IHHI',54+len(pixels),0,0,54)+struct.pack('<IiiHHIIiiII',40,2,2,1,24,0,len(pixels),0,0,0,0)+pixels
def frame(w=40,h=20): return curve([(-w/2,h/2,0),(w/2,h/2,0),(w/2,-h/2,0),(-w/2,-h/2,0),(-w/2,h/2,0)])
def picture(name, embedded=None, transform=identity(), angle=0.0):
    out=frame()+d(0,0,40,20,angle)+s(name)+i32(1 if embedded is not None else 0, 0)
    if embedded is not None: out+=struct.pack('<I',len(embedded))+embedded
    return out+transform
def hdr(id,kind,mem):
    h=i32(id)+i16(kind,0,-1,-1,-1,0)+struct.pack('<f',1.0)
    if mem: h+=i16(0)
    return h+b'\0'
def textstyle(): return s('v1.00')+s('Arial')+b'\0'+struct.pack('<f',5)+b'\0\0'+struct.pack('<ff',1,0)+s('Standard')
def body(elements): return b'cdkV0.03\0'+d(1.0)+s('millimeter')+s('mm')+d(1.0,1.0)+i32(len(elements))+b''.join(elements)
def attribute(mem, tag, value, vtype=0, confirmed=1, hidden=0):
    a=s(tag)+s('Prompt')+s(value)+bytes([confirmed,hidden,0,0,0])+i16(vtype,8)+d(1,2,1,2,0,10)+i32(0)+textstyle()
    return hdr(9,26,mem)+frame(10,3)+a
def insert(mem, name, attributes, transform=identity()):
    return frame(2,2)+s(name)+d(0,0,1.0)+transform+body(attributes)
os.makedirs(sys.argv[1], exist_ok=True)
seeds={}
for mem in (0,1):
    form=0 if mem else 4
    seeds['region_plain_%d'%mem]=bytes([form])+region([])
    seeds['region_holes_%d'%mem]=bytes([form])+region([square(10,10,20),square(60,60,10)],3,40,2,0,1)
    seeds['region_arcs_%d'%mem]=bytes([form])+region([square(30,30,20,0.4)],1,100,0)
    seeds['region_hatch_%d'%mem]=bytes([form])+region([],0xFFFF,0,5)
    seeds['region_many_%d'%mem]=bytes([form])+region([square(5+9*i,5,5) for i in range(10)])
    seeds['picture_missing_%d'%mem]=bytes([form|1])+picture('/nonexistent/plan.png')
    seeds['picture_png_%d'%mem]=bytes([form|1])+picture('plan.png',png())
    seeds['picture_bmp_%d'%mem]=bytes([form|1])+picture('plan.bmp',bmp(),matrix(1,0.5,3,0,1,4))
    seeds['picture_misnamed_%d'%mem]=bytes([form|1])+picture('plan.jpg',png(),identity(),0.7)
    seeds['picture_empty_%d'%mem]=bytes([form|1])+picture('plan.gif',b'')
    seeds['picture_junk_%d'%mem]=bytes([form|1])+picture('plan.png',b'\x89PNG junk')
    seeds['insert_plain_%d'%mem]=bytes([form|2])+insert(mem,'Part',[])
    seeds['insert_attrs_%d'%mem]=bytes([form|2])+insert(mem,'Part',[attribute(mem,'NAME','Rib'),attribute(mem,'LEN','2.500000',2),attribute(mem,'DATE','07/04/2025',3,1,0),attribute(mem,'HID','x',0,1,1)])
    seeds['insert_moved_%d'%mem]=bytes([form|2])+insert(mem,'Other',[attribute(mem,'T','',0,0)],matrix(2,0,100,0,2,50))
    seeds['insert_noname_%d'%mem]=bytes([form|2])+insert(mem,'',[])
for name, data in seeds.items():
    open(os.path.join(sys.argv[1], name),'wb').write(data)
