// The label's PDF on a Windows printer, under wine: the printing plug-in's drawing of each PDF page
// onto the printer's forced page, with a printer that writes a file. The file read back has one
// page per page of the label, each of exactly the label's size, blank in the margins and inked
// inside them; an unreadable PDF draws nothing and says why. scripts/test-windows runs it beside
// the client's DLLs; its argument, a path, receives the first printed page as a picture.
#include "pdf_page_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// A label of two pages, 40 x 30 mm, each filled black to its edges.
QByteArray labelPdf(const QString &path)
{
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        for (int i = 0; i < 2; ++i) {
            if (i > 0)
                writer.newPage();
            p.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), Qt::black);
        }
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isInk(QRgb c) { return qGray(c) < 80; }
bool isBlank(QRgb c) { return qGray(c) > 240; }

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int failures = 0;
    auto check = [&failures](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        failures += ok ? 0 : 1;
    };
    QTemporaryDir dir;
    const QByteArray label = labelPdf(dir.filePath(QStringLiteral("label.pdf")));
    check(!label.isEmpty(), "a label PDF is made");

    // The plug-in's page for a 60 x 40 mm label paper with 2 mm margins.
    const QSizeF page(60 * kPointsPerMm, 40 * kPointsPerMm);
    const double margin = 2 * kPointsPerMm;
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    forcePdfPage(printer, page, margin);
    const QString error = paintPdfPages(printer, label);
    check(error.isEmpty(), "the label is drawn onto the printer");
    if (!error.isEmpty())
        std::printf("  %s\n", qPrintable(error));

    QFile printed(out);
    const std::unique_ptr<Poppler::Document> doc =
        Poppler::Document::loadFromData(printed.open(QIODevice::ReadOnly) ? printed.readAll() : QByteArray());
    check(doc && doc->numPages() == 2, "one printed page per page of the label");
    for (int i = 0; doc && i < doc->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> p = doc->page(i);
        const QSizeF size = p->pageSizeF();
        std::printf("  page %d: %.1f x %.1f pt\n", i + 1, size.width(), size.height());
        check(std::abs(size.width() - page.width()) < 1 && std::abs(size.height() - page.height()) < 1,
              "the page has the label paper's size, not the driver's paper");
        // At 4 px per point: the margins blank, the fitted label inked, centred across.
        const double k = 4;
        const QImage img = p->renderToImage(72 * k, 72 * k);
        if (argc > 1 && i == 0)
            img.save(QString::fromLocal8Bit(argv[1]));
        const int m = int(margin * k);
        const int w = img.width(), h = img.height();
        check(isBlank(img.pixel(m / 2, h / 2)) && isBlank(img.pixel(w / 2, m / 2)) && isBlank(img.pixel(w / 2, h - 1 - m / 2)),
              "the margins stay blank");
        check(isInk(img.pixel(w / 2, h / 2)) && isInk(img.pixel(w / 2, m + 3)) && isInk(img.pixel(w / 2, h - m - 4)),
              "the label fills the page's height inside the margins");
        // 40 x 30 fitted into 56 x 36 mm: 48 mm wide, 4 mm blank on each side beyond the margins.
        const int side = int((2 + 4) * kPointsPerMm * k);
        check(isBlank(img.pixel(side - 8, h / 2)) && isInk(img.pixel(side + 8, h / 2)) && isInk(img.pixel(w - side - 8, h / 2))
                  && isBlank(img.pixel(w - side + 8, h / 2)),
              "the label keeps its proportions, centred");
    }

    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setOutputFileName(dir.filePath(QStringLiteral("refused.pdf")));
    forcePdfPage(other, page, margin);
    check(!paintPdfPages(other, QByteArrayLiteral("not a PDF")).isEmpty(), "an unreadable PDF draws nothing and says why");
    return failures == 0 ? 0 : 1;
}
