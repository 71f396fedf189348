// The preview of the print-command file, a page at a time at six zoom steps, with printing of a page range
// and the CSV and PDF outputs. It draws from the file alone, through an index of where each page starts.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QVector>
#include <array>
#include <vector>

namespace reportout {

// One page of the file as drawn: twips from the printable corner, scaled by the zoom when painted.
class PagePicture : public QWidget
{
    Q_OBJECT
public:
    explicit PagePicture(QWidget *parent);

    struct Item
    {
        bool isText = true;
        double x = 0, y = 0, dx = 0, dy = 0;
        double size = 8;
        bool bold = false;
        QString text;
    };

    void setPage(double sheetWidth, double sheetHeight, double printableWidth, double printableHeight,
                 const QString &fontName, double zoom);
    void clearItems();
    void addItem(const Item &item);
    const QVector<Item> &items() const { return m_items; }
    double zoom() const { return m_zoom; }
    // In twips at the zoom: the sheet, made wider by 450 twips.
    double widthTwips() const;
    double heightTwips() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    double m_sheetWidth = 11906, m_sheetHeight = 16838;
    double m_printableWidth = 11186, m_printableHeight = 16118;
    QString m_fontName = QStringLiteral("Arial");
    double m_zoom = 1;
    QVector<Item> m_items;
};

class frmPrintPreview : public platform::ui::Form
{
    Q_OBJECT
public:
    frmPrintPreview();
    ~frmPrintPreview() override;

    qint16 MaxPage = 1;
    QString ReportName;
    bool AllowCSV = true;

    QPushButton *cmdPrint;
    QPushButton *cmdPDF;
    QPushButton *cmdCSV;
    QPushButton *cmdFirstPage;
    QPushButton *cmdPrevPage;
    QPushButton *cmdNextPage;
    QPushButton *cmdLastPage;
    QLabel *lblZoom;
    QComboBox *cboZoom;
    QLabel *labPageNum;
    QWidget *Picture1;
    PagePicture *Picture2;
    QScrollBar *HScroll1;
    QScrollBar *VScroll1;

    int pageShown() const { return m_page; }
    struct PageStart
    {
        int page;
        qint64 offset;
    };
    // Where each page's first record lies in the file (the first: the page set-up), one entry per page found,
    // so the index never outgrows the records read whatever page numbers the file holds.
    const std::vector<PageStart> &pageOffsets() const { return m_offsets; }

    void Show_Preview_Page(int page);

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildIndex();
    void showPage(int page);
    void layoutWindow();
    // Wide enough for the whole width of the page at its zoom, as far as the screen allows.
    void fitPageWidth();
    void placePicture();
    void cmdFirstPage_Click();
    void cmdPrevPage_Click();
    void cmdNextPage_Click();
    void cmdLastPage_Click();
    void cmdPrint_Click();
    void cmdCSV_Click();
    void cmdPDF_Click();
    void cboZoom_Click(int index);
    void Picture2_Click();
    void shortcut(const QKeySequence &keys, void (frmPrintPreview::*handler)(), bool guardedBy = false);

    std::array<float, 6> zoomFactors{{2.0f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f}};
    float m_zoom = 1.0f;
    int m_page = 1;
    std::vector<PageStart> m_offsets;
};

// The pages to print of a longer report.
class frmPrintPages : public platform::ui::Form
{
    Q_OBJECT
public:
    frmPrintPages();

    qint16 ToPage = 1;
    QString ReportName; // the print job's title

    QLabel *lblFrom;
    QLineEdit *txtPage_0;
    QLabel *lblTo;
    QLineEdit *txtPage_1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;

private:
    bool txtPage_Validate(QLineEdit *box);
    void cmdOK_Click();
    void cmdCancel_Click();
};

} // namespace reportout
