#pragma once

class QCursor;

// A cursor transparent but for one black pixel at its hot spot: for views
// that draw their own cross-hair.
QCursor MakeDotCursor();
