#pragma once

// Lets the block-cutting output commands show the G-code (286) and GMFC
// (168) settings dialogs over the active window before they write.
void InstallCutSettingsDialogs();
