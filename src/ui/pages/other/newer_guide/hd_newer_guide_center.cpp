/*
 * Draws the step cards of the cashier and product guides over their page and carries out what
 * their buttons ask. A button calls HDNewerGuideCenter, which changes the step held by the shared
 * guide helper. On the helper's guideChanged signal an overlay drops its card, builds the one for
 * the current step and places it. Step 0 offers the simulated scan, step 1 shows it running and
 * step 2 reports the result; finishing sets the step back to 0. The overlay's mask and a separate
 * shadow widget on the page follow the card each time it is placed.
 */
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/other/newer_guide/guide_figure.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include "ui/view/base/svg_picture.h"
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {


void paintWhiteCard(QWidget *w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), 8, 8);
    p.fillPath(path, Qt::white);
}

// The card's soft shadow, on the page under the overlay: it takes no presses, so a tap just beside
// the card reaches the page.
class GuideShadow : public QWidget {
public:
    // Room on each side of the plate for the blur to show in: a card 309 wide gets a shadow widget
    // 333 wide.
    static constexpr int kMargin = 12;
    explicit GuideShadow(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _plate = new Plate(this);
        auto *shadow = new QGraphicsDropShadowEffect(_plate);
        shadow->setBlurRadius(24);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 40));
        _plate->setGraphicsEffect(shadow);
    }
    // Stands under a card at cardRect (in the parent's coordinates).
    void follow(const QRect &cardRect)
    {
        // The plate's inset cancels the outward shift, so it lands exactly under the card. A 280 x
        // 150 card at (200, 100) gives a widget at (188, 88) of 304 x 174, with the plate at (12,
        // 12) inside it.
        setGeometry(cardRect.adjusted(-kMargin, -kMargin, kMargin, kMargin));
        _plate->setGeometry(kMargin, kMargin, cardRect.width(), cardRect.height());
    }

private:
    class Plate : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        // The drop shadow takes its shape from what the plate paints, so this must stay the same
        // rounded rectangle as the card's.
        void paintEvent(QPaintEvent *) override { paintWhiteCard(this); }
    };
    Plate *_plate = nullptr;
};

// The white card of a guide step: takes every press so nothing reaches the page.
class GuideCard : public QWidget {
public:
    explicit GuideCard(int width, QWidget *parent) : QWidget(parent) { setFixedWidth(width); }

protected:
    void paintEvent(QPaintEvent *) override { paintWhiteCard(this); }
    // QWidget's own handler ignores a press, which then goes on to the parent. An empty override
    // leaves the event accepted, and it stops here.
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
};

ICommonText *guideTitle(const QString &text, QWidget *parent)
{
    auto *t = new ICommonText(TextSet::medium(text, {.color = IColors::c_text_black(), .fontSize = IFontSize::s17}),
                              {.textAlign = Qt::AlignLeft}, parent);
    t->setObjectName(QStringLiteral("guideTitle"));
    return t;
}

ICommonText *guideText(const QString &text, double lineHeight, int width, QWidget *parent)
{
    auto *t = new ICommonText(TextSet::normal(text, {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s14,
                                                     .height = lineHeight}),
                              {.textAlign = Qt::AlignLeft, .textBreakStyle = TextBreakStyle::word}, parent);
    t->setObjectName(QStringLiteral("guideText"));
    t->setFixedWidth(width);
    return t;
}

ICustomButton *guideButton(const QString &text, bool filled, std::function<void()> onTap, QWidget *parent)
{
    ICustomButtonArgs a{.text = text, .height = 32, .padding = QMargins(14, 0, 14, 0), .onTap = std::move(onTap)};
    // A filled button keeps ICustomButton's own background; the other kind sets a white one with a
    // border.
    if (filled) {
        a.textStyleSet = TextSet::medium(QString(), {.color = IColors::c_white(), .fontSize = IFontSize::s14});
    } else {
        a.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s14});
        a.backgroundColors = {IColors::c_white()};
        a.borderColor = IColors::c_border_color();
    }
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text);
    return b;
}

QWidget *assistantFigure(QWidget *parent)
{
    return newerguide::assistantFigure(QSize(73, 68), parent);
}

