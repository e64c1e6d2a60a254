// Every SVG the program ships (and the sources beside them) draws without a word from Qt's SVG
// reader: a warning there means a picture drawn wrong (a path cut short draws a blob). All of
// them on one sheet for a person to look at: <build>/pictures/svg_assets.png
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

QStringList &svgWarnings()
{
    static QStringList w;
    return w;
}

void collectSvgWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.svg"))
        svgWarnings() << message;
}

TEST(SvgAssets, EveryPictureDrawsWithoutAWarning)
{
    QStringList files;
    QDirIterator it(QStringLiteral(ORVANE_ASSETS_DIR), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    ASSERT_GT(files.size(), 100) << ORVANE_ASSETS_DIR;
    files.sort();
    constexpr int kCell = 56, kColumns = 16;
    QImage sheet(kColumns * kCell, int((files.size() + kColumns - 1) / kColumns) * kCell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xE0, 0xE0, 0xE0));
    int n = 0;
    for (const QString &file : files) {
        svgWarnings().clear();
        const QtMessageHandler before = qInstallMessageHandler(collectSvgWarnings);
        QSvgRenderer svg(file);
        QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        if (svg.isValid()) {
            QPainter p(&picture);
            svg.render(&p);
        }
        qInstallMessageHandler(before);
        QPainter(&sheet).drawImage(QPoint(n % kColumns * kCell + 4, n / kColumns * kCell + 4), picture.scaled(48, 48));
        ++n;
        EXPECT_TRUE(svg.isValid()) << file.toStdString();
        EXPECT_TRUE(svgWarnings().isEmpty()) << file.toStdString() << ": " << svgWarnings().join(u'|').toStdString();
    }
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(sheet, dir + QStringLiteral("/svg_assets.png")));
}

} // namespace
