// JPEG pictures on the pages of the PDF writer.
#include "reportout/JpegHeader.h"
#include "reportout/tavPDF.h"

#include <QFile>

namespace reportout {

namespace {

} // namespace

// Judges the name alone, without opening the file, and reports a refusal through message. The
// suffix test ignores case, so "A.JPG" passes.
bool tavPDF::checkImageName(const QString &pFileName)
{
    if (!pFileName.contains(QLatin1Char('.'))) {
        message(true, QStringLiteral("Image File - "),
                QStringLiteral("File ") + pFileName + QStringLiteral(" does not have an extension") + CrLf +
                    QStringLiteral("Invalid filename specified."));
        return false;
    }
    if (!pFileName.endsWith(QLatin1String("jpg"), Qt::CaseInsensitive) &&
        !pFileName.endsWith(QLatin1String("jpeg"), Qt::CaseInsensitive)) {
        message(true, QStringLiteral("Image File - "),
                QStringLiteral("Image format not supported.") + CrLf +
                    QStringLiteral("Only JPEG images are supported.") + CrLf +
                    QStringLiteral("Impossible to include image in PDF file."));
        return false;
    }
    return true;
}

// Fills image only when the header is accepted; on each other verdict it reports the reason,
// returns false and leaves image as it was.
bool tavPDF::ParseJpegFile(const QString &path, Image &image)
{
    const QString title = QStringLiteral("File Image - ");
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    JpegHeader header;
    // A file that cannot be opened takes the same route, and gets the same message, as one that is
    // not a JPEG.
    const JpegVerdict verdict = file.isOpen() ? ReadJpegHeader(bytes, header) : JpegVerdict::NotJpeg;
    switch (verdict) {
    case JpegVerdict::Ok:
        break;
    case JpegVerdict::NotJpeg:
        message(true, title,
                QStringLiteral("File Image is non JPEG") + CrLf +
                    QStringLiteral("Cannot add image to PDF file."));
        return false;
    case JpegVerdict::BadResolution:
        message(true, title,
                QStringLiteral("Invalid image resolution") + QString::number(header.densityUnit) +
                    QStringLiteral("Valid resolution is: 0, 1, 2.") + CrLf +
                    QStringLiteral("Cannot add image to PDF file."));
        return false;
    case JpegVerdict::BadMarker:
    case JpegVerdict::Malformed:
        message(true, title,
                QStringLiteral("Invalid JPEG marker") + CrLf +
                    QStringLiteral("Cannot add iamge to PDF file."));
        return false;
    }
    image.Width = header.width;
    image.Height = header.height;
    // Component counts other than 1 and 3 are written as CMYK.
    image.ColorSpace = header.components == 1   ? "DeviceGray"
                       : header.components == 3 ? "DeviceRGB"
                                                : "DeviceCMYK";
    image.BitsPerComponent = 8;
    // Four-component JPEGs with an Adobe marker customarily store their inks inverted;
    // WriteImageObject turns them back with a Decode array.
    image.Inverted = header.components == 4 && header.adobe;
    // The whole file is kept, since the PDF embeds JPEG data as it is and the reader decodes it.
    image.Data = bytes;
    return true;
}

// Width in pixels, or 0 after a reported failure. The file is read and parsed anew on each call,
// and nothing is added to the document.
double tavPDF::PDFImageWidth(const QString &pFileName)
{
    Image image;
    if (!checkImageName(pFileName) || !ParseJpegFile(pFileName, image))
        return 0;
    return image.Width;
}

// Counterpart of PDFImageWidth, with the same checks, the same cost and the same 0 on failure.
double tavPDF::PDFImageHeight(const QString &pFileName)
{
    Image image;
    if (!checkImageName(pFileName) || !ParseJpegFile(pFileName, image))
        return 0;
    return image.Height;
}

// Places a picture with its top left corner at X, Y. A size of 0 is worked out here and handed
// back through w and h. If the file is refused, the page, the cursor and both sizes stay
// unchanged.
void tavPDF::PDFImage(const QString &pFileName, double X, double Y, double &w, double &h,
                      const QString &URLLink)
{
    Image image;
    if (!checkImageName(pFileName) || !ParseJpegFile(pFileName, image))
        return;
    // With neither size given, one pixel takes one unit of the page's content space, because the
    // multiplication by ScaleK below cancels this division. With one size given the other follows
    // the proportions: 200 by 100 pixels at h = 3 gives w = 200 * 3 / 100 = 6.
    if (w == 0 && h == 0) {
        w = image.Width / ScaleK;
        h = image.Height / ScaleK;
    } else if (w == 0) {
        w = image.Width * h / image.Height;
    } else if (h == 0) {
        h = image.Height * w / image.Width;
    }
    // Table and counter must grow together: picture i is found at index i - 1, and i is also part
    // of its resource name. The same file placed twice is stored twice.
    ImageTable.append(image);
    const int i = ++ImageCount;
    AppendStreamLine(PageContent, "q");
    // The cm matrix stretches the unit square of the image to its size. PDF counts y from the
    // bottom, so the origin is the lower edge, Y + h, subtracted from the page height.
    AppendStreamLine(PageContent, PdfNumberText(w * ScaleK, 2) + " 0 0 " + PdfNumberText(h * ScaleK, 2) +
                                      " " + PdfNumberText(X * ScaleK, 2) + " " +
                                      PdfNumberText(pageHeight() - (Y + h) * ScaleK, 2) + " cm /ImgJPEG" +
                                      QByteArray::number(i) + " Do Q");
    ImageW = w;
    ImageH = h;
    CheckLinkTarget(URLLink, QStringLiteral("IMAGE"), X, Y);
    CurX = X + w;
    CurY = Y + h;
}

// Writes picture i, counted from 1, as an image object of its own. The name must match the
// /ImgJPEG number that PDFImage put into the page content.
void tavPDF::WriteImageObject(int i)
{
    const Image &image = ImageTable.at(i - 1);
    const int n = ++ObjectCount;
    QByteArray text;
    AppendStreamLine(text, QByteArray::number(n) + " 0 obj");
    AppendStreamLine(text, "<</Type /XObject");
    AppendStreamLine(text, "/Subtype /Image");
    AppendStreamLine(text, "/Filter [/DCTDecode ]");
    AppendStreamLine(text, "/Width " + QByteArray::number(image.Width));
    AppendStreamLine(text, "/Height " + QByteArray::number(image.Height));
    AppendStreamLine(text, "/ColorSpace /" + image.ColorSpace);
    AppendStreamLine(text, "/BitsPerComponent " + QByteArray::number(image.BitsPerComponent));
    // Reverses the range of each of the four CMYK components.
    if (image.Inverted)
        AppendStreamLine(text, "/Decode [1 0 1 0 1 0 1 0]");
    // Counts the JPEG bytes alone, without the line end before endstream.
    AppendStreamLine(text, "/Length " + QByteArray::number(image.Data.size()));
    AppendStreamLine(text, "/Name /ImgJPEG" + QByteArray::number(i) + ">>");
    AppendStreamLine(text, "stream");
    AppendStreamLine(text, image.Data);
    AppendStreamLine(text, "endstream");
    AppendStreamLine(text, "endobj");
    // Comes before the write, as a cross-reference offset has to point at the first byte of the
    // object.
    recordOffset(n, 0);
    writeObjectText(text);
}

} // namespace reportout
