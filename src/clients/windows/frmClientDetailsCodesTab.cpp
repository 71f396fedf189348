/*
 * Builds the page for a client's codes: three individually named ones in the upper box, ten
 * numbered ones in the lower box, and save and abandon buttons at the bottom. Each code is a line
 * box, a list button and a label joined into one grid cell, and all three are kept in the form's
 * members.
 */
#include "clients/windows/frmClientDetails.h"

#include "clients/windows/ClientDetailsTabs.h"
#include "common/Globals.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clients {

// The tab's controls and layout.
void frmClientDetails::buildCodesTab(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    Frame3 = widgets::named<QGroupBox>(page, "Frame3", QStringLiteral("Specific Codes"));
    auto *g3 = new QGridLayout(Frame3);
    // The last three parameters are references to the form's pointers, so the call itself fills
    // the members. The object names come from one stem: "Local" gives txtLocal, cmdLocal and
    // labLocal. The stem and the members passed have to agree, as the compiler cannot check that.
    auto specific = [&](int row, const QString &caption, const QString &name, const QString &tip,
                        QLineEdit *&box, QPushButton *&btn, QLabel *&lab) {
        box = detailsLineBox(Frame3, QStringLiteral("txt") + name, 6);
        btn = detailsListButton(Frame3, QStringLiteral("cmd") + name, tip);
        lab = widgets::label(Frame3, QStringLiteral("lab") + name);
        g3->addWidget(new QLabel(caption, Frame3), row, 0);
        g3->addWidget(detailsWithButton(Frame3, box, btn, lab), row, 1);
    };
    specific(0, QStringLiteral("Client Type"), QStringLiteral("ClientType"),
             QStringLiteral("Client type list"), txtClientType, cmdClientType, labClientType);
    specific(1, QStringLiteral("Locality"), QStringLiteral("Local"), QStringLiteral("Locality code list"),
             txtLocal, cmdLocal, labLocal);
    specific(2, QStringLiteral("General Ref."), QStringLiteral("GenRef"),
             QStringLiteral("General reference list"), txtGenRef, cmdGenRef, labGenRef);
    v->addWidget(Frame3);

    Frame4 = widgets::named<QGroupBox>(page, "Frame4", QStringLiteral("Database Codes"));
    auto *g4 = new QGridLayout(Frame4);
    for (int i = 0; i < 10; ++i) {
        txtDBCode[size_t(i)] = detailsLineBox(Frame4, QStringLiteral("txtDBCode_%1").arg(i), 6);
        cmdDBCode[size_t(i)] = detailsListButton(Frame4, QStringLiteral("cmdDBCode_%1").arg(i),
                                                 QStringLiteral("Database code list"));
        labDBCode[size_t(i)] = widgets::label(Frame4, QStringLiteral("labDBCode_%1").arg(i));
        // Fills the grid two to a row, left to right: i = 7 goes to row 3, column 1, and the ten
        // codes take five rows.
        g4->addWidget(
            detailsWithButton(Frame4, txtDBCode[size_t(i)], cmdDBCode[size_t(i)], labDBCode[size_t(i)]),
            i / 2, i % 2);
    }
    // Only this box has a stretch, so it takes the height left over by the specific codes and the
    // buttons.
    v->addWidget(Frame4, 1);

    fraCodeButtons = widgets::named<QGroupBox>(page, "fraCodeButtons");
    cmdSaveCodes = widgets::button(fraCodeButtons, "cmdSaveCodes", QStringLiteral("&Save"),
                                   QStringLiteral("Save client codes"));
    cmdAbanCodes = widgets::button(fraCodeButtons, "cmdAbanCodes", QStringLiteral("&Abandon"),
                                   QStringLiteral("Abandon client codes"));
    // The first group is empty because this page has no delete button.
    widgets::buttonRow(fraCodeButtons, {}, {cmdAbanCodes, cmdSaveCodes});
    v->addWidget(fraCodeButtons);
}

} // namespace clients
