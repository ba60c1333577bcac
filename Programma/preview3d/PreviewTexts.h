#pragma once

// Ids of the 3D preview's texts that have no documented id of their own:
// items of the 3D Preview dialog's (572) table above its controls (see
// ui/DialogText.h for the scheme).
constexpr int kPreviewDialogId = 572;
constexpr int kNoOpenGLText = (kPreviewDialogId << 16) | 0xFE00;
constexpr int kTessellationErrorText = (kPreviewDialogId << 16) | 0xFE01;
constexpr int kInvalidPictureText = (kPreviewDialogId << 16) | 0xFE02;
constexpr int kSmallTexturesText = (kPreviewDialogId << 16) | 0xFE03;
