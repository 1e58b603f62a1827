/*
 * Turns the bytes of icon and bitmap files into images. Both entry points check their file header,
 * find the picture data and hand it to DecodeDib, which works through header, palette and pixels
 * in that order because each gives the offset of the next. PNG pictures inside an icon go to Qt's
 * own loader instead. Fields and pixels are read through a Reader, whose getters do not check
 * bounds, so a Has covering the range must come first. Data that fails a check gives no image
 * rather than a partly filled one.
 */
#include "platform/qt/images.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qtbackend {
namespace {

// Reads little-endian numbers from bytes it does not own, so they must outlive it.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    bool Has(std::size_t offset, std::size_t count) const
    {
        // Subtracting, rather than adding offset and count, cannot overflow: with 100 bytes,
        // offset 90 and count 20, it compares 20 with 10 and fails.
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    std::uint32_t U16(std::size_t offset) const
    {
        return static_cast<std::uint32_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::uint32_t U32(std::size_t offset) const { return U16(offset) | (U16(offset + 2) << 16); }
    std::int32_t S32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    unsigned char Byte(std::size_t offset) const { return m_bytes[offset]; }
    std::span<const unsigned char> Bytes() const { return m_bytes; }

private:
    std::span<const unsigned char> m_bytes;
};

constexpr std::size_t InfoHeaderSize = 40;

std::size_t RowStride(std::int64_t width, std::uint32_t bitsPerPixel)
{
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which round up to
    // 16 bytes.
    return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// A device-independent bitmap: an info header, a palette for 8 bits per
// pixel or fewer, and rows stored bottom-up. In an icon the stated height
// covers the colour rows and the 1-bit transparency mask that follows them.
std::optional<QImage> DecodeDib(std::span<const unsigned char> bytes, std::size_t pixelOffset, bool withMask)
{
    const Reader in(bytes);
    // Covers the fixed header fields read below.
    if (!in.Has(0, InfoHeaderSize) || in.U32(0) < InfoHeaderSize)
        return std::nullopt;
    const std::int32_t width = in.S32(4);
    std::int32_t height = in.S32(8);
    const std::uint32_t bits = in.U16(14);
    const std::uint32_t compression = in.U32(16);
    std::uint32_t paletteSize = in.U32(32);
    // A negative height marks rows stored from the top. With a mask it stays negative and is
    // refused below.
    const bool topDown = height < 0 && !withMask;
    if (topDown)
        height = -height;
    // A 32 by 32 icon states a height of 64.
    if (withMask)
        height /= 2;
    // The size limit also keeps the stride and offset sums below small; compressed pixels are
    // refused.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;

    std::vector<QRgb> palette;
    if (bits <= 8) {
        // Zero stands for a full palette, and a count too large for the depth is cut to it: 16
        // entries at 4 bits.
        if (paletteSize == 0 || paletteSize > (1u << bits))
            paletteSize = 1u << bits;
        const std::size_t paletteOffset = in.U32(0);
        if (!in.Has(paletteOffset, paletteSize * 4))
            return std::nullopt;
        for (std::uint32_t i = 0; i < paletteSize; ++i) {
            const std::size_t at = paletteOffset + i * 4;
            // Entries are stored as blue, green, red and an unused byte.
            palette.push_back(qRgb(in.Byte(at + 2), in.Byte(at + 1), in.Byte(at)));
        }
        // An offset of zero means the pixels follow the palette directly: 40 + 16 * 4 = 104 for a
        // 4-bit image with a 40-byte header.
        if (pixelOffset == 0)
            pixelOffset = paletteOffset + paletteSize * 4;
    } else if (pixelOffset == 0) {
        pixelOffset = in.U32(0);
    }

    const std::size_t stride = RowStride(width, bits);
    const std::size_t maskStride = RowStride(width, 1);
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t maskOffset = pixelOffset + stride * rows;
    // The loops below read without further checks, so the colour rows and the mask must fit here.
    // The mask is required even when the image's own alpha later replaces it.
    if (!in.Has(pixelOffset, stride * rows) || (withMask && !in.Has(maskOffset, maskStride * rows)))
        return std::nullopt;

    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = topDown ? static_cast<std::size_t>(y) : rows - 1 - static_cast<std::size_t>(y);
        const std::size_t start = pixelOffset + row * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            QRgb colour = 0;
            if (bits <= 8) {
                const std::size_t bit = ux * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 0, its low half.
                const unsigned value = (in.Byte(start + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                colour = value < palette.size() ? palette[value] : qRgb(0, 0, 0);
            } else {
                const std::size_t at = start + ux * (bits / 8);
                const int alpha = bits == 32 ? in.Byte(at + 3) : 255;
                anyAlpha = anyAlpha || (bits == 32 && alpha != 0);
                colour = qRgba(in.Byte(at + 2), in.Byte(at + 1), in.Byte(at), alpha);
            }
            // Depths without alpha become opaque; 32-bit pixels keep their fourth byte for the
            // decision after the loop.
            line[x] = colour | (bits == 32 ? 0u : 0xFF000000u);
        }
    }
    // A 32-bit icon image may carry its own alpha; otherwise the mask decides.
    if (withMask && !anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const std::size_t start = maskOffset + (rows - 1 - static_cast<std::size_t>(y)) * maskStride;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const auto ux = static_cast<std::size_t>(x);
                // A set mask bit means transparent; x = 10 is bit 5 of byte 1.
                const bool transparent = (in.Byte(start + ux / 8) >> (7 - ux % 8)) & 1;
                line[x] = transparent ? 0u : (line[x] | 0xFF000000u);
            }
        }
    } else if (bits == 32 && !anyAlpha) {
        // Without a mask, an alpha of zero throughout would make the whole picture invisible, so
        // it is taken as unused.
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] |= 0xFF000000u;
        }
    }
    return image;
}

}  // namespace

