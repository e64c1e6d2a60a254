/*
 * Shows the customer-service pop-up: a card with a consult button, a hotline and a line of text,
 * placed by hand inside a view that covers the alert's area. Painting the view also rereads the
 * two texts from IAdCenter; if either has changed, new labels are queued and the card is placed
 * again. A tap that no control takes closes the pop-up through the router, while the consult
 * button goes through openOnlineConsult().
 */
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/other/ad/i_ad_center.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kServiceCardMaxWidth = 380;

// Presses that no control takes pass on to the alert layer, which closes the pop-up.
class ServiceCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves room for the shadow on each side: 3 left and right, 2 above, 4 below.
        const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -4);
        p.setPen(Qt::NoPen);
        // Three faint layers, the largest first. At i = 3 the layer grows by 3, 2, 3 and 4 and so
        // exactly reaches the widget's edges. The layers overlap near the card, which makes the
        // shadow darker there and lighter outwards.
        for (int i = 3; i >= 1; --i)
            p.fillPath(IBoxDecoration::roundedPath(box.adjusted(-i, -i + 1, i, i + 1), IBoxDecoration::borderRadius(ICorner::all, 6 + i)),
                       QColor(0, 0, 0, 8));
        p.fillPath(IBoxDecoration::roundedPath(box, IBoxDecoration::borderRadius(ICorner::all, 6)), Qt::white);
    }
};

QString serviceHotline() { return IAdCenter::instance().getOfficialKeFuInfo().second; }

} // namespace

HDCustomerServicePopView::HDCustomerServicePopView(const HDCustomerServicePopArgs &args, QWidget *parent)
    : QWidget(parent), _background(args.backgroundColor), _alignment(args.mainAxisAlignment.value_or(Qt::AlignBottom)),
      _padding(args.padding.value_or(QMargins(80, 0, 0, 20)))
{
    setObjectName(QStringLiteral("HDCustomerServicePopView"));
    _card = new ServiceCard(this);
    _card->setObjectName(QStringLiteral("CustomerServiceCard"));
    auto *col = new QVBoxLayout(_card);
    // 20 inside the card, plus the shadow's edge.
    col->setContentsMargins(23, 22, 23, 24);
    col->setSpacing(0);

    auto *first = new QHBoxLayout;
    first->setSpacing(30);
    IImageArgs avatarArgs;
    avatarArgs.size = QSizeF(80, 80);
    avatarArgs.fileFormat = IFileFormat::svg;
    avatarArgs.fit = BoxFit::cover;
    // The radius 41 is half of 82, the 80 of the avatar plus 1 of padding on each side.
    first->addWidget(ILayout::constrainedBoxBorderRadius(IImage::assetSvg(QStringLiteral("icon_customer_service_avatar"), avatarArgs),
                                                         {.backgroundColor = Qt::white,
                                                          .border = BoxBorder{Qt::white, 1},
                                                          .margin = QMargins(),
                                                          .padding = QMargins(1, 1, 1, 1),
                                                          .radius = 41},
                                                         _card));
    TextStyleSet white;
    white.color = Qt::white;
    _consult = new ICustomButton({.text = QStringLiteral("在线咨询"),
                                  .textStyleSet = white,
                                  .backgroundColors = {IColors::c_main_default()},
                                  .borderWidth = 0,
                                  .height = 40,
                                  .padding = QMargins(30, 0, 30, 0),
                                  .onTap = [] { openOnlineConsult(); }},
                                 _card);
    first->addWidget(_consult, 0, Qt::AlignVCenter);
    first->addStretch(1);
    col->addLayout(first);

    col->addSpacing(16);
    auto *line = new QWidget(_card);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #EEF1F4;"));
    col->addWidget(line);
    col->addSpacing(16);

    auto *second = new QHBoxLayout;
    second->setSpacing(5);
    IImageArgs phoneArgs;
    phoneArgs.size = QSizeF(20, 20);
    phoneArgs.fileFormat = IFileFormat::svg;
    second->addWidget(IImage::assetSvg(QStringLiteral("icon_phone"), phoneArgs, _card));
    // The two rows are kept because readEntries() adds the texts to them and later swaps them in
    // place.
    _hotlineRow = second;
    col->addLayout(second);

    auto *third = new QHBoxLayout;
    third->setContentsMargins(25, 5, 0, 0);
    _contentRow = third;
    col->addLayout(third);
    // Must come last: it needs both rows, and placeCard() measures the finished card layout.
    readEntries();
}

