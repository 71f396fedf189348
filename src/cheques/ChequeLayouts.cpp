/*
 * Turns a cheque's values into a list of placed texts and draws such a list on a surface.
 * chequePage first has the amount put into words and gives no page if that fails; then the matrix
 * formats use fixed points, while the laser formats take theirs from a table and move them by the
 * practice's offsets. Only drawChequePage touches the surface, so pages can be built without a
 * printer.
 */
#include "cheques/ChequeLayouts.h"

#include "platform/printer/Surface.h"
#include "platform/runtime/Format.h"

namespace cheques {

using platform::runtime::Format;

// The position of a name is its stored number, so reordering the list would relabel saved choices:
// index 2 has to stay the pound matrix sheet.
QStringList chequeFormatNames()
{
    return {QStringLiteral("Euro Matrix Cheque"), QStringLiteral("Euro A4 Laser Cheque 1"),
            QStringLiteral("Pound Matrix Cheque"), QStringLiteral("Euro A4 Laser Cheque 2")};
}

bool isLaser(ChequeFormat format)
{
    return format == ChequeFormat::Laser1 || format == ChequeFormat::Laser2;
}

// Seven boxes take whole amounts up to 9999999, eight up to 99999999.
int wordSlots(ChequeFormat format)
{
    return format == ChequeFormat::Laser1 ? 8 : 7;
}

// Writes one word a digit and fills the unused high boxes with Zero: 1234.56 in seven boxes gives
// Zero Zero Zero One Two Three Four, with pence 56.
std::optional<AmountWords> amountInWords(Currency amount, int boxCount)
{
    static const char *const digits[] = {"Zero", "One", "Two",   "Three", "Four",
                                         "Five", "Six", "Seven", "Eight", "Nine"};
    if (amount.isNegative())
        return std::nullopt;
    const QString s = Format(amount, QStringLiteral("0.00"));
    // The format ends in a separator and two decimals, so dropping three characters leaves the
    // whole units: 1234.56 becomes 1234.
    const QString whole = s.left(s.size() - 3);
    // A whole part of "0" has no digit to lose; any longer one must fit the boxes.
    if (whole.size() > boxCount)
        return std::nullopt;
    AmountWords words;
    for (int slot = boxCount; slot >= 1; --slot) {
        // Negative while the slot lies above the number's first digit. For 1234, slot 7 gives -3
        // and pads with 0, and slot 4 gives 0, the digit 1.
        const int at = whole.size() - slot;
        const QChar c = at >= 0 ? whole.at(at) : QChar(u'0');
        const int d = c.isDigit() ? c.digitValue() : 0;
        words.boxes << QString::fromLatin1(digits[d]);
    }
    words.pence = s.right(2);
    return words;
}

namespace {

// Points in millimetres before the offsets are added. The word boxes share one height and are
// evenly spaced, so a first x and a step describe them.
struct LaserPlaces
{
    QPointF payee, reference, date;
    double wordsY;
    double firstWordX, wordStep;
    QPointF pence, figures, ledger;
};

// Every format but Laser1 gets the second set, so matrix formats must be dealt with before the
// call. The tables are static, which keeps the returned reference valid.
const LaserPlaces &laserPlaces(ChequeFormat format)
{
    static const LaserPlaces one{{17, 228}, {127, 228}, {163, 230}, 257,      7,
                                 16,        {136, 257}, {167, 244}, {23, 270}};
    static const LaserPlaces two{{17, 235}, {127, 235}, {163, 235}, 255,      7,
                                 18,        {134, 255}, {167, 250}, {23, 270}};
    return format == ChequeFormat::Laser1 ? one : two;
}

// An invalid date gives empty text.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

std::optional<ChequePage> chequePage(ChequeFormat format, const ChequeValues &v, bool copyDetails,
                                     const ChequeSettings &settings)
{
    const std::optional<AmountWords> words = amountInWords(v.amount, wordSlots(format));
    if (!words)
        return std::nullopt;
    ChequePage page;
    if (!isLaser(format)) {
        const bool pound = format == ChequeFormat::PoundMatrix;
        page.append({QPointF(7, 30), v.payee});
        if (pound)
            page.append({QPointF(147, 30), v.reference});
        page.append({QPointF(pound ? 173 : 160, 30), dateText(v.date)});
        // Boxes stand 18 mm apart from x 7, so the seventh starts at 115. The pence have no place
        // of their own on these sheets and show only in the figures.
        for (int i = 0; i < words->boxes.size(); ++i)
            page.append({QPointF(7 + 18 * i, 52), words->boxes.at(i)});
        page.append({pound ? QPointF(163, 52) : QPointF(160, 45),
                     QStringLiteral("**") + Format(v.amount, QStringLiteral("0.00"))});
        return page;
    }
    // Offsets of 2 and -3 move the laser 1 payee from 17, 228 to 19, 225.
    const QPointF shift(settings.horiz, settings.vert);
    const LaserPlaces &p = laserPlaces(format);
    const QString figures = Format(v.amount, QStringLiteral("##,##0.00"));
    if (copyDetails) {
        // Only this first line has a point; the seven after it carry none and run on below it.
        page.append({QPointF(17, 100) + shift, QStringLiteral("Bank Account: ") + v.account +
                                                   QStringLiteral("  ") + v.accountDescription});
        for (const QString &line :
             {QStringLiteral("Ledger: ") + v.ledgerRef, QStringLiteral("Date: ") + dateText(v.date),
              QStringLiteral("Reference: ") + v.reference, QStringLiteral("Payee: ") + v.payee,
              QStringLiteral("Details: ") + v.details, QStringLiteral("Requested by: ") + v.requestedBy,
              QStringLiteral("Amount: ") + figures})
            page.append({std::nullopt, line});
    }
    page.append({p.payee + shift, v.payee});
    // Leaves the reference off the cheque only; the details block above still prints it.
    if (!settings.excludeRef)
        page.append({p.reference + shift, v.reference});
    page.append({p.date + shift, dateText(v.date)});
    for (int i = 0; i < words->boxes.size(); ++i)
        page.append({QPointF(p.firstWordX + p.wordStep * i, p.wordsY) + shift, words->boxes.at(i)});
    page.append({p.pence + shift, words->pence});
    page.append({p.figures + shift, QStringLiteral("**") + figures});
    if (settings.ledgerRef && v.ledgerRef != QStringLiteral("****"))
        page.append({p.ledger + shift, v.ledgerRef});
    return page;
}

ChequeValues alignmentValues(ChequeFormat format, const QDate &today)
{
    ChequeValues v;
    const QString xs = QStringLiteral("XXXXXXXXX");
    v.reference = xs;
    v.date = today;
    if (!isLaser(format)) {
        v.payee = QStringLiteral("XXXXXXXXXXXXXXXXXXXX");
        return v;
    }
    const bool one = format == ChequeFormat::Laser1;
    v.account = QStringLiteral("XXXXXXXXXX");
    v.payee = one ? QStringLiteral("Payee Laser Chq 1") : QStringLiteral("Payee Laser Chq 2");
    // As many nines as the layout has word boxes, eight or seven. One digit more and chequePage
    // would give no page.
    v.amount = Currency::fromUnits(one ? 99999999 : 9999999);
    v.ledgerRef = xs;
    return v;
}

void drawChequePage(platform::printer::Surface &surface, const ChequePage &page)
{
    // Outlives each pass of the loop, so a text without a point starts at the x of the last one
    // that had a point.
    double left = 0;
    for (const PlacedText &t : page) {
        if (t.at) {
            left = t.at->x();
            surface.setCurrentY(t.at->y());
        }
        // A line below the last keeps the block's own left edge.
        surface.setCurrentX(left);
        surface.print(t.text);
    }
}

} // namespace cheques