std::vector<QImage> DecodeIcon(std::span<const unsigned char> bytes)
{
    const Reader in(bytes);
    std::vector<QImage> images;
    if (!in.Has(0, 6) || in.U16(0) != 0 || in.U16(2) != 1)
        return images;
    const std::uint32_t count = in.U16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The directory follows the 6-byte header in entries of 16 bytes, so the third starts at
        // 38. A cut-off directory ends the loop but keeps the images found so far, while a bad
        // entry is skipped alone.
        const std::size_t entry = 6 + i * 16;
        if (!in.Has(entry, 16))
            break;
        const std::size_t size = in.U32(entry + 8);
        const std::size_t offset = in.U32(entry + 12);
        if (!in.Has(offset, size))
            continue;
        const auto data = bytes.subspan(offset, size);
        static constexpr unsigned char PngSignature[] = {0x89, 'P', 'N', 'G'};
        if (size >= 4 && std::equal(std::begin(PngSignature), std::end(PngSignature), data.begin())) {
            QImage png;
            if (png.loadFromData(data.data(), static_cast<int>(data.size()), "PNG"))
                images.push_back(png);
            continue;
        }
        if (auto image = DecodeDib(data, 0, true))
            images.push_back(*image);
    }
    return images;
}

QImage DecodeBitmap(std::span<const unsigned char> bytes)
{
    constexpr std::size_t FileHeaderSize = 14;
    const Reader in(bytes);
    if (!in.Has(0, FileHeaderSize) || in.Byte(0) != 'B' || in.Byte(1) != 'M')
        return {};
    const std::size_t pixelOffset = in.U32(10);
    // The subtraction below is unsigned and would wrap for a smaller offset.
    if (pixelOffset < FileHeaderSize)
        return {};
    // Offsets inside the info header count from its start, after the file header.
    auto image = DecodeDib(bytes.subspan(FileHeaderSize), pixelOffset - FileHeaderSize, false);
    // RGB32 has no alpha, so any that a 32-bit bitmap carries is dropped here.
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

}  // namespace qtbackend
