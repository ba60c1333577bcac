#pragma once

class CViewCad;

// The properties of the view's selection in dialog 472, recorded as one
// undo step when the dialog changed an element; nothing without a selection.
bool ShowSelectionProperties(CViewCad& view);
