/*
 * Builds a label of fixed size that plays the assistant's GIF, scaled to that size.
 */
#include "ui/pages/other/newer_guide/guide_figure.h"

#include "ui/component/file_image/i_file.h"

#include <QLabel>
#include <QMovie>

namespace newerguide {

QLabel *assistantFigure(const QSize &size, QWidget *parent)
{
    auto *figure = new QLabel(parent);
    // HDNewerGuideOverlay::place finds the figure by this name.
    figure->setObjectName(QStringLiteral("guideAssistant"));
    figure->setFixedSize(size);
    figure->setAttribute(Qt::WA_TransparentForMouseEvents);
    figure->setStyleSheet(QStringLiteral("background: transparent; padding: 0px;")); // a page's label rules stay off it
    const QString gif = IFile::resourcePath(IFile::getProjectFilePath(
        QStringLiteral("icon_ai_ip_stir"), IProject1stFolder::image, IFileFormat::gif, IProject2ndFolder::other));
    // QLabel::setMovie takes no ownership, so the label is made the movie's parent.
    auto *movie = new QMovie(gif, QByteArray(), figure);
    movie->setScaledSize(size);
    figure->setMovie(movie);
    movie->start();
    return figure;
}

} // namespace newerguide