// The two entries are read at each draw: the configuration may have been loaded again since.
// Texts that changed are laid anew after the draw.
void HDCustomerServicePopView::readEntries()
{
    const QString hotline = serviceHotline();
    const QString content = IAdCenter::instance().getWechatKeFuInfo().first.content;
    // The _hotline test makes the first call build the labels even when both texts are empty and
    // so equal the initial shown values.
    if (_hotline && hotline == _shownHotline && content == _shownContent)
        return;
    // Recorded before the labels are replaced, so further paints in the meantime do not queue the
    // same change again.
    _shownHotline = hotline;
    _shownContent = content;
    auto lay = [this, hotline, content] {
        auto *nextHotline = new ICommonText(QList<TextSet>{TextSet::normal(QStringLiteral("客服热线：")),
                                                           TextSet::set(hotline, {.color = IColors::c_main_default()})},
                                            {.whatText = WhatText::rich}, _card);
        nextHotline->setObjectName(QStringLiteral("CustomerServiceHotline"));
        auto *nextContent = new ICommonText(TextSet::set(content, {.color = IColors::c_black(Opa::p60)}), {}, _card);
        nextContent->setObjectName(QStringLiteral("CustomerServiceContent"));
        if (_hotline) {
            // replaceWidget() hands back the old layout item, which the caller must delete. That
            // does not delete the label itself, hence the two separate deletes below.
            delete _hotlineRow->replaceWidget(_hotline, nextHotline);
            delete _contentRow->replaceWidget(_content, nextContent);
            delete _hotline;
            delete _content;
        } else {
            _hotlineRow->addWidget(nextHotline, 1);
            _contentRow->addWidget(nextContent, 1);
        }
        _hotline = nextHotline;
        _content = nextContent;
        // New texts can wrap differently and change the card's height.
        placeCard();
    };
    // The first call comes from the constructor and can build at once. Later calls come from
    // paintEvent(), where child widgets should not be deleted or added, so the work waits for the
    // event loop. With this as the context, it is dropped if the view is destroyed first.
    if (!_hotline)
        lay();
    else
        QMetaObject::invokeMethod(this, lay, Qt::QueuedConnection);
}

Route *HDCustomerServicePopView::show(HDCustomerServicePopArgs args)
{
    CommonAlertArgs alert;
    alert.barrierColor = Qt::transparent;
    // The closing callback goes to the alert; the view itself does not call it.
    alert.onClosed = args.onClosed;
    return iShowCommonAlert(new HDCustomerServicePopView(args), alert);
}

bool HDCustomerServicePopView::openOnlineConsult()
{
    QString error;
    const bool opened = IAdCenter::instance().openOnlineConsult(&error);
    // A failure that brings no error text stays silent; the caller learns of it only from the
    // result.
    if (!opened && !error.isEmpty())
        IToast::showToast(error);
    return opened;
}

void HDCustomerServicePopView::paintEvent(QPaintEvent *)
{
    readEntries();
    // Without a background colour nothing is painted, and what lies behind the pop-up stays
    // visible.
    if (!_background)
        return;
    QPainter p(this);
    p.fillRect(rect(), *_background);
}

// The card is in no layout of this view, so it has to be placed again whenever the size changes.
void HDCustomerServicePopView::resizeEvent(QResizeEvent *) { placeCard(); }

// Presses that no control took arrive here: the whole area is one tap target, and a tap (press
// and release without a drag) closes the pop-up.
void HDCustomerServicePopView::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    // A press of another button clears the mark, so its release cannot count as a tap.
    _pressedAt = e->button() == Qt::LeftButton ? std::optional<QPointF>(e->globalPosition()) : std::nullopt;
}

void HDCustomerServicePopView::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    // Once the pointer has moved this far, the tap is lost for good; moving back to the start does
    // not restore it.
    if (_pressedAt && (e->globalPosition() - *_pressedAt).manhattanLength() >= QApplication::startDragDistance())
        _pressedAt.reset();
}

void HDCustomerServicePopView::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    // The distance is checked again because the release may be further away than the last move
    // event reported.
    const bool tapped = _pressedAt && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) &&
                        (e->globalPosition() - *_pressedAt).manhattanLength() < QApplication::startDragDistance();
    // Cleared before the pop, so no member is touched after the pop-up may have been closed.
    _pressedAt.reset();
    if (tapped)
        IRouter::pop();
}

void HDCustomerServicePopView::placeCard()
{
    // A full-width column inside the outer margin; the card keeps to the left at its vertical place.
    const QRect area = rect().marginsRemoved(_padding);
    // With the default margins, a view 1000 wide leaves 920 and the card takes 380; one 300 wide
    // gives 220. A view narrower than its margins would give a negative width, which becomes 0.
    const int width = std::max(0, std::min(kServiceCardMaxWidth, area.width()));
    // Wrapped text makes the height depend on the width, so the width has to be settled first.
    const int height = _card->layout()->hasHeightForWidth() ? _card->layout()->totalHeightForWidth(width)
                                                            : _card->sizeHint().height();
    // QRect::bottom() is the last row inside the area, hence the 1. In a view 600 high with the
    // default margin of 20 below, bottom() is 579, and a card 200 high starts at 380 and ends at
    // the margin. This is also the result for an alignment that is neither top nor centre.
    int top = area.bottom() + 1 - height;
    if (_alignment & Qt::AlignTop)
        top = area.top();
    else if (_alignment & Qt::AlignVCenter)
        top = area.top() + (area.height() - height) / 2;
    _card->setGeometry(area.left(), top, width, height);
}
