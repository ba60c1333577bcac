;Begin Header section
G21 
G17 
G91 
;End Header section
;param, AxisNames=XYAZ
;param, towerDistance=400.0
;param, towerOffsetL=100.0
;param, towerOffsetR=100.0
;param, materialSize=85.0;60.0;200.0
;param, materialOffset=10.0;5.0
;param, machineSizeX=600.0
;param, machineSizeY=250.0
;Switch On Hot wire
M3
;Start Cutting Blocks
G0 X0.0000 Y0.0000 A0.0000 Z0.0000
G0 X0.0000 Y20.0000 A0.0000 Z20.0000
G1 X10.0000 Y0.0000 A10.0000 Z0.0000 F375.0000
G1 X31.2500 Y0.0000 A6.2500 Z0.0000
G1 X31.2500 Y0.0000 A6.2500 Z0.0000
G1 X0.0000 Y37.5000 A0.0000 Z7.5000
G1 X0.0000 Y0.0005 A0.0000 Z0.0001
G1 X-62.5000 Y-0.0005 A-12.5000 Z-0.0001
G1 X0.0000 Y-37.5000 A0.0000 Z-7.5000
G0 X-10.0000 Y0.0000 A-10.0000 Z0.0000
G0 X0.0000 Y-20.0000 A0.0000 Z-20.0000
;End Cutting Blocks
;Switch Off Hot wire
M5
