#pragma once
// Pictures the tests draw for a person to look at (under <build>/pictures/).
#include <QImage>
#include <QPixmap>
#include <QString>

namespace testkit {

// Writes the picture as PNG. With ORVANE_TEST_PICTURES=0 (the one-shot CI run, whose folder nobody
// opens) the picture is drawn but not written: encoding the PNGs is about a third of a page test's CPU.
bool savePicture(const QImage &image, const QString &path);
bool savePicture(const QPixmap &pixmap, const QString &path);

} // namespace testkit
