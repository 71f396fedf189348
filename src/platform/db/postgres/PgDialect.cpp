#include "platform/db/postgres/PgDialect.h"

#include "platform/db/OneCaseTexts.h"
#include "platform/db/postgres/PgEngine.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace platform::db {

namespace {

// Not the nominal lines' side: the trial balance counts a line whose side is stored in another case
// (TrialBalanceTest), so it is folded.
constexpr OneCaseColumn kOneCase[] = {{"Transactions", "Type"},
                                      {"MatterTrans", "DebitCredit"},
                                      {"CreditorTrans", "DebitCredit"},
                                      {"TimeTrans", "DebitCredit"}};

constexpr OneCaseColumn kFolded[] = {{"MatterTrans", "SuppCode", 30},
                                     {"Matter_Details", "Number", 32},
                                     {"MatterTrans", "MatterRef", 32},
                                     {"TimeTrans", "MatterRef", 32},
                                     {"Bills", "MatterRef", 32},
                                     {"Undertakings", "MatterRef", 32},
                                     {"InvoiceHeader", "Matter", 32},
                                     {"Batch_Details", "Matter", 32},
                                     // The nominal lines' codes and sides.
                                     {"NominalTrans", "NomCode", 31},
                                     {"NominalTrans", "DebitCredit", 31},
                                     // The chart's codes and the columns that name an account of it.
                                     {"Nominal", "Code", 33},
                                     {"BankRec", "BankCode", 33},
                                     {"SavedBankRec", "BankCode", 33},
                                     {"StandingJournals", "NomCode", 33},
                                     {"Creditors", "DefaultNominal", 33},
                                     {"Cheques", "Account", 33},
                                     {"ChequeRequest", "CR_BankAc", 33},
                                     {"Settings1", "DefaultOffice", 33},
                                     {"Settings1", "DefaultClient", 33},
                                     // The client references.
                                     {"Client_Details", "Reference", 34},
                                     {"Matter_Details", "Reference", 34},
                                     {"ClientsDB", "CliReference", 34},
                                     // The fee earners' codes and every column that names one.
                                     {"FeeEarners", "Code", 35},
                                     {"Matter_Details", "Fee_Earner", 35},
                                     {"TimeTrans", "FeeEarner", 35},
                                     {"Client_Details", "Partner", 35},
                                     {"Users", "FECode", 35},
                                     // The suppliers' references, their lines' and the cheque requests'
                                     // account (a matter or a supplier).
                                     {"Creditors", "Reference", 36},
                                     {"CreditorTrans", "CreditorRef", 36},
                                     {"ChequeRequest", "CR_Account", 36},
                                     // The users' names and the columns that name a user.
                                     {"Users", "UserName", 37},
                                     {"Matter_Details", "UserName", 37},
                                     {"Bills", "UserName", 37},
                                     {"Nominal", "UserName", 37},
                                     {"Messages", "FromUser", 37},
                                     {"Messages", "ToUser", 37},
                                     {"ChequeRequest", "CR_RequestedBy", 37},
                                     // The code tables' codes, the interest bands, and the columns that name
                                     // one of them.
                                     {"MatterTypes", "Code", 38},
                                     {"LocalityCodes", "Code", 38},
                                     {"GeneralCodes", "Code", 38},
                                     {"DBCodes", "Code", 38},
                                     {"DeptCodes", "Code", 38},
                                     {"GradeCodes", "Code", 38},
                                     {"CreditorTypes", "Code", 38},
                                     {"ClientTypes", "Code", 38},
                                     {"UndertakingTypes", "Code", 38},
                                     {"InterestBands", "BandNumber", 38},
                                     {"InterestRates", "Band", 38},
                                     {"Matter_Details", "Description_Code", 38},
                                     {"Client_Details", "ClientType", 38},
                                     {"Client_Details", "Local", 38},
                                     {"Client_Details", "GenRef", 38},
                                     {"ClientsDB", "DBCode", 38},
                                     {"Undertakings", "TypeOfUT", 38},
                                     {"FeeEarners", "Dept", 38},
                                     {"FeeEarners", "Grade", 38},
                                     // The archive's copies of the matter numbers.
                                     {"ArchiveMatters", "Number", 39},
                                     {"ArchiveTrans", "Matter", 39},
                                     {"ArchiveTime", "Matter", 39},
                                     {"ArchiveUndertakings", "MatterRef", 39},
                                     // The archive's client references and fee earners' codes.
                                     {"ArchiveClients", "Reference", 40},
                                     {"ArchiveMatters", "Reference", 40},
                                     {"ArchiveClients", "Partner", 40},
                                     {"ArchiveMatters", "Fee_Earner", 40},
                                     // The archive's columns that name a code of a code table.
                                     {"ArchiveMatters", "Description_Code", 41},
                                     {"ArchiveClients", "GenRef", 41},
                                     {"ArchiveUndertakings", "TypeOfUT", 41}};

// The indexes whose reads seek by the keys before a folded one and by it too: that key is lower(col) as well.
constexpr const char *kSoughtFurtherIn[] = {"MatterTrans_Unbilled"};
// The indexes whose reads take the lowest folded key of the rows of the keys before it, as it is written (the
// day book's lowest code of a line): that key is lower(col) followed by the column, both read from the index.
constexpr const char *kLowestFurtherIn[] = {"NominalTrans_LinkCode"};

bool named(std::span<const char *const> indexes, QStringView index)
{
    return std::any_of(indexes.begin(), indexes.end(), [&](const char *one) {
        return index.compare(QLatin1StringView(one), Qt::CaseInsensitive) == 0;
    });
}

bool listed(std::span<const OneCaseColumn> columns, QStringView table, QStringView column)
{
    for (const OneCaseColumn &c : columns)
        if (table.compare(QLatin1StringView(c.table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1StringView(c.column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The table a CREATE TABLE or ALTER TABLE names, without its schema.
QString tableMade(const QString &sql)
{
    static const QRegularExpression name(
        QStringLiteral("^\\s*(?:CREATE\\s+(?:TEMP\\s+|TEMPORARY\\s+)?TABLE(?:\\s+IF\\s+NOT\\s+EXISTS)?|"
                       "ALTER\\s+TABLE)\\s+(?:\\w+\\.)?\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return name.match(sql).captured(1);
}

} // namespace

std::span<const OneCaseColumn> oneCaseColumns()
{
    return kOneCase;
}

bool isOneCaseColumn(QStringView table, QStringView column)
{
    return listed(kOneCase, table, column);
}

std::span<const OneCaseColumn> foldedColumns()
{
    return kFolded;
}

bool isFoldedColumn(QStringView table, QStringView column)
{
    return listed(kFolded, table, column);
}

bool foldedFurtherIn(QStringView index)
{
    return named(kSoughtFurtherIn, index);
}

bool foldedAndKeptFurtherIn(QStringView index)
{
    return named(kLowestFurtherIn, index);
}

namespace {

// An index of the DDL that leads by a folded column is the server's on lower(col), which the reads'
// lower(col) use.
QString foldedIndex(const QString &sql)
{
    static const QRegularExpression index(
        QStringLiteral(
            "^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?(\\w+)\"?\\s+ON\\s+"
            "(?:\\w+\\.)?\"?(\\w+)\"?\\s*\\(([^()]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = index.match(sql);
    if (!m.hasMatch())
        return sql;
    const QString table = m.captured(2);
    // A leading key; one further in stays the column itself, so that a read of the leading keys' lines can
    // still take it from the index, unless the index's reads seek by it, or take the lowest of it.
    const bool furtherIn = foldedFurtherIn(m.captured(1));
    const bool kept = foldedAndKeptFurtherIn(m.captured(1));
    QStringList keys = m.captured(3).split(u',');
    bool changed = false;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if ((i == 0 || furtherIn || kept) && isFoldedColumn(table, keys[i].trimmed())) {
            const QString column = keys[i].trimmed();
            keys[i] = QStringLiteral("lower(%1)").arg(column);
            if (i > 0 && kept)
                keys[i] += QStringLiteral(", ") + column;
            changed = true;
        }
    if (!changed)
        return sql;
    QString out = sql;
    out.replace(m.capturedStart(3), m.capturedLength(3), keys.join(u','));
    return out;
}

// A read's `x COLLATE NOCASE` (a column, a bound value or a quoted text) as lower(x): the folded columns are
// plain text here, and their indexes are on lower(col). Its `x COLLATE BINARY` (the one spelling a group of
// case-blind equals shows, as MIN(x COLLATE BINARY)) is the text's own order here. Kept a text: the same few
// statements come again and again.
QString foldedReads(const QString &sql)
{
    if (!sql.contains(QLatin1StringView("NOCASE"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1StringView("BINARY"), Qt::CaseInsensitive))
        return sql;
    static std::mutex lock;
    static QHash<QString, QString> made;
    const std::lock_guard<std::mutex> hold(lock);
    if (const auto found = made.constFind(sql); found != made.constEnd())
        return *found;
    static const QRegularExpression collated(
        QStringLiteral("('(?:[^']|'')*'|(?:\\b\\w+\\.)?\\b\\w+|\\?)\\s+COLLATE\\s+NOCASE\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bytes(
        QStringLiteral("('(?:[^']|'')*'|(?:\\b\\w+\\.)?\\b\\w+|\\?)\\s+COLLATE\\s+BINARY\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(collated, QStringLiteral("lower(\\1)"));
    out.replace(bytes, QStringLiteral("CAST(\\1 AS text)"));
    if (made.size() > 4096)
        made.clear();
    made.insert(sql, out);
    return out;
}

} // namespace

bool pgPreparable(const QByteArray &text)
{
    const QByteArray head = text.trimmed().left(7).toUpper();
    if (!head.startsWith("SELECT") && !head.startsWith("INSERT") && !head.startsWith("UPDATE") &&
        !head.startsWith("DELETE") && !head.startsWith("WITH"))
        return false;
    for (qsizetype at = text.indexOf('*'); at >= 0; at = text.indexOf('*', at + 1))
        if (at == 0 || text.at(at - 1) != '(')
            return false;
    return true;
}

bool pgStartsWithDdl(const QByteArray &text)
{
    const QByteArray head = text.trimmed().left(6).toUpper();
    return head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP");
}

QString serverDdl(const QString &sql)
{
    // Most statements are no DDL: a look at the first word spares them the patterns.
    const QStringView head = QStringView(sql).trimmed().left(6);
    if (head.compare(u"CREATE", Qt::CaseInsensitive) != 0 &&
        head.compare(u"ALTER ", Qt::CaseInsensitive) != 0)
        return foldedReads(sql);
    static const QRegularExpression table(
        QStringLiteral("^\\s*(CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TABLE|ALTER\\s+TABLE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!table.match(sql).hasMatch())
        return foldedIndex(sql);
    // A table's columns: the files' integers are 64-bit, their reals doubles, and a case-blind text
    // compares and sorts as NOCASE does (ASCII folded, then byte order, in a database of the C collation),
    // but for the columns held in one case and the folded ones, which are plain text.
    static const QRegularExpression caseBlind(QStringLiteral("\\b(\\w+)\\s+TEXT\\s+COLLATE\\s+NOCASE\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const QString named = tableMade(sql);
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = caseBlind.match(out, from);
        if (!m.hasMatch())
            break;
        const QString column = m.captured(1);
        const QString type = isOneCaseColumn(named, column) || isFoldedColumn(named, column)
                                 ? QStringLiteral("text")
                                 : QStringLiteral("citext");
        out.replace(m.capturedStart(), m.capturedLength(), column + u' ' + type);
        from = m.capturedStart() + column.size() + 1 + type.size();
    }
    struct Word
    {
        QRegularExpression from;
        QString to;
    };
    static const Word words[] = {
        // SQLite numbers a row whose INTEGER PRIMARY KEY is not given, AUTOINCREMENT or not.
        {QRegularExpression(QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY(\\s+AUTOINCREMENT)?\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")},
        // One the loop above did not name (a quoted column).
        {QRegularExpression(QStringLiteral("\\bTEXT\\s+COLLATE\\s+NOCASE\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("citext")},
        {QRegularExpression(QStringLiteral("\\bINTEGER\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("bigint")},
        {QRegularExpression(QStringLiteral("\\bREAL\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("double precision")},
    };
    for (const Word &w : words)
        out.replace(w.from, w.to);
    return out;
}

QByteArray numberedPlaceholders(const QString &sql, int &count)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    count = 0;
    enum class In { Code, Quoted, Identifier, LineComment, BlockComment } state = In::Code;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        const char next = i + 1 < in.size() ? in.at(i + 1) : '\0';
        switch (state) {
        case In::Code:
            if (c == '?') {
                out += '$';
                out += QByteArray::number(++count);
                continue;
            }
            if (c == '\'')
                state = In::Quoted;
            else if (c == '"')
                state = In::Identifier;
            else if (c == '-' && next == '-')
                state = In::LineComment;
            else if (c == '/' && next == '*')
                state = In::BlockComment;
            break;
        case In::Quoted: // a doubled quote closes and opens again, which comes to the same
            if (c == '\'')
                state = In::Code;
            break;
        case In::Identifier:
            if (c == '"')
                state = In::Code;
            break;
        case In::LineComment:
            if (c == '\n')
                state = In::Code;
            break;
        case In::BlockComment:
            if (c == '*' && next == '/') {
                out += "*/";
                ++i;
                state = In::Code;
                continue;
            }
            break;
        }
        out += c;
    }
    return out;
}

} // namespace platform::db
