#pragma once

#include <string>

class CDDKCurves;
class CViewCad;
struct CPointListPoint;

// The clipboard words of the CAD view (CUTCLIP, COPYCLIP, COPYBASE,
// PASTECLIP, PASTEORIG) over the clipboard file; false for any other word.
bool RunClipboardWord(CViewCad& view, const std::string& word);
// The point of PASTECLIP (the pasted elements are added there) and of
// COPYBASE (the base offset, then the copy); false for other steps.
bool ClipboardPointStep(CViewCad& view, const CPointListPoint& point);
// The paste list follows the cursor while PASTECLIP waits for its point.
bool ClipboardStepPreview(CViewCad& view);
// Edit > Cut, Copy, Paste and Copy with Base Point of the view's window.
void InstallClipboardCommands(CViewCad& view);

// The base offset written with copies and read with pastes, shared by the
// drawing windows of the program.
CPointListPoint& ClipboardBaseOffset();

// The drawing's selection into the clipboard file.
bool CopyCurvesMapFile(CViewCad& view);
// The clipboard file into the paste list, fitted to the drawing's units.
bool ClipboardMapFileToCurveDin(CViewCad& view, CDDKCurves& paste);
// Adds the paste list to the drawing on the current layer as one undo step.
void CommitPaste(CViewCad& view, CDDKCurves& paste);
