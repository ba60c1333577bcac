#pragma once

#include <QImage>

#include <string>

// PCX pictures (Qt has no reader for them): run-length coded, 8 bits a
// pixel with a 256-colour palette, 24 bits in three planes, or 1 bit.
// False with a message in *error for anything else or a damaged file.
bool DecodePcx(const std::string& bytes, QImage& image, std::string* error = nullptr);
