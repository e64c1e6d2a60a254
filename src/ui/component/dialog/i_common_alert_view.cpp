/*
 * Builds the standard alert from plain arguments: a full-window page centres a white card, whose
 * column holds title, subtitle, a scrolling message area and a button row. ICommonAlertView::show
 * wraps the two callbacks with the optional pop, constructs the view and passes it to
 * showCommonAlertLayer. Once the page has a size, each resize gives the message area a new height
 * limit, so a long message scrolls instead of pushing the buttons out of the window. The page, the
 * scroll helper and the button makers can also be used by other dialogs.
 */
#include "ui/component/dialog/i_common_alert_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

void transparentScrollArea(QScrollArea *scroll)
{
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(pal);
    // The viewport is a widget of its own that covers the scroll area, so it needs the transparent
    // palette as well and must not fill its background.
    scroll->viewport()->setPalette(pal);
    scroll->viewport()->setAutoFillBackground(false);
}

namespace {
constexpr int kAlertButtonSpacing = 16;
constexpr double kCardRadius = 8;
} // namespace

ICommonAlertCard::ICommonAlertCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("alertCard"));
    // Only the width is fixed; the height follows from what the owner adds to the column.
    setFixedWidth(kWidth);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(kPaddingH, kPaddingTop, kPaddingH, kPaddingBottom);
    _column->setSpacing(kGap);
}

void ICommonAlertCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    p.fillPath(path, IColors::c_white());
}

ICommonAlertPage::ICommonAlertPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("alertPage"));
    auto *card = new ICommonAlertCard(this);
    // _card is set before setCard runs, so the default card compares equal there and is not
    // hidden.
    _card = card;
    setCard(card);
}

// Swaps the centred card. The default card is hidden but stays a child of the page, so _card and
// card() remain valid after a view brings its own.
void ICommonAlertPage::setCard(QWidget *card)
{
    // A view that draws its own card keeps the default one out of sight.
    if (_card && card != _card)
        _card->hide();
    // A widget holds one layout at a time, so the old one must go before a new one can be
    // installed. Deleting it also removes the nested row but leaves the card widgets alive.
    delete layout();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides do the centring: in a page 1000 wide, a 320 card gets 340 on
    // the left and on the right.
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(card);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);
}

