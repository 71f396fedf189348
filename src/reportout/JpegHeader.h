// The few facts a PDF needs of a JPEG file (size and colour components), read from its markers.
#pragma once

#include <QByteArray>

namespace reportout {

struct JpegHeader
{
    int width = 0;
    int height = 0;
    int components = 0;
    int densityUnit = -1; // of the JFIF segment; -1 without one
    bool adobe = false;   // an Adobe segment: its CMYK pictures are stored inverted
};

enum class JpegVerdict {
    Ok,
    NotJpeg,       // too short to be a picture
    BadMarker,     // no start or end of image marker
    BadResolution, // JFIF density unit other than 0, 1, 2
    Malformed      // a segment runs past the end, or no usable frame header
};

// Walks the markers up to the start of the scan; every length is checked against the data.
JpegVerdict ReadJpegHeader(const QByteArray &bytes, JpegHeader &header);

} // namespace reportout
