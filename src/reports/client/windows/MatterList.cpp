#include "reports/client/windows/MatterList.h"

#include "common/DataConnection.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"

#include <QRegularExpression>

namespace clientreports {

QString amountText(Currency value)
{
    return moneyText(std::optional<Currency>(value));
}

QString clientName(const MatterRecord &m)
{
    return personName(m.firstName, m.lastName);
}

namespace {

// matterColumns() in its places, the columns no line a matter prints read as Null.
QString fewMatterColumns()
{
    return QStringLiteral("m.Number, m.Reference, NULL, m.Fee_Earner, m.Description_Code, m.Description, "
                          "NULL, NULL, c.First_Name, c.Last_Name, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                          "m.Office_Bal, m.Client_Bal, NULL");
}

} // namespace

void printMatterList(reportout::RepPrint &rep, const MatterList &list)
{
    list.columns.setUp(rep);
    rep.DoColumnHeader();
    // Every matter, with or without its client, so that the totals hold every matter the boxes select.
    const QString from = QStringLiteral(" FROM Matter_Details m LEFT JOIN Client_Details c ON c.Reference "
                                        "COLLATE NOCASE = m.Reference COLLATE NOCASE");
    // A matter has one client at most (its key is the clients' own), so conditions that name no client
    // column count the matters alone, which SQLite answers from an index without the join.
    static const QRegularExpression clientColumn(QStringLiteral("\\bc\\."));
    const QString counted =
        list.where.where().contains(clientColumn) ? from : QStringLiteral(" FROM Matter_Details m");
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*)") + counted + list.where.where(), list.where.params())
            .toInt();
    QVector<Currency> group, whole;
    int inGroup = 0, listed = 0;
    QString current;
    // A row's flags, none bold, made once for the rows' width rather than for every matter.
    QList<bool> plain;
    const auto add = [](QVector<Currency> &to, const QVector<Currency> &values) {
        to.resize(std::max(to.size(), values.size()));
        for (qsizetype i = 0; i < values.size(); ++i)
            to[i] = to[i] + values[i];
    };
    const auto closeGroup = [&] {
        QStringList cells = list.groupLine(current, group);
        rep.DoSubTotal(cells);
        group.clear();
        inGroup = 0;
    };
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        QString sql = QStringLiteral("SELECT ") + (list.fewColumns ? fewMatterColumns() : matterColumns());
        for (const QString &column : list.extra)
            sql += QStringLiteral(", ") + column;
        // Some of each matter's lines: the lines and their transactions as a set of their own (l), which
        // SQLite makes in one pass along the matter lines as they lie, rather than a seek of each line's
        // transaction in the matters' order.
        const bool someLines = list.withLines && !list.linesOn.isEmpty();
        if (someLines)
            sql += QStringLiteral(", l.Date, l.Number, l.SubNumber, l.Reference, l.Details, l.Type, "
                                  "l.DebitCredit, l.BillNumber, l.BillStatus, l.Net");
        else if (list.withLines)
            sql += QStringLiteral(", ") + lineColumns();
        sql += from + list.join;
        if (someLines)
            sql +=
                QStringLiteral(" LEFT JOIN (SELECT mt.MatterRef, mt.TransDate, mt.TransLink, mt.SubLink, ") +
                lineColumns() +
                QStringLiteral(" FROM MatterTrans mt INNER JOIN Transactions t ON t.Number = mt.TransLink "
                               "AND t.SubNumber = mt.SubLink WHERE ") +
                list.linesOn + QStringLiteral(") l ON l.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE");
        else if (list.withLines)
            sql += linesJoin();
        sql += list.where.where() + QStringLiteral(" ORDER BY ") + list.order;
        if (someLines)
            sql += QStringLiteral(", l.TransDate, l.TransLink, l.SubLink");
        else if (list.withLines)
            sql += QStringLiteral(", ") + linesOrder();
        platform::db::Params params = list.joinParams;
        for (int i = 0; i < list.where.params().size(); ++i)
            params.append(list.where.params().at(i));
        forEachMatter(
            sql, params, list.withLines,
            [&](MatterRecord &m) {
                reportout::Step_Progress();
                if (list.prepare)
                    list.prepare(m);
                if (list.skip && list.skip(m))
                    return;
                const QString key = list.key ? list.key(m) : QString();
                // The groups' codes compare case-blind, as the read orders them.
                if (list.key && inGroup > 0 && key.compare(current, Qt::CaseInsensitive) != 0)
                    closeGroup();
                QStringList cells = list.detail(m);
                if (plain.size() != cells.size())
                    plain = QList<bool>(cells.size(), false);
                rep.DoDetail(cells, plain);
                const QVector<Currency> values = list.amounts(m);
                add(group, values);
                add(whole, values);
                ++inGroup;
                ++listed;
                // A group is named as its first matter spells its code.
                if (inGroup == 1)
                    current = key;
                if (list.after) {
                    list.after(m);
                    list.columns.setUp(rep);
                }
            },
            static_cast<int>(list.extra.size()));
        if (list.key && inGroup > 0)
            closeGroup();
    }
    whole.resize(std::max<qsizetype>(whole.size(), 8));
    if (list.totalLine && (count > 0 || list.totalWhenNone))
        rep.DoTotal(list.totalLine(whole, listed));
    if (list.afterTotal)
        list.afterTotal(rep, whole, listed);
    rep.EndPrint();
    reportout::Close_Progress();
}

} // namespace clientreports
