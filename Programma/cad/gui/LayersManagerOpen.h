#pragma once

#include <functional>

class CCadDrawing;
class CDrawingArray;
class CLayersManagerDlg;
class QWidget;
class CViewCad;

// The layers manager on the view's drawing and the document's further
// drawings; a change kept with OK is one undo step. True when the drawing's
// layers changed (the view then filters its selection and redraws).
bool RunLayersManager(CViewCad& view);
// The same on any drawing (further: the other drawings of its document, or null).
bool RunLayersManager(CCadDrawing* drawing, CDrawingArray* further, QWidget* parent);

// Runs the dialog in place of DoModal (tests); the runner ends it with
// accept() or reject(). Null: DoModal.
void SetLayersManagerRunner(std::function<void(CLayersManagerDlg& dialog)> runner);
