#pragma once

#include "core/OleDateTime.h"

#include <string>

// Whether a toolbar is shown, remembered in section "Toolbars" of the
// program's settings file as "ShowToolbar#<id>" (default 1).
int IsToolbarShown(int toolbarId);
void SetToolbarShown(int toolbarId, int shown);

// Copies the plain files of source matching the pattern into target;
// without overwrite an existing target is left alone. Stops copying at the
// first failure and then returns false.
bool CopyFolderFiles(const std::string& pattern, const std::string& source, const std::string& target,
                     bool overwrite);

// Deletes every plain file matching folder + pattern; folder ends with '/'.
void DeleteFilesMatching(const std::string& folder, const std::string& pattern);

// Matches text against a pattern in which '*' stands for any run of characters.
bool MatchWildcard(const std::string& text, const std::string& pattern, bool ignoreCase);

// The raster format code of a file name's extension: .bmp 1, .gif 2, .jpg 3,
// .png 4, .tif 6, .tga 7, .pcx 8, anything else 0.
int ImageFormatFromExtension(const std::string& fileName);

// The decimal separator the C runtime writes in its current locale.
char GetDecimalSeparator();

// Dates in United States English, whatever the user's locale: "12/25/2024".
COleDateTime ParseDateEnUs(const std::string& text);
std::string FormatDateEnUs(const COleDateTime& date);