using GuideButtons = std::function<QList<ICustomButton *>(QWidget *card)>;

// Title, text, an optional picture and the buttons at the bottom right; with the assistant's
// figure standing on its top right corner when asked.
QWidget *textCard(QWidget *overlay, int width, const QString &title, const QString &text, QWidget *picture,
                  const GuideButtons &buttons, bool withFigure)
{
    auto *card = new GuideCard(width, overlay);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 20, 20, 16);
    col->setSpacing(10);
    col->addWidget(guideTitle(title, card));
    // The text gets the card's width less the left and right margins of 20: 280 leaves 240, 309
    // leaves 269.
    col->addWidget(guideText(text, 1.4, width - 40, card));
    if (picture) {
        picture->setParent(card);
        col->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    // The card is passed in so that the buttons are made as its children. They stand in list
    // order, pushed right by the stretch before them.
    for (ICustomButton *b : buttons(card))
        row->addWidget(b);
    col->addLayout(row);
    // place() reads the card's width and height straight after the build, so the size has to be
    // settled here.
    card->adjustSize();
    // The figure is a child of the overlay, not of the card, because it reaches above the card and
    // a child is clipped to its parent.
    if (withFigure)
        assistantFigure(overlay);
    return card;
}

// The pause before a guide's next step.
void guideDelay(QObject *context, double seconds, std::function<void()> step)
{
    IGuideHelper().delayStep(context, seconds, std::move(step));
}

// The simulated scan: the scanner's frame and the code, with its laser line sweeping over the
// bars and back for as long as the step is shown.
class GuideScanAnimation : public QWidget {
public:
    // Time for one whole sweep, down and back.
    static constexpr int kSweepMs = 1600;

    explicit GuideScanAnimation(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("guideScanAnimation"));
        setFixedSize(120, 120);
        _svg.load(IFile::resourcePath(
            IFile::getProjectFilePath(QStringLiteral("icon_scan_code"), IProject1stFolder::svg, IFileFormat::svg, IProject2ndFolder::other)));
        const QRectF bars = _svg.boundsOnElement(QStringLiteral("bars"));
        const QRectF laser = _svg.boundsOnElement(QStringLiteral("laser"));
        _sweep = new QVariantAnimation(this);
        _sweep->setObjectName(QStringLiteral("guideScanSweep"));
        // From the top of the bars down to their bottom and back, measured from the line's own place.
        const double top = bars.top() - laser.top();
        // Offsets are added to the line's own place. With bars from 20 to 100 and a line from 58
        // to 62, top is 20 - 58 = -38 and bottom is 100 - 62 = 38.
        const double bottom = bars.bottom() - laser.bottom();
        _sweep->setStartValue(top);
        _sweep->setKeyValueAt(0.5, bottom);
        _sweep->setEndValue(top);
        _sweep->setDuration(kSweepMs);
        // Loops without end; start and end values are equal, so the line does not jump between
        // loops.
        _sweep->setLoopCount(-1);
        // The curve is applied to the whole loop, not to each half. It maps 0.5 to 0.5, so the
        // line still reaches the bottom after 800 ms.
        _sweep->setEasingCurve(QEasingCurve::InOutSine);
        connect(_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            _offset = v.toDouble();
            update();
        });
        // Set before the start, so that a paint or laserTop() has the top position even if no
        // value has been signalled yet.
        _offset = top;
        _sweep->start();
    }
    // Where the laser line stands now, in the picture's units.
    double laserTop() const { return _svg.boundsOnElement(QStringLiteral("laser")).top() + _offset; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF view = _svg.viewBoxF().size();
        // Without a view box, as when the picture did not load, the scale below would divide by
        // zero.
        if (view.isEmpty())
            return;
        // From here on the painter works in the picture's units, the same ones _offset is measured
        // in.
        p.scale(width() / view.width(), height() / view.height());
        for (const char *id : {"frame", "bars"})
            _svg.render(&p, QString::fromLatin1(id), _svg.boundsOnElement(QString::fromLatin1(id)));
        // Drawn last, so that the line lies over the bars; it is the one element that is shifted.
        _svg.render(&p, QStringLiteral("laser"), _svg.boundsOnElement(QStringLiteral("laser")).translated(0, _offset));
    }