IAlertMessageArea::IAlertMessageArea(QWidget *content, int width, QWidget *parent)
    : QWidget(parent), _content(content), _width(width)
{
    setObjectName(QStringLiteral("alertMessageArea"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    transparentScrollArea(_scroll);
    content->setAutoFillBackground(false);
    // The scroll area takes ownership of content here, which is why content may arrive without a
    // parent.
    _scroll->setWidget(content);
    lay->addWidget(_scroll);
    setFixedWidth(width);
    // Until the page is first resized, the limit is the initial _maxHeight of 10000, so the area
    // normally takes the full height of its content.
    refit();
}

void IAlertMessageArea::setMaxHeight(int h)
{
    _maxHeight = std::max(0, h);
    refit();
}

// Sets the height to the smaller of content height and limit. With a limit of 400, content of 120
// gives 120 and no scroll bar, while content of 500 gives 400 and a bar. It runs from the
// constructor and from setMaxHeight, so content that changes later is measured again at the next
// setMaxHeight.
void IAlertMessageArea::refit()
{
    // Wrapped text has no single natural height, so it is asked for its height at the fixed width;
    // other content reports its size hint.
    const int natural = _content->hasHeightForWidth() ? _content->heightForWidth(_width) : _content->sizeHint().height();
    const int h = std::min(_maxHeight, std::max(0, natural));
    _scroll->setVerticalScrollBarPolicy(natural > _maxHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFixedHeight(h);
}

ICustomButton *alertLeftButton(const QString &text, std::function<void()> onTap, QWidget *parent)
{
    return new ICustomButton({.text = text, .backgroundColors = {IColors::c_white()},
                              .borderColor = IColors::c_border_color(), .onTap = std::move(onTap)},
                             parent);
}

ICustomButton *alertRightButton(const QString &text, std::function<void()> onTap, QWidget *parent)
{
    return new ICustomButton({.text = text, .onTap = std::move(onTap)}, parent);
}

// Title and subtitle are created only when they have text, and buttons only when alertStyle asks
// for them, so the matching accessors can return nullptr.
ICommonAlertView::ICommonAlertView(const ICommonAlertViewArgs &args, std::function<void()> leftAction,
                                   std::function<void()> rightAction, QWidget *parent)
    : ICommonAlertPage(parent)
{
    setObjectName(QStringLiteral("ICommonAlertView"));
    const Qt::Alignment align = args.textAlign.value_or(Qt::AlignHCenter);
    QVBoxLayout *col = _card->column();
    if (!args.title.isEmpty()) {
        _title = new ICommonText(TextSet::navigationTitle(args.title, {.color = IColors::c_text_black()}),
                                 {.textAlign = align}, _card);
        _title->setObjectName(QStringLiteral("alertTitle"));
        col->addWidget(_title);
    }
    if (!args.subtitle.isEmpty()) {
        _subtitle = new ICommonText(TextSet::normalSecondary(args.subtitle), {.textAlign = Qt::AlignLeft}, _card);
        _subtitle->setObjectName(QStringLiteral("alertSubtitle"));
        col->addWidget(_subtitle);
    }
    // A custom widget wins over the texts, and messageSets win over message. More than one set
    // needs rich text to be drawn as one paragraph flow.
    if (args.customMsgWidget) {
        _message = args.customMsgWidget;
    } else {
        const QList<TextSet> sets = args.messageSets.isEmpty() ? QList<TextSet>{TextSet::normal(args.message)}
                                                               : args.messageSets;
        _message = new ICommonText(sets, {.whatText = sets.size() > 1 ? WhatText::rich : WhatText::normal,
                                          .textAlign = align, .textBreakStyle = TextBreakStyle::word});
        _message->setObjectName(QStringLiteral("alertMessage"));
    }
    // The message gets the card width less its side padding, 320 - 2 * 20 = 280.
    _area = new IAlertMessageArea(_message, _card->innerWidth(), _card);
    col->addWidget(_area);

    const QString leftText = args.leftButtonText.value_or(QStringLiteral("取消"));
    const QString rightText = args.rightButtonText.value_or(QStringLiteral("确定"));
    if (args.alertStyle != AlertStyle::hideAllButtons) {
        // The column already puts kGap between its items, so only the difference is added: 12 + 12
        // gives the 24 of kButtonsGap.
        col->addSpacing(ICommonAlertCard::kButtonsGap - ICommonAlertCard::kGap);
        auto *row = new QHBoxLayout;
        row->setSpacing(kAlertButtonSpacing);
        switch (args.alertStyle) {
        case AlertStyle::showAllButtons:
            _left = alertLeftButton(leftText, leftAction, _card);
            _right = alertRightButton(rightText, rightAction, _card);
            row->addWidget(_left, 1);
            row->addWidget(_right, 1);
            break;
        case AlertStyle::onlyLeftButton:
            // Alone: white, with the button's own border for a single background colour.
            _left = new ICustomButton({.text = leftText, .backgroundColors = {IColors::c_white()},
                                       .onTap = leftAction}, _card);
            row->addWidget(_left, 1);
            break;
        case AlertStyle::onlyRightButton:
            _right = new ICustomButton(
                {.text = rightText,
                 .textStyleSet = TextSet::medium(QString(), {.color = IColors::c_main_default(), .fontSize = IFontSize::button}),
                 .backgroundColors = {IColors::c_white()}, .borderColor = QColor(Qt::transparent), .onTap = rightAction},
                _card);
            row->addWidget(_right, 1);
            break;
        case AlertStyle::hideAllButtons: break;
        }
        col->addLayout(row);
    }
    if (_left)
        _left->setObjectName(QStringLiteral("alertLeftButton"));
    if (_right)
        _right->setObjectName(QStringLiteral("alertRightButton"));
}

void ICommonAlertView::resizeEvent(QResizeEvent *e)
{
    ICommonAlertPage::resizeEvent(e);
    // The message may take at most half the page: 400 in a page 800 high.
    _area->setMaxHeight(height() / 2);
}

Route *ICommonAlertView::show(const ICommonAlertViewArgs &args)
{
    // Wraps a caller's callback for a button. With autoDismiss false the alert stays open after
    // the tap, and closing it is left to the callback; an empty callback with autoDismiss true
    // just closes.
    auto action = [](bool autoDismiss, std::function<void()> onTap) {
        return [autoDismiss, onTap = std::move(onTap)] {
            // The pop comes first: a callback that opens another dialog opens it over the page.
            if (autoDismiss)
                IRouter::pop();
            if (onTap)
                onTap();
        };
    };
    auto *view = new ICommonAlertView(args, action(args.leftTapAutoDismiss, args.leftOnTap),
                                      action(args.rightTapAutoDismiss, args.rightOnTap));
    return showCommonAlertLayer(view, {.barrierDismissible = false, .onPopInvokedResult = args.onPopInvokedResult,
                                   .onClosed = args.onClosed});
}
