/*
 * Builds a confirm prompt, a gradient card with an animated figure over its upper right corner,
 * and opens it as an alert. The static show creates the view with two tap callbacks that each pop
 * the route, then hands it to iShowCommonAlert and returns the resulting Route. The constructor
 * nests page, area and card, so that the figure can rise above the card while the layouts still
 * centre both as one piece.
 */
#include "ui/component/dialog/ai_common_alert_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kSide = 20, kTop = 45, kBottom = 20, kButtonsGap = 25, kButtonSpacing = 16;
constexpr double kRadius = 8;
const QSize kFigureSize(96, 88);

class GradientCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        // The tint fades to white over the top 22% of the height, 44 pixels of a 200 pixel card,
        // so the fade stretches with the length of the message.
        g.setColorAt(0, IColors::fromHexRGBO(0xE4FCFF));
        g.setColorAt(0.22, IColors::c_white());
        g.setColorAt(1, IColors::c_white());
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        p.fillPath(path, g);
    }
};

// The AI figure: the stirring GIF, played over and over at the figure's size.
class StirringFigure : public QLabel {
public:
    explicit StirringFigure(QWidget *parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("icon_ai_ip_stir"));
        setFixedSize(kFigureSize);
        // The figure lies over part of the card, so mouse events must pass through it to the
        // widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QString gif = IFile::resourcePath(IFile::getProjectFilePath(
            QStringLiteral("icon_ai_ip_stir"), IProject1stFolder::image, IFileFormat::gif, IProject2ndFolder::other));
        // QLabel does not take ownership of a movie; the label as its parent is what deletes it.
        auto *movie = new QMovie(gif, QByteArray(), this);
        movie->setScaledSize(kFigureSize);
        setMovie(movie);
        movie->start();
    }
};

} // namespace

AICommonAlertView::AICommonAlertView(QString message, QString highLightText, QString rightButtonText,
                                     std::function<void()> leftTap, std::function<void()> rightTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AICommonAlertView"));
    // The card area: the card 35 below its top, the figure at its top end rising above the card.
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("aiAlertArea"));
    area->setFixedWidth(kCardWidth);
    auto *areaCol = new QVBoxLayout(area);
    // The margin leaves a 35 pixel strip above the card that still belongs to area. Qt clips
    // children to their parent, so the figure has to be a child of area, not of card, to show
    // there.
    areaCol->setContentsMargins(0, kCardTop, 0, 0);
    auto *card = new GradientCard(area);
    card->setObjectName(QStringLiteral("aiAlertCard"));
    _card = card;
    areaCol->addWidget(card);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(kSide, kTop, kSide, kBottom);
    col->setSpacing(0);

    const TextSet base = TextSet::normal(message, {.fontSize = IFontSize::s17, .height = 1.6});
    OnlyRichSet rich;
    // An empty highLightText adds no entry, and the message is then drawn with the base set alone.
    if (!highLightText.isEmpty())
        rich.highLights = {HighLightSet::highLight(highLightText, IColors::c_main_default(), IFontSize::s17,
                                                   WhatFontWeight::medium)};
    _message = new ICommonText(base, {.whatText = WhatText::rich, .textAlign = Qt::AlignLeft,
                                      .textBreakStyle = TextBreakStyle::word, .onlyRichSet = rich}, card);
    _message->setObjectName(QStringLiteral("aiAlertMessage"));
    col->addWidget(_message);
    col->addSpacing(kButtonsGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(kButtonSpacing);
    _left = alertLeftButton(QStringLiteral("取消"), std::move(leftTap), card);
    _right = alertRightButton(rightButtonText, std::move(rightTap), card);
    // Equal stretch splits the row evenly: 320 - 2 * 20 - 16 leaves 264, so 132 for each button.
    row->addWidget(_left, 1);
    row->addWidget(_right, 1);
    col->addLayout(row);

    auto *figure = new StirringFigure(area);
    _figure = figure;
    // No layout manages the figure. It sits at x = 320 - 96 = 224 and y = 0, so of its 88 pixels
    // 35 rise above the card and 53 overlap it; raise keeps it in front.
    figure->move(kCardWidth - kFigureSize.width(), 0);
    figure->raise();

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(area);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);
}

Route *AICommonAlertView::show(const QString &message, const QString &rightButtonText, std::function<void()> onRightTap,
                               const QString &highLightText, DialogClosed onClosed)
{
    auto *view = new AICommonAlertView(
        message, highLightText, rightButtonText, [] { IRouter::pop(); },
        [onRightTap = std::move(onRightTap)] {
            // Popping first takes the prompt away before the callback runs, so a dialog opened by
            // onRightTap is not the one popped.
            IRouter::pop();
            if (onRightTap)
                onRightTap();
        });
    return iShowCommonAlert(view, {.barrierDismissible = false, .onClosed = std::move(onClosed)});
}
