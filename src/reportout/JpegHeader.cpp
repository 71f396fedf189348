/*
 * Checks that a byte array is framed as a JPEG and collects its size, colour components, density
 * unit and Adobe mark. ReadJpegHeader steps from marker to marker by the segment lengths and stops
 * at the scan or the end marker. The header is filled along the way, so its values count only with
 * the verdict Ok.
 */
#include "reportout/JpegHeader.h"

namespace reportout {

namespace {

int byteAt(const QByteArray &b, qsizetype i)
{
    // A plain char may be signed, which would turn 0xFF into -1 and break the marker tests.
    return static_cast<unsigned char>(b.at(i));
}

int wordAt(const QByteArray &b, qsizetype i)
{
    // The high byte comes first: 0x01 0x2C is 1 * 256 + 44 = 300.
    return byteAt(b, i) * 256 + byteAt(b, i + 1);
}

bool isFrameHeader(int m)
{
    // Baseline, extended, progressive and lossless frames with Huffman coding; DCTDecode takes these.
    return m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC3 || m == 0xC5 || m == 0xC6 || m == 0xC7;
}

} // namespace

JpegVerdict ReadJpegHeader(const QByteArray &bytes, JpegHeader &header)
{
    header = JpegHeader{};
    const qsizetype size = bytes.size();
    if (size < 250)
        return JpegVerdict::NotJpeg;
    if (byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8 || byteAt(bytes, size - 2) != 0xFF ||
        byteAt(bytes, size - 1) != 0xD9)
        return JpegVerdict::BadMarker;

    bool frameSeen = false;
    qsizetype pos = 2;
    while (true) {
        if (pos + 1 >= size || byteAt(bytes, pos) != 0xFF)
            return JpegVerdict::Malformed;
        // Fill bytes before a marker.
        while (pos + 1 < size && byteAt(bytes, pos + 1) == 0xFF)
            ++pos;
        if (pos + 1 >= size)
            return JpegVerdict::Malformed;
        const int m = byteAt(bytes, pos + 1);
        if (m == 0xD9 || m == 0xDA)
            break; // end of image, or the scan: every header we need comes before it
        if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
            pos += 2; // markers without a segment
            continue;
        }
        if (pos + 3 >= size)
            return JpegVerdict::Malformed;
        const int len = wordAt(bytes, pos + 2);
        // The length counts its own two bytes but not the marker's, so the next marker is at pos +
        // 2 + len: from pos 2 with length 16, at 20.
        if (len < 2 || pos + 2 + len > size)
            return JpegVerdict::Malformed;
        // A length of 10 reaches just to the density unit at pos + 11; the explicit 5 keeps the
        // closing zero in the comparison.
        if (m == 0xE0 && len >= 10 && bytes.mid(pos + 4, 5) == QByteArray("JFIF\0", 5)) {
            header.densityUnit = byteAt(bytes, pos + 11);
            if (header.densityUnit > 2)
                return JpegVerdict::BadResolution;
        } else if (m == 0xEE && len >= 7 && bytes.mid(pos + 4, 5) == QByteArray("Adobe")) {
            header.adobe = true;
        } else if (isFrameHeader(m)) {
            if (len < 8)
                return JpegVerdict::Malformed;
            header.height = wordAt(bytes, pos + 5);
            header.width = wordAt(bytes, pos + 7);
            header.components = byteAt(bytes, pos + 9);
            frameSeen = true;
        }
        pos += 2 + len;
    }
    if (!frameSeen || header.width == 0 || header.height == 0 ||
        (header.components != 1 && header.components != 3 && header.components != 4))
        return JpegVerdict::Malformed;
    return JpegVerdict::Ok;
}

} // namespace reportout
