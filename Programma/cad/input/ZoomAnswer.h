#pragma once

#include <string>

// What a typed answer to the ZOOM prompt asks for: one of its options, a
// zoom factor, or the first corner of a zoom window.
enum class EZoomAnswer { all, previous, centre, dynamic, factor, corner };

// "A", "P", "C" and "D" are the options; a token that reads as a point
// ("x,y", "d<a", "@...") is the first corner of a zoom window, as a click
// is; anything else, Enter too, is a factor.
EZoomAnswer ReadZoomAnswer(const std::string& token);