private:
    SvgPicture _svg;
    QVariantAnimation *_sweep = nullptr;
    double _offset = 0;
};

QWidget *scanPicture(QWidget *parent)
{
    return IImage::assetSvg(QStringLiteral("icon_guide_scan"), {.size = QSizeF(120, 96)}, parent);
}

} // namespace

// ---- HDNewerGuideCenter ----

HDNewerGuideCenter::HDNewerGuideCenter(QObject *parent) : QObject(parent) {}

// The cashier overlay gets no refresh; onCashierDone asks the helper to rebuild the page instead.
QWidget *HDNewerGuideCenter::scanView(QWidget *parent) { return new HDNewerGuideOverlay(this, GuideType::cashier, {}, parent); }

QWidget *HDNewerGuideCenter::productView(QWidget *parent, std::function<void()> refresh)
{
    return new HDNewerGuideOverlay(this, GuideType::product, std::move(refresh), parent);
}

void HDNewerGuideCenter::onCashierScan()
{
    AppGuideHelper &guide = IGuideHelper();
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padSalesOrderTutorialScan);
    // Step 1 is set before the scan starts, so that finish, whenever it is called, moves the guide
    // on from there. Step 2 follows 0.75 s after that call.
    guide.setGuideStep(GuideType::cashier, 1);
    // finish may be called after the page has taken the center with it; the guarded pointer is
    // then null and nothing more is done.
    QPointer<HDNewerGuideCenter> self(this);
    auto finish = [self] {
        if (!self)
            return;
        guideDelay(self.data(), 0.75, [] { IGuideHelper().setGuideStep(GuideType::cashier, 2); });
    };
    guide.scanSaleSample(kCashierSampleCode, finish);
}

void HDNewerGuideCenter::onCashierDone()
{
    // The result code is ignored: the step returns to 0 whatever it is. The callback captures
    // nothing and works on the shared helper, so it does not depend on this center still existing.
    // The step is reset before the rebuild, so that the rebuilt page reads the new one.
    IGuideHelper().finishBeginnerTasks({GuideType::cashier}, true, [](BackCode) {
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padSalesOrderTutorialcomplete);
        IGuideHelper().setGuideStep(GuideType::cashier, 0);
        IGuideHelper().rebuildCashier();
    });
}

void HDNewerGuideCenter::onProductScan(std::function<void()> refresh)
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padCreateItemTutorialScan);
    IGuideHelper().setGuideStep(GuideType::product, 1);
    // The form is rebuilt after each change of step. refresh may be empty, and calling an empty
    // std::function throws, hence the test.
    if (refresh)
        refresh();
    QPointer<HDNewerGuideCenter> self(this);
    auto finish = [self, refresh] {
        if (!self)
            return;
        // refresh is copied into the delayed step because the parameter is gone by the time the
        // 0.5 s have passed.
        guideDelay(self.data(), 0.5, [refresh] {
            IGuideHelper().setGuideStep(GuideType::product, 2);
            if (refresh)
                refresh();
        });
    };
    // A code the form cannot take leaves the guide on the scan animation; the form tells why.
    IGuideHelper().fillProductFromCloud(kProductSampleCode, finish);
}

void HDNewerGuideCenter::onProductNoScan(std::function<void()> refresh)
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padCreateItemTutorialNoscan);
    // Declining the scan ends the guide the same way as the last card's button does.
    _finishBeginnerTasks(std::move(refresh));
}

// Reports the product task as finished, then resets the step and rebuilds the form, in that order,
// so that the form is built from step 0. The result code is not looked at.
void HDNewerGuideCenter::_finishBeginnerTasks(std::function<void()> refresh)
{
    IGuideHelper().finishBeginnerTasks({GuideType::product}, true, [refresh](BackCode) {
        IGuideHelper().setGuideStep(GuideType::product, 0);
        if (refresh)
            refresh();
    });
}

// ---- HDNewerGuideOverlay ----

