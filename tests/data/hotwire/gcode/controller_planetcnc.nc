(Begin Header section)
G21 
G17 
G90 
(End Header section)
(param, towerDistance=400.0)
(param, towerOffsetXY=100.0)
(param, towerOffsetUV=100.0)
(param, materialSize=85.0;60.0;200.0)
(param, materialOffset=10.0;5.0;-300.0)
(param, materialKind=Foam)
(param, materialName=Example2)
(param, machineSizeX=0.0;600.0)
(param, machineSizeY=0.0;250.0)
(param, machineSizeU=0.0;600.0)
(param, machineSizeV=0.0;250.0)
(Switch On Hot wire)
M3
(Wait Hot wire warming)
G4 P4000
(Start Cutting Blocks)
G00 U0.0000 V0.0000 X0.0000 Y0.0000
G93
G00 U0.0000 V20.0000 X0.0000 Y20.0000
G01 U10.0000 V20.0000 X10.0000 Y20.0000 F30.0000
G01 U41.2500 V20.0000 X16.2500 Y20.0000 F12.0000
G01 U72.5000 V20.0000 X22.5000 Y20.0000 F12.0000
G01 U72.5000 V57.5000 X22.5000 Y27.5000 F10.0000
G01 U10.0000 V57.5000 X10.0000 Y27.5000 F6.0000
G01 U10.0000 V20.0000 X10.0000 Y20.0000 F10.0000
G00 U0.0000 V20.0000 X0.0000 Y20.0000
G00 U0.0000 V0.0000 X0.0000 Y0.0000
(End Cutting Blocks)
(Switch Off Hot wire)
M5
(Begin Footer section)
M30
(End Footer section)
