# Seed settings files for tf_fuselage_records_fuzz: a project's former list
# (rounded and elliptical formers, custom paths, custom holes of each type,
# synchro points), its spars, a curve and a hole list of their own, an older
# former section, damaged counts and odd values.
#   python3 fuzz/fuselage_seeds.py fuzz/corpus/fuselage_records
import os, sys

def section(name, keys):
    return '[%s]\r\n' % name + ''.join('%s=%s\r\n' % kv for kv in keys)

def curve(name, points):
    keys = [(name + 'RCPNum', len(points))]
    for i, (x, y, t, t0, t1) in enumerate(points):
        p = '%sRCP_#%d_' % (name, i)
        keys += [(p + 'PuntoNormX', x), (p + 'PuntoNormY', y), (p + 'TipoPunto', t), (p + 'Tang0XNorm', t0[0]),
                 (p + 'Tang0YNorm', t0[1]), (p + 'Tang1XNorm', t1[0]), (p + 'Tang1YNorm', t1[1])]
    return keys

def hole_free(prefix, web, corners):
    keys = [(prefix + 'TipoGeom', 0), (prefix + 'AlsoXMirrored', 1), (prefix + 'AlsoYMirrored', 0),
            (prefix + 'ThicknessMM', 4.0), (prefix + 'TipoWeb', web), (prefix + 'ModoAsseSimmetria', 0),
            (prefix + 'Shape_Vertici_NumItems', 4)]
    for i, (x, y) in enumerate(corners):
        keys += [(prefix + 'Shape_Vertici_#%d_x' % i, x), (prefix + 'Shape_Vertici_#%d_y' % i, y)]
    keys += [(prefix + 'Shape_FilletRadiusX%d' % i, 3.0) for i in range(4)]
    keys += [(prefix + 'Shape_FilletRadiusY%d' % i, 3.0) for i in range(4)]
    return keys

def hole_box(prefix, kind):
    return [(prefix + 'TipoGeom', kind), (prefix + 'AlsoXMirrored', 0), (prefix + 'AlsoYMirrored', 1),
            (prefix + 'PcMM.x', 20.0), (prefix + 'PcMM.y', 10.0), (prefix + 'Value1MM', 16.0),
            (prefix + 'Value2MM', 8.0), (prefix + 'Angolo', 0.3)]

CURVE = [(0, 0, 1, (0.3, 0), (0, 0)), (0.6, 0.4, 2, (0, 0), (0, 0)), (1, 1, 1, (0, 0), (0, 0.3))]

def former(i, pos, kind, extra=()):
    keys = [('Id', i + 1), ('PosPerc', pos), ('TipoOrdinata', kind), ('m_RaggioPerc0', 0.4), ('m_RaggioPerc1', 0.3),
            ('m_RaggioPerc2', 0.5), ('m_RaggioPerc3', 0.2), ('TipoRound0', 2 if i == 1 else 0), ('TipoRound1', 0),
            ('TipoInterpRaggio0', 0), ('TipoInterpRaggio1', 0), ('TipoInterpRaggio2', 0), ('TipoInterpRaggio3', 0),
            ('SlantAngle', 5.0 * i), ('InterpSlantAngle', 0)]
    keys += curve('Upper', CURVE if i == 1 else [])
    keys += [('LowerRCPNum', 0), ('OffsetYPuntoRaccordoPerc', 0.1), ('TipoInterpOffsetYPuntoRaccordo', 0),
             ('TipoCoperturaParte0', 2), ('TipoCoperturaParte1', 1), ('TipoCoperturaParte2', 1),
             ('SpessoreCoperturaParteMM0', 2.0), ('SpessoreCoperturaParteMM1', 3.0), ('SpessoreCoperturaParteMM2', 2.5),
             ('TipoAlleggV2', 2), ('SpessoreAlleggMM', 8.0)]
    keys += list(extra)
    keys += [('GHOST', 0), ('TipoInterpolazione', 1), ('SynchroPoints0SYPNum', 1), ('SynchroPoints0SYP_#0_PX', -10.0),
             ('SynchroPoints0SYP_#0_PY', 20.0), ('SynchroPoints0SYP_#0_Index', 2), ('SynchroPoints0SYP_#0_Parameter', 2.5)]
    return section('Ordinata_#%d' % i, keys)

