# Seed bodies for tf_drawing_body_fuzz: one of each element kind, whole
# drawings in both stream forms, a sharing list and an older body version.
# The first byte of each seed is the fuzz target's form selector.
#   python3 fuzz/drawing_seeds.py corpus-drawing
import struct, os
def s(t): b=t.encode(); return struct.pack('<I',len(b))+b
def d(*v): return b''.join(struct.pack('<d',x) for x in v)
def i32(*v): return b''.join(struct.pack('<i',x) for x in v)
def i16(*v): return b''.join(struct.pack('<h',x) for x in v)
def textstyle(name): return s('v1.00')+s('Arial')+b'\0'+struct.pack('<f',5)+b'\0\0'+struct.pack('<ff',1,0)+s(name)
def layer(name,id): return s('v1.01')+s(name)+i32(1,1,0,1,1,1,7)+i16(-3,0)+i32(id)+s('')+s('')
def tables():
    return (s('v1.00')+struct.pack('<I',0))*2 + s('v1.00')+struct.pack('<I',1)+textstyle('Standard') + s('v1.00')+struct.pack('<I',0) \
        + s('v1.00')+i32(0,2)+layer('0',1)+layer('Walls',2) + s('v1.00')+i32(0)
def head(ver=b'V0.03'): return b'cdk'+ver+b'\0'+d(1.0)+s('millimeter')+s('mm')+d(1.0,1.0)
def hdr(id,kind,mem=False,ver3=True):
    h=i32(id)+i16(kind,0,-1,-1,-1,0)+struct.pack('<f',1.0)
    if mem: h+=i16(0)
    if ver3: h+=b'\0'
    return h
def curve(pts):
    out=d(pts[0][0],pts[0][1])+struct.pack('<I',len(pts))
    for p in pts: out+=d(*p)
    return out+d(0,0,0,0)
def elems(mem, ver3=True):
    e=[]
    e.append(hdr(1,1,mem,ver3)+d(0,0,10,5))
    e.append(hdr(2,2,mem,ver3)+d(1,1,2,3))
    e.append(hdr(3,4,mem,ver3)+curve([(0,0,0.414),(10,0,0)]))
    e.append(hdr(4,5,mem,ver3)+d(3,4,2.5,0,6.283185307179586)+i32(1))
    e.append(hdr(5,6,mem,ver3)+curve([(0,0,0),(5,0,0.2),(5,5,0),(0,5,0)]))
    e.append(hdr(6,8,mem,ver3)+d(0,0,4,2,0.3))
    e.append(hdr(7,9,mem,ver3)+d(0,0,4,2,0.3,0.5,2.0))
    att=s('TAG')+s('Prompt')+s('Value')+b'\x01\x00\x00\x00\x00'+i16(1,8)+d(1,2,1,2,0,10)+i32(0)+textstyle('Standard')
    e.append(hdr(8,26,mem,ver3)+curve([(0,0,0),(10,0,0),(10,3,0),(0,3,0),(0,0,0)])+att)
    txt=s('%%uNote%%u 40%%d')+d(1,2,1,2,0.3,10)+i32(4)+textstyle('Standard')
    e.append(hdr(9,13,mem,ver3)+curve([(0,0,0),(10,0,0),(10,3,0),(0,3,0),(0,0,0)])+txt)
    e.append(hdr(10,14,mem,ver3)+curve([(0,0,0.4),(20,0,0)])+s('Along')+d(0,0,0,0,0,0)+i32(3)+textstyle('Standard'))
    rtf=b'{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc{\\b Bold}\\par\\cf1 red\\par}'
    e.append(hdr(11,15,mem,ver3)+curve([(0,0,0),(10,0,0),(10,3,0),(0,3,0),(0,0,0)])+struct.pack('<I',len(rtf))+rtf
             +d(5,5,40,30,0.5,1,1)+i32(1)+b'\x01')
    return e
import sys
os.makedirs(sys.argv[1], exist_ok=True)
os.chdir(sys.argv[1])
for mem in (0,1):
    el=elems(not mem)
    body=head()+tables()+i32(len(el))+b''.join(el)
    open('seed_full_%d'%mem,'wb').write(bytes([mem])+body)
    for k,x in enumerate(el):
        open('seed_one_%d_%d'%(mem,k),'wb').write(bytes([mem])+head()+tables()+i32(1)+x)
    # sharing list body
    open('seed_shared_%d'%mem,'wb').write(bytes([mem|2])+head()+i32(len(el))+b''.join(el))
el=elems(False,False)
open('seed_v02','wb').write(bytes([1])+head(b'V0.02')+tables()+i32(len(el))+b''.join(el))
