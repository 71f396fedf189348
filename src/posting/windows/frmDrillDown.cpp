/*
 * Gathers the ledger lines that share one transaction number and shows them as text in a pop-up.
 * open parses the number, replaces a pop-up still loaded, fills the fields and then loads;
 * Form_Load copies the fields to labels and passes the number to the list functions. The matter,
 * time and nominal lists share accountsText, which folds ordered rows into a single string, while
 * the supplier list reads one row by itself.
 */
#include "posting/windows/frmDrillDown.h"

#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenArea.h"
#include "posting/Codes.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace posting {

namespace {

// Ties a side to the text printed for it. In the lists the words end in two blanks, which separate
// one entry from the next.
struct SideWord
{
    Side side;
    const char *word;
};

// Each account and side once, in the order read; a side not listed gives the account and a blank alone.
QString accountsText(const QString &sql, qint32 number, std::initializer_list<SideWord> words)
{
    platform::db::Recordset rows = common::DataConnection.query(sql, {number});
    // No rows gives an empty text, which the callers replace with wording of their own.
    if (rows.eof())
        return {};
    QString text;
    QString previous;
    // Without this flag a first row with both account and side empty would equal the empty
    // `previous` and be dropped.
    bool first = true;
    for (; !rows.eof(); rows.moveNext()) {
        const QString account = rows.text(QStringLiteral("Account"));
        const QString side = rows.text(QStringLiteral("DebitCredit"));
        const QString pair = account + side;
        // Only the row just before is compared, so each query must order by account and side to
        // bring repeats together. Two office debits on matter A1 then print as a single "A1 Odr
        // ".
        if (!first && pair == previous)
            continue;
        first = false;
        previous = pair;
        text += account + QLatin1Char(' ');
        // The result is optional: when it is empty it equals none of the listed sides, and no word
        // is added.
        const std::optional<Side> read = sideOf(side);
        for (const SideWord &w : words)
            if (read == w.side) {
                text += QLatin1String(w.word);
                break;
            }
    }
    return text;
}

// Form_Load also compares with this text to decide whether to read the time lines, so what the
// list functions return for "no lines" must stay equal to it.
const QString NotApplicable = QStringLiteral("N/A");

QString orNotApplicable(const QString &text)
{
    return text.isEmpty() ? NotApplicable : text;
}

} // namespace

QString List_Matter_Lines(qint32 number)
{
    return orNotApplicable(accountsText(
        QStringLiteral("SELECT MatterRef AS Account, DebitCredit FROM MatterTrans WHERE TransLink = ? "
                       "ORDER BY MatterRef COLLATE NOCASE, DebitCredit"),
        number,
        {{Side::OfficeDebit, "Odr  "},
         {Side::OfficeCredit, "Ocr  "},
         {Side::ClientDebit, "Cdr  "},
         {Side::ClientCredit, "Ccr  "}}));
}

QString List_Time_Lines(qint32 number)
{
    return orNotApplicable(accountsText(
        QStringLiteral("SELECT MatterRef AS Account, DebitCredit FROM TimeTrans WHERE TransLink = ? "
                       "ORDER BY MatterRef COLLATE NOCASE, DebitCredit"),
        number, {{Side::Debit, "dr  "}, {Side::Credit, "cr  "}}));
}

QString List_Supplier_Lines(qint32 number)
{
    // A transaction has one supplier; the first line read speaks for it.
    const platform::db::Recordset rows = common::DataConnection.query(
        QStringLiteral("SELECT CreditorRef, DebitCredit FROM CreditorTrans WHERE TransLink = ? LIMIT 1"),
        {number});
    if (rows.eof())
        return NotApplicable;
    const std::optional<Side> side = sideOf(rows.text(QStringLiteral("DebitCredit")));
    // One entry is printed, so its word needs no blanks after it. A side that is neither debit nor
    // credit leaves the reference and a blank.
    QString text = rows.text(QStringLiteral("CreditorRef")) + QLatin1Char(' ');
    if (side == Side::Debit)
        text += QLatin1String("Dr");
    else if (side == Side::Credit)
        text += QLatin1String("Cr");
    return text;
}

