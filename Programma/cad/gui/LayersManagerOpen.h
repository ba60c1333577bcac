#pragma once

#include <functional>

class CLayersManagerDlg;
class CViewCad;

// The layers manager on the view's drawing and the document's further
// drawings; a change kept with OK is one undo step. True when the drawing's
// layers changed (the view then filters its selection and redraws).
bool RunLayersManager(CViewCad& view);

// Runs the dialog in place of DoModal (tests); the runner ends it with
// accept() or reject(). Null: DoModal.
void SetLayersManagerRunner(std::function<void(CLayersManagerDlg& dialog)> runner);