HDNewerGuideOverlay::HDNewerGuideOverlay(HDNewerGuideCenter *center, GuideType kind, std::function<void()> refresh,
                                         QWidget *parent)
    : QWidget(parent), _center(center), _guide(kind), _refresh(std::move(refresh))
{
    setObjectName(kind == GuideType::cashier ? QStringLiteral("cashierGuideOverlay") : QStringLiteral("productGuideOverlay"));
    // No layout sizes the overlay, so it watches its parent for resizes.
    if (parent)
        parent->installEventFilter(this);
    connect(&IGuideHelper(), &AppGuideHelper::guideChanged, this, &HDNewerGuideOverlay::rebuild);
    // Builds the first card at once, without waiting for a guideChanged signal.
    rebuild();
}

bool HDNewerGuideOverlay::eventFilter(QObject *watched, QEvent *e)
{
    // The overlay covers its page at every size.
    if (watched == parentWidget() && e->type() == QEvent::Resize) {
        // The geometry comes first: place() works out the product's last card from the overlay's
        // own width and height.
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, e);
}

void HDNewerGuideOverlay::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The shadow is a sibling of the overlay, not a child, so Qt does not show or hide it along
    // with the overlay. Without a card it stays hidden.
    if (_shadow && _card)
        _shadow->show();
}

void HDNewerGuideOverlay::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    if (_shadow)
        _shadow->hide();
}

// Replaces whatever is shown with the card for the helper's current guide and step, or hides the
// overlay when its guide is not the running one. It can be called again at any time, as nothing of
// the old card is kept.
void HDNewerGuideOverlay::rebuild()
{
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The call may come from a tap on one of these very buttons, so they are deleted later,
        // not on the spot. Hiding them now keeps the old card from showing until then.
        child->hide();
        child->setObjectName(QString()); // a card on its way out is found no more
        child->deleteLater();
    }
    _card = nullptr;
    _kind.clear();
    if (_shadow)
        _shadow->hide();
    AppGuideHelper &g = IGuideHelper();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (g.guideType != _guide) {
        clearMask();
        hide();
        return;
    }
    const int step = _guide == GuideType::cashier ? g.cashierStep : g.productStep;
    // The button handlers capture these copies and not this, so a tap does not reach into an
    // overlay that may be gone.
    const QPointer<HDNewerGuideCenter> center = _center;
    const std::function<void()> refresh = _refresh;
    const bool product = _guide == GuideType::product;
    if (step == 0) {
        _kind = QStringLiteral("scan");
        _card = textCard(this, product ? HDNewerGuideCenter::kCardWidth : 280, QStringLiteral("扫码自动录入商品"),
                         QStringLiteral("扫码枪对准条形码扫描，自动录入商品信息，实现快速新增商品"), scanPicture(nullptr),
                         [center, refresh, product](QWidget *card) {
                             QList<ICustomButton *> list;
                             // Only the product guide offers to go on without scanning; the
                             // cashier's card has one button and is narrower.
                             if (product)
                                 list << guideButton(QStringLiteral("不了,我自己录"), false, [center, refresh] {
                                     if (center)
                                         center->onProductNoScan(refresh);
                                 }, card);
                             list << guideButton(QStringLiteral("模拟扫码"), true, [center, refresh, product] {
                                 if (!center)
                                     return;
                                 if (product)
                                     center->onProductScan(refresh);
                                 else
                                     center->onCashierScan();
                             }, card);
                             return list;
                         },
                         false);
    } else if (step == 1) {
        // This card has no button: it stays until the center's finish callback brings step 2.
        _kind = QStringLiteral("scanning");
        auto *card = new GuideCard(HDNewerGuideCenter::kCardWidth, this);
        auto *col = new QVBoxLayout(card);
        col->setContentsMargins(20, 24, 20, 20);
        col->setSpacing(12);
        col->addWidget(new GuideScanAnimation(card), 0, Qt::AlignHCenter);
        col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("模拟扫码中"), {.color = IColors::c_text_black()}),
                                       {.textAlign = Qt::AlignHCenter}, card));
        card->adjustSize();
        _card = card;
    } else if (step == 2) {
        _kind = product ? QStringLiteral("save") : QStringLiteral("added");
        _card = textCard(this, HDNewerGuideCenter::kCardWidth, product ? QStringLiteral("点击保存") : QStringLiteral("新增商品成功"),
                         product ? QStringLiteral("点击保存，第一个商品就新增成功了")
                                 : QStringLiteral("无需手动创建商品，大幅提效。如有需要您可在收银设置中关闭自动新增逻辑"),
                         nullptr,
                         [center, refresh, product](QWidget *card) {
                             return QList<ICustomButton *>{guideButton(QStringLiteral("完成"), true, [center, refresh, product] {
                                 if (!center)
                                     return;
                                 if (product)
                                     center->_finishBeginnerTasks(refresh);
                                 else
                                     center->onCashierDone();
                             }, card)};
                         },
                         true);
    }
    // A step outside 0 to 2 builds no card.
    if (!_card) {
        hide();
        return;
    }
    _card->setObjectName(QStringLiteral("guideCard_") + _kind);
    _card->show(); // made while the overlay may already be visible
    // Placed before the overlay is shown, so that position and mask are right from its first
    // paint.
    place();
    show();
    raise();
}

