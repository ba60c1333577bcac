"NEW","",32797,32797
"NEWCAM","",34090,34090
"OPEN","Open a drawing",0,57601
"CLOSE","Close the drawing",0,57602
"SAVE","",57603,57603
"PRINTERSETUP","Printer settings",0,57606
"RECOVER","Recover a drawing from its backup",0,33809
"ABOUT","",57664,57664
"QUIT","Exit the program",0,57665
