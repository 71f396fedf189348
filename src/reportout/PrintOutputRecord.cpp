/*
 * Cuts a line of the print-command file into its fixed columns and converts the numbers only on
 * request. parsePrintRecord stores the page and number fields as text, so a malformed number
 * raises TypeMismatch when pageNumber, whole or decimal is called, not while parsing. The reader
 * at the end supplies the lines without their line ends.
 */
#include "reportout/PrintOutputRecord.h"

#include "platform/files/AnsiText.h"
#include "platform/files/FileError.h"
#include "platform/runtime/Error.h"

#include <cmath>

namespace reportout {

namespace files = platform::files;
namespace runtime = platform::runtime;

namespace {
namespace printrecord {

double parseField(const QString &field)
{
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw runtime::TypeMismatch();
    return value;
}

} // namespace printrecord
} // namespace

int recordWhole(const QString &field)
{
    // The default rounding mode takes halves to the even neighbour.
    const double rounded = std::nearbyint(printrecord::parseField(field));
    // Tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and overflows.
    if (rounded < -32768 || rounded > 32767)
        throw runtime::OverflowError();
    return static_cast<int>(rounded);
}

double recordDecimal(const QString &field)
{
    return printrecord::parseField(field);
}

int PrintOutputRecord::pageNumber() const
{
    return recordWhole(page);
}

// n counts from 0 to 4 and is not checked; whole(0) reads columns 7 to 11.
int PrintOutputRecord::whole(int n) const
{
    return recordWhole(number[n]);
}

double PrintOutputRecord::decimal(int n) const
{
    return recordDecimal(number[n]);
}

bool parsePrintRecord(const QString &line, PrintOutputRecord &record)
{
    if (line.size() < 34)
        return false;
    record.kind = line.at(0);
    record.page = line.mid(1, 5);
    for (int i = 0; i < 5; ++i)
        record.number[i] = line.mid(6 + 5 * i, 5);
    record.bold = line.at(31) == QLatin1Char('1');
    record.mark = line.at(32);
    // The length leaves out the 33 prefix characters and the closing blank: a line of 40 gives 6
    // characters of text, one of 34 an empty text.
    record.text = line.mid(33, line.size() - 34);
    return true;
}

PrintOutputReader::PrintOutputReader(const QString &path) : file(path)
{
    if (!file.open(QIODevice::ReadOnly)) {
        const files::FileErrorKind kind = file.exists() ? files::FileErrorKind::AccessDenied
                                                        : files::FileErrorKind::NotFound;
        throw files::FileError(kind, path, QStringLiteral("Unable to open %1: %2").arg(path, file.errorString()));
    }
}

bool PrintOutputReader::next(QString &line)
{
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = files::decodeAnsi(bytes);
    return true;
}

} // namespace reportout