// Puts the card where its guide and kind call for, then moves the shadow, the figure and the mask
// along with it. It runs after each build and each resize of the parent, and does nothing without
// a card.
void HDNewerGuideOverlay::place()
{
    if (!_card)
        return;
    const QSize screen = window() ? window()->size() : size();
    const int w = _card->width();
    const int h = _card->height();
    QPoint at;
    if (_guide == GuideType::cashier) {
        if (_kind == QLatin1String("scan"))
            at = QPoint(200, 100);
        else if (_kind == QLatin1String("scanning"))
            at = QPoint(int(screen.width() / 2.0 - 100 - HDNewerGuideCenter::kCardWidth / 2.0), 100);
        else {
            // A place on the page, like every card's: the row's width and top as they are.
            const QRect row = _center && _center->firstCartRowRect ? _center->firstCartRowRect() : QRect();
            // A row 400 wide and 60 high with its top at 200 gives (400, 140). With no callback or
            // an empty rectangle the card takes the fixed place.
            at = row.isValid() && !row.isEmpty() ? QPoint(row.width(), row.top() - row.height()) : QPoint(200, 100);
        }
    } else {
        if (_kind == QLatin1String("scan"))
            at = QPoint(350, 20);
        else if (_kind == QLatin1String("scanning"))
            at = QPoint(int(screen.width() / 2.0 - HDNewerGuideCenter::kCardWidth / 2.0), int(screen.height() * 0.3));
        else
            at = QPoint(width() - 20 - w, height() - 10 - h);
    }
    _card->move(at);
    if (parentWidget()) {
        // Made once and used again for later cards. rebuild() clears only the overlay's own
        // children, so the shadow survives it.
        if (!_shadow) {
            auto *shadow = new GuideShadow(parentWidget());
            // The page owns the shadow, so without this it would stay behind when the overlay is
            // deleted before the page.
            connect(this, &QObject::destroyed, shadow, &QObject::deleteLater);
            _shadow = shadow;
        }
        // The card's geometry is relative to the overlay; adding the overlay's position turns it
        // into the parent's coordinates, which follow() expects.
        static_cast<GuideShadow *>(_shadow.data())->follow(_card->geometry().translated(pos()));
        _shadow->stackUnder(this);
        // While the overlay is hidden the shadow stays hidden too; showEvent brings it up later.
        _shadow->setVisible(isVisible());
    }
    // A mask clips painting as well as presses, so the figure's rectangle has to be added or its
    // part above the card would be cut off.
    QRegion region(_card->geometry());
    for (QWidget *fig : findChildren<QWidget *>(QStringLiteral("guideAssistant"), Qt::FindDirectChildrenOnly)) {
        // The figure stands on the card's top right corner, reaching 30 above it.
        fig->move(_card->geometry().right() - fig->width() + 10, _card->y() - 30);
        fig->show();
        fig->raise();
        region += fig->geometry();
    }
    // Only the card answers presses; the rest of the overlay is outside its mask.
    setMask(region);
}
