// Decoding of the embedded .ico and .bmp resources into images. The program
// carries these files as bytes and opens nothing at run time.
#pragma once

#include <span>
#include <vector>

#include <QImage>

namespace qtbackend {

// Every image of an icon file, in the order of its directory; empty when
// the bytes are not an icon file this decoder understands.
std::vector<QImage> DecodeIcon(std::span<const unsigned char> bytes);

// The picture of a .bmp file; a null image when the bytes are not one.
QImage DecodeBitmap(std::span<const unsigned char> bytes);

}  // namespace qtbackend