frmDrillDown::frmDrillDown() : Form(nullptr)
{
    setWindowFlags(Qt::Popup);
    // Moves over the window's own surface close it; the labels do not track, so moves over them do not.
    setMouseTracking(true);
    auto *grid = new QGridLayout(this);
    // The rows hold references to the label members, so the assignments in the loop set Label1,
    // labTransNumber and the rest themselves. With plain pointers the members would stay unset and
    // Form_Load would use them.
    const struct
    {
        QLabel *&caption;
        const char *captionName;
        const char *captionText;
        QLabel *&value;
        const char *valueName;
    } rows[] = {
        {Label1, "Label1", "Number:", labTransNumber, "labTransNumber"},
        {Label2, "Label2", "Date:", labDate, "labDate"},
        {Label3, "Label3", "Reference:", labReference, "labReference"},
        {Label4, "Label4", "Details:", labDetails, "labDetails"},
        {Label5, "Label5", "Matters:", labMatters, "labMatters"},
        {Label6, "Label6", "Supplier:", labSupplier, "labSupplier"},
        {Label7, "Label7", "Nominals:", labNominal, "labNominal"},
        {Label8, "Label8", "Type:", labType, "labType"},
    };
    int row = 0;
    for (const auto &r : rows) {
        r.caption = new QLabel(QString::fromLatin1(r.captionText), this);
        r.caption->setObjectName(QLatin1String(r.captionName));
        r.caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        r.value = new QLabel(this);
        r.value->setObjectName(QLatin1String(r.valueName));
        // A label that wraps can shrink to a narrow column; the minimum width keeps long account
        // lists readable.
        r.value->setMinimumWidth(240);
        r.value->setWordWrap(true);
        // What users typed, never markup: a reference must not hide text or load a picture.
        r.value->setTextFormat(Qt::PlainText);
        grid->addWidget(r.caption, row, 0);
        grid->addWidget(r.value, row, 1);
        ++row;
    }
}

bool frmDrillDown::open(QWidget *opener, const QString &numberText, const QString &date,
                        const QString &reference, const QString &details, const QString &type,
                        const QPoint &at)
{
    bool numeric = false;
    // Blank text, letters or a number beyond the integer range fail here, before a pop-up already
    // showing is touched.
    const qint32 number = numberText.trimmed().toInt(&numeric);
    if (!numeric)
        return false;
    auto *drill = platform::ui::Forms::instance<frmDrillDown>();
    if (drill->isLoaded())
        drill->unload();
    // The instance is asked for again after the unload instead of keeping the old pointer, so that
    // the fields below go to the form that will be loaded.
    drill = platform::ui::Forms::instance<frmDrillDown>();
    if (opener)
        drill->setParent(opener->window(), drill->windowFlags());
    drill->TransNumber = number;
    drill->TranDate = date;
    drill->TranRef = reference;
    drill->TranDetails = details;
    drill->TranType = type;
    if (!drill->load())
        return false;
    // The labels have their text by now, so the size fits it, and the placing below needs that
    // size to keep the window on the screen.
    drill->adjustSize();
    drill->move(
        platform::ui::keptInside(QRect(at, drill->frameGeometry().size()), platform::ui::screenArea(drill)));
    drill->showModeless();
    return true;
}

// If this year's first transaction is 5000, an empty result for 4999 is put down to the prior
// year, while one for 5000 gives "None".
QString frmDrillDown::List_Nominal_Lines(qint32 number)
{
    const QString text = accountsText(
        QStringLiteral("SELECT NomCode AS Account, DebitCredit FROM NominalTrans WHERE TransLink = ? "
                       "ORDER BY NomCode COLLATE NOCASE, DebitCredit COLLATE NOCASE"),
        number, {{Side::Debit, "Dr  "}, {Side::Credit, "Cr  "}});
    if (!text.isEmpty())
        return text;
    // Last year's nominal lines are gone from this file once the year end has run.
    return number < common::Get_Period_Start_Trans(0)
               ? QStringLiteral("Transaction from prior financial year")
               : QStringLiteral("None");
}

bool frmDrillDown::Form_Load()
{
    // Replaces the constructor's "Matters:" with the term in use and a plain "s": "Case" would
    // give "Cases:".
    Label5->setText(common::MatterTerm + QStringLiteral("s:"));
    labTransNumber->setText(QString::number(TransNumber));
    labDate->setText(TranDate);
    labReference->setText(TranRef);
    labDetails->setText(TranDetails);
    labType->setText(TranType);
    // A time posting has no matter lines; its time lines stand under the same caption.
    QString matters = List_Matter_Lines(TransNumber);
    if (matters == NotApplicable)
        matters = List_Time_Lines(TransNumber);
    labMatters->setText(matters);
    labSupplier->setText(List_Supplier_Lines(TransNumber));
    labNominal->setText(List_Nominal_Lines(TransNumber));
    return true;
}

void frmDrillDown::Form_Unload()
{
    hide();
}

// While a button is held, moves over a label can reach this handler too; childAt finds the label
// then and the window stays.
void frmDrillDown::mouseMoveEvent(QMouseEvent *event)
{
    // A pop-up sees the moves outside it too; only its own surface counts.
    if (rect().contains(event->position().toPoint()) && !childAt(event->position().toPoint())) {
        // The base handler is not called after this, as the event would act on a form already
        // unloaded.
        unload();
        return;
    }
    Form::mouseMoveEvent(event);
}

bool frmDrillDown::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isLoaded()) {
        unload();
        return true;
    }
    return Form::event(event);
}

} // namespace posting
