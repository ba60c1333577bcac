#pragma once

// The width of a vertical and the height of a horizontal scroll bar in the
// application's style, in pixels.
int GetVScrollBarWidth();
int GetHScrollBarHeight();