def spar(i, kind):
    return section('Spar_#%d' % i, [('Id', i + 1), ('Nome', 'Spar %d' % i), ('IdOrdinataFrom', 1), ('IdOrdinataTo', 3),
                                    ('TipoPosizionamento', kind), ('PosPerc', 0.5), ('CUSTOM_PATH', 1),
                                    ('CustomPathPointsTopMM_NumItems', 2), ('CustomPathPointsTopMM_#0_x', 250.0),
                                    ('CustomPathPointsTopMM_#0_y', 5.0), ('CustomPathPointsTopMM_#1_x', 900.0),
                                    ('CustomPathPointsTopMM_#1_y', 3.0), ('CustomPathPointsTopPerc_NumItems', 2),
                                    ('CustomPathPointsTopPerc_#0_x', 0.1), ('CustomPathPointsTopPerc_#0_y', 0.1),
                                    ('CustomPathPointsTopPerc_#1_x', 0.9), ('CustomPathPointsTopPerc_#1_y', 0.1),
                                    ('ArrayIdOrdinateEccezione_NumItems', 1), ('ArrayIdOrdinateEccezione_#0', 2)])

project = section('Ordinate', [('Num', 3)])
project += former(0, 0.2, 0, [('CustomAlleggs_NumItems', 1)] + hole_free('CustomAlleggs_#0', 5, [(-30, -20), (30, -20), (30, 20), (-30, 20)]))
project += former(1, 0.5, 0, [('CustomAlleggs_NumItems', 2)] + hole_box('CustomAlleggs_#0', 1) + hole_box('CustomAlleggs_#1', 2))
project += former(2, 0.8, 1)
project += section('Spars', [('Num', 2)]) + spar(0, 1) + spar(1, 0)

older = section('Ordinate', [('Num', 1)]) + section('Ordinata_#0', [('PosPerc', 0.4), ('TipoAllegg', 1)] +
    [('AlleggCustom_Vert%d.%s' % (i, a), v) for i, c in enumerate([(-20, -15), (20, -15), (20, 15), (-20, 15)])
     for a, v in zip('xy', c)] + [('AlleggCustom_FR%d.%s' % (i, a), 4.0) for i in range(4) for a in 'xy'])

parts = section('Curve', curve('Upper', CURVE + [(1.2, 0.8, 1, (0.1, 0.1), (0.2, 0))])) + \
    section('Holes', [('CustomAlleggs_NumItems', 3)] + hole_free('CustomAlleggs_#0', 8, [(-40, -25), (40, -25), (40, 25), (-40, 25)]) +
            hole_free('CustomAlleggs_#1', 1, [(0, 0), (5, 0), (5, 30), (0, 30)]) + hole_box('CustomAlleggs_#2', 2))

damaged = section('Ordinate', [('Num', 2000000000)]) + section('Spars', [('Num', -3)]) + \
    section('Curve', [('UpperRCPNum', 99999)]) + section('Holes', [('CustomAlleggs_NumItems', 5)])

odd = section('Ordinate', [('Num', 2)]) + section('Ordinata_#0', [('PosPerc', 'nan'), ('TipoOrdinata', 9),
    ('m_RaggioPerc0', '1e308'), ('SlantAngle', '-inf'), ('iColorCurvaEsterna', 70000)]) + \
    section('Ordinata_#1', [('PosPerc', '2.5'), ('TipoOrdinata', 1), ('OffsetYPuntoRaccordoPerc', '-7'), ('Id', '1')])

seeds = {'project.ini': project, 'older.ini': older, 'parts.ini': parts, 'damaged.ini': damaged, 'odd.ini': odd,
         'empty.ini': '', 'headers.ini': '[Ordinate]\r\nNum=1\r\n[Ordinata_#0\r\nId=3\r\n=\r\n[Spars]\nNum=1\n[Spar_#0]\nNome=x\n'}
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for name, text in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(text.encode())
