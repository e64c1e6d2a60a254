#include "pdf_page_painter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

void forcePdfPage(QPrinter &printer, const QSizeF &pagePoints, double marginPoints)
{
    const QPageSize size(pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch);
    const QMarginsF margins(marginPoints, marginPoints, marginPoints, marginPoints);
    QPageLayout layout(size, QPageLayout::Portrait, margins, QPageLayout::Point);
    // The painter starts at the paper's corner; the margins are kept apart by the drawing. (A
    // layout set after setFullPage would bring its own mode back.)
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

QString paintPdfPages(QPrinter &device, const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(pdf);
    if (!doc || doc->isLocked())
        return QStringLiteral("the PDF could not be read");
    const int pages = doc->numPages();
    if (pages < 1)
        return QStringLiteral("the PDF has no page");
    doc->setRenderHint(Poppler::Document::Antialiasing, true);
    doc->setRenderHint(Poppler::Document::TextAntialiasing, true);

    const QPageLayout layout = device.pageLayout();
    const double dpi = device.logicalDpiX();
    // The painter's origin is the paper's corner (full page), in device pixels.
    const QRectF paper(QPointF(0, 0), layout.fullRect(QPageLayout::Point).size() * dpi / 72.0);
    const QMarginsF m = layout.margins(QPageLayout::Point) * (dpi / 72.0);
    const QRectF box = paper.marginsRemoved(m);
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("the printer could not be opened");
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = doc->page(i);
        if (!page) {
            painter.end();
            return QStringLiteral("page %1 of the PDF could not be read").arg(i + 1);
        }
        const QSizeF source = page->pageSizeF(); // points
        const double scale = std::min(box.width() / source.width(), box.height() / source.height());
        // Rendered at the size it is drawn at, so the printer gets its own resolution's pixels.
        const QImage image = page->renderToImage(72.0 * scale, 72.0 * scale);
        if (image.isNull()) {
            painter.end();
            return QStringLiteral("page %1 of the PDF could not be drawn").arg(i + 1);
        }
        if (i > 0 && !device.newPage()) {
            painter.end();
            return QStringLiteral("the printer refused a new page");
        }
        const QSizeF drawn = source * scale;
        const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        painter.drawImage(target, image);
    }
    return painter.end() ? QString() : QStringLiteral("the printer did not take the job");
}
