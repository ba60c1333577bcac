;Begin Header section
G21 
G17 
G90 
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
G1 X10.0000 Y20.0000 A10.0000 Z20.0000 F375.0000
G1 X41.2500 Y20.0000 A16.2500 Z20.0000
G1 X72.5000 Y20.0000 A22.5000 Z20.0000
G1 X72.5000 Y57.5000 A22.5000 Z27.5000
G1 X72.5000 Y57.5005 A22.5000 Z27.5001
G1 X10.0000 Y57.5000 A10.0000 Z27.5000
G1 X10.0000 Y20.0000 A10.0000 Z20.0000
G0 X0.0000 Y20.0000 A0.0000 Z20.0000
G0 X0.0000 Y0.0000 A0.0000 Z0.0000
;End Cutting Blocks
;Switch Off Hot wire
M5
