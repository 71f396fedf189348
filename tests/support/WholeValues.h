// Whether a report printed the codes, names and amounts it was given whole: no text, alone or after its
// label, holds only the start of one (a description may be cut, whatever it names), and no figure or given
// value runs into the text beside it on its line (a text prints over what lies under it), measured in the
// report's font as the page engine measures.
#pragma once

#include "platform/printer/Surface.h"
#include "platform/runtime/Conversions.h"
#include "reportout/PrintFile.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace testsupport {

// One line per fault in the print-command file just written; none when every value is whole.
inline QStringList cutValues(const QStringList &values)
{
    QStringList faults;
    const auto page = [](const reportout::PrintRecord &r) {
        return QStringLiteral(" (page %1)").arg(r.page);
    };
    const auto given = [&](const QString &text) {
        return std::any_of(values.begin(), values.end(), [&](const QString &v) { return text.contains(v); });
    };
    platform::printer::MeasuringSurface surface(platform::printer::measuringPage());
    surface.setScaleMode(platform::printer::ScaleMode::Twips);
    std::map<std::pair<int, int>, std::vector<reportout::PrintRecord>> lines;
    int printable = 0;
    for (const reportout::PrintRecord &r : reportout::readPrintFile()) {
        if (r.kind == reportout::KindSetup) {
            surface.setFontName(r.text);
            printable = r.printableWidth();
        }
        if (r.kind != reportout::KindText || r.text.trimmed().isEmpty())
            continue;
        lines[{r.page, r.y}].push_back(r);
        surface.setFontSize(r.fontSize);
        surface.setFontBold(r.bold);
        if (r.x < -1 || (printable > 0 && r.x + surface.textWidth(r.text) > printable + 1))
            faults << QStringLiteral("\"%1\" runs off the page").arg(r.text) + page(r);
        const QString text = r.text.trimmed();
        for (const QString &v : values)
            for (qsizetype m = v.size() - 1; m >= 3 && !text.contains(v); --m)
                if (text == v.left(m) || text.endsWith(QStringLiteral(": ") + v.left(m))) {
                    faults << QStringLiteral("\"%1\" cuts %2").arg(text, v) + page(r);
                    break;
                }
    }
    for (auto &[at, texts] : lines) {
        std::stable_sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
        for (size_t i = 0; i + 1 < texts.size(); ++i) {
            const reportout::PrintRecord &left = texts[i];
            const reportout::PrintRecord &right = texts[i + 1];
            const auto matters = [&](const QString &t) {
                return platform::runtime::IsNumeric(t.trimmed()) || given(t);
            };
            if (!matters(left.text) && !matters(right.text))
                continue;
            surface.setFontSize(left.fontSize);
            surface.setFontBold(left.bold);
            const double end = left.x + surface.textWidth(left.text);
            if (end > right.x + 1)
                faults << QStringLiteral("\"%1\" runs into \"%2\"").arg(left.text, right.text) + page(left);
        }
    }
    return faults;
}

// Each page of the print-command file just written drawn as it prints (texts in the report's font over white
// cells, lines) down to its last line, to `<stem>-<page>.png` in the folder TOLVANE_SHOT_DIR names; nothing
// when it names none.
inline void savePrintedPages(const QString &stem)
{
    if (!qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
        return;
    const QDir dir(qEnvironmentVariable("TOLVANE_SHOT_DIR"));
    constexpr double scale = 0.1; // pixels a twip: 144 an inch
    QString fontName;
    int width = 0;
    std::map<int, std::vector<reportout::PrintRecord>> pages;
    for (const reportout::PrintRecord &r : reportout::readPrintFile()) {
        if (r.kind == reportout::KindSetup) {
            fontName = r.text.trimmed();
            width = r.printableWidth();
        } else if (r.kind == reportout::KindText || r.kind == reportout::KindLine) {
            pages[r.page].push_back(r);
        }
    }
    for (const auto &[page, records] : pages) {
        int bottom = 0;
        for (const reportout::PrintRecord &r : records)
            bottom = std::max(bottom, r.y + std::max(r.dy, 300));
        QImage image(static_cast<int>(width * scale) + 1, static_cast<int>(bottom * scale) + 1,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        for (const reportout::PrintRecord &r : records) {
            if (r.kind == reportout::KindLine) {
                painter.setPen(QPen(Qt::black, 0));
                painter.drawLine(QLineF(r.x, r.y, r.x + r.dx, r.y + r.dy));
                continue;
            }
            QFont font(fontName);
            font.setPixelSize(std::max(1, static_cast<int>(r.fontSize * 20)));
            font.setBold(r.bold);
            painter.setFont(font);
            const QRectF cell(r.x, r.y, painter.fontMetrics().horizontalAdvance(r.text),
                              painter.fontMetrics().height());
            painter.fillRect(cell, Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, r.text);
        }
        painter.end();
        image.save(dir.filePath(QStringLiteral("%1-%2.png").arg(stem).arg(page)));
    }
}

} // namespace testsupport
