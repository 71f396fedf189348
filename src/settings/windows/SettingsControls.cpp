/*
 * Builds the small controls the settings windows share: named buttons, the narrow picker button, a
 * row of buttons and the key check for amount boxes.
 */
#include "settings/windows/SettingsControls.h"

#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

QPushButton *settingsButton(const QString &caption, const QString &name, const QString &tip, QWidget *parent)
{
    return widgets::button(parent, name, caption, tip);
}

QPushButton *pickerButton(QWidget *parent, const QString &name, const QString &tip, int margin)
{
    QPushButton *button = settingsButton(QStringLiteral("..."), name, tip, parent);
    // Measured with four dots although three are shown, which leaves a dot's width of room besides
    // the margin.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + margin);
    return button;
}

void amountKeys(QLineEdit *box, int longest)
{
    widgets::onKeyPress(box, box, [box, longest](int &KeyAscii) {
        // Selected text does not count, since the key will replace it: with longest 8, a full box
        // with 3 characters selected keeps 5 and takes another digit.
        const int kept = int(box->text().size() - box->selectedText().size());
        if (KeyAscii != widgets::KeyBackspace && KeyAscii >= 32 && kept >= longest) {
            KeyAscii = 0;
            return;
        }
        QString current = box->text();
        widgets::KeyPress::shared().CurrencyOnly(KeyAscii, current, int(box->selectedText().size()));
    });
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace settings
