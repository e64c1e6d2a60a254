/*
 * Draws the frame's vertical menu and keeps its highlight in step with a selection decided outside
 * it. A tap travels outward: the column or the settings button calls the args' onTap, and neither
 * handler moves the highlight. The change comes back through the controller's onSelectIndex or
 * through didUpdate, and both end in _onTapIndexTabMenu, which selects the row and replays the
 * spring. Indices count the full menu list, settings included, while the column holds a filtered
 * list, so columnIndex translates. The args must be stored before makeColumn or installSelector
 * runs, since both read them.
 */
#include "ui/mainstay/hd_mainstay_tab_bar.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"

#include <QEasingCurve>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QColor kMainstayBar = QColor(0x1E, 0x28, 0x33);
const QColor kMainstayHighlight = QColor(0x31, 0xBF, 0xCF);

// The three colours are the same on purpose: selection shows through what paintTab draws, not
// through the base's colours.
IVerticalTabLook mainstayLook(double width, double cellHeight)
{
    IVerticalTabLook look;
    look.tabWidth = width;
    look.tabHeight = cellHeight;
    look.tabColor = kMainstayBar;
    look.selectedTabColor = kMainstayBar;
    look.backgroundColor = kMainstayBar;
    return look;
}

// Keeps the order of the remaining items, so home, sale, setting gives home, sale. The settings
// item is left to the button at the bottom.
QList<IMenu> withoutSetting(const QList<IMenu> &menus)
{
    QList<IMenu> out;
    for (const IMenu &m : menus) {
        if (m.mark == MenuMark::setting)
            MineLogUtil::log(QStringLiteral("menu menu menu: ") + jsonText(m.toJson()));
        else
            out << m;
    }
    return out;
}

// The row of the middle list for a menu index: the settings item has none (-1).
int columnIndex(const QList<IMenu> &menus, int index)
{
    // An index in front of the settings item is also its row, as the removal shifts nothing before
    // it. With home, sale, setting, 1 stays 1 and 2 becomes -1. An index outside the list passes
    // through unchanged.
    const bool isSetting = index >= 0 && index < menus.size() && menus.at(index).mark == MenuMark::setting;
    return isSetting ? -1 : index;
}

// Titles are compared as well because IMenu's own == looks at the mark alone; comparing the lists
// directly would miss a renamed tab and leave the old text on screen.
bool sameRows(const QList<IMenu> &a, const QList<IMenu> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].mark != b[i].mark || a[i].title != b[i].title)
            return false;
    return true;
}

// The frame's selector while this bar is the frame's. A rebuilt frame installs its new bar's
// selector before the old bar is deleted, so a bar clears only its own.
struct MainstayBarSelector {
    // Turns a call made after the bar is gone into a no-op.
    QPointer<HDMainstayTabBar> bar;
    // Serves as an identity to compare with; it is not dereferenced.
    const HDMainstayTabBar *owner = nullptr;
    void operator()(int index) const
    {
        if (bar)
            bar->_onTapIndexTabMenu(index);
    }
};

} // namespace

// A border drawn over the picture, inside the cell.
class AvatarBorder : public QWidget {
public:
    AvatarBorder(CircleAvatarCell *cell) : QWidget(cell), _cell(cell)
    {
        setGeometry(cell->rect());
        // Lets presses through to the cell, which handles the tap itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const CircleAvatarCellArgs &a = _cell->args();
        const QColor c = a.borderColor.value_or(IColors::c_main_default());
        if (a.borderWidth <= 0 || c.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, a.borderWidth));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width would fall outside the widget and be cut
        // off. A width of 1 on a 32 pixel cell insets the outline by 0.5 on each side, giving 31
        // by 31.
        const double h = a.borderWidth / 2;
        const QRectF r = QRectF(rect()).adjusted(h, h, -h, -h);
        a.circle ? p.drawEllipse(r) : p.drawRect(r);
    }

private:
    CircleAvatarCell *_cell;
};

CircleAvatarCell::CircleAvatarCell(CircleAvatarCellArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    // Rounded up so that a fractional size is not cropped: 32.5 gives a 33 pixel cell.
    const int side = int(std::ceil(_args.size));
    setFixedSize(side, side);
    IImageArgs image;
    image.fit = BoxFit::fill;
    image.size = QSizeF(_args.size, _args.size);
    image.iconSize = image.size; // a shipped picture fills the circle too
    image.placeholder = ImagePlaceholder{QStringLiteral("icon_avatar"), IFileFormat::svg};
    // Blank text counts as no picture and gets the shipped avatar. The prefix test covers both
    // http and https; other text is taken as an asset name, and the svg flag picks the loader in
    // either case.
    const QString src = _args.image.trimmed();
    if (src.isEmpty())
        _image = IImage::assetSvg(QStringLiteral("icon_avatar"), image, this);
    else if (src.startsWith(QLatin1String("http")))
        _image = _args.svg ? IImage::networkSvg(src, image, this) : IImage::network(src, image, this);
    else
        _image = _args.svg ? IImage::assetSvg(src, image, this) : IImage::asset(src, image, this);
    _image->setGeometry(rect());
    _image->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (_args.circle) {
        QPainterPath clip;
        clip.addEllipse(QRectF(rect()));
        // The picture is a child widget, so the round background painted by the cell cannot clip
        // it; the mask cuts off its corners.
        _image->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    }
    // Created after the picture, so it stacks above it. The cell owns it as its parent.
    new AvatarBorder(this);
    if (_args.onTap)
        setCursor(Qt::PointingHandCursor);
}

// Paints beneath the picture, since children are drawn after their parent; the background shows
// where the picture is transparent.
void CircleAvatarCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(_args.background);
    _args.circle ? p.drawEllipse(r) : p.drawRect(r);
}

void CircleAvatarCell::mouseReleaseEvent(QMouseEvent *e)
{
    // A release outside the cell does not count, so a press can be cancelled by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _args.onTap)
        _args.onTap();
}

// Makes the flag before the base class is built. A member could not serve, because members are
// constructed after the base, which already may call the tap handler.
MainstayTabColumn::MainstayTabColumn(const QList<IMenu> &menus, std::function<void(const IMenu &)> onTap, double width,
                                     double cellHeight, double indicatorWidth, QWidget *parent)
    : MainstayTabColumn(menus, std::move(onTap), width, cellHeight, indicatorWidth, parent, std::make_shared<bool>(false))
{
}

MainstayTabColumn::MainstayTabColumn(const QList<IMenu> &menus, std::function<void(const IMenu &)> onTap, double width,
                                     double cellHeight, double indicatorWidth, QWidget *parent, std::shared_ptr<bool> armed)
    : IVerticalTabBar<IMenu>(Args{-1, menus, {}, mainstayLook(width, cellHeight),
                                  [armed, onTap = std::move(onTap)](const IMenu &m) {
                                      // The handler shares the flag with the constructor, whose
                                      // body sets it to true once the base is complete; until then
                                      // calls are dropped.
                                      if (*armed && onTap)
                                          onTap(m);
                                  }},
                             parent),
      _menus(menus), _indicatorWidth(indicatorWidth)
{
    *armed = true;
    // The column's scroll area shows the bar's colour below the last tab too.
    for (QScrollArea *area : findChildren<QScrollArea *>()) {
        area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget { background: #1E2833; border: none; }"));
    }
    _animation = new QVariantAnimation(this);
    _animation->setDuration(250);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    // This curve overshoots 1 before settling, so the indicator briefly grows past its final size.
    _animation->setEasingCurve(QEasingCurve::OutElastic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _scale = v.toDouble();
        // The tabs are painted on the inner widget, so that is the one to repaint for each new
        // scale.
        tabColumn()->update();
    });
}

void MainstayTabColumn::animateSelected()
{
    // Starting an animation that is already running does nothing, so it is stopped first; a quick
    // second selection then begins again from 0.
    _animation->stop();
    _scale = 0;
    _animation->start();
}

void MainstayTabColumn::tappedOther(int index)
{
    reportSelected(index);
}

void MainstayTabColumn::paintTab(QPainter &p, int index, const QRectF &r, bool selected) const
{
    p.fillRect(r, kMainstayBar);
    // The indicator: its width by the row's height, rounded on its right, scaled about its centre
    // by the elastic animation.
    const double iw = _indicatorWidth;
    if (selected) {
        // With an indicator width of 4, a row height of 60 and a scale of 0.5, w is 2 and h is 30.
        // The shape then starts 1 pixel from the left edge and 15 above the row's centre.
        const double scale = std::max(0.0, _scale);
        const double w = iw * scale, h = r.height() * scale;
        const QRectF ind(r.left() + iw / 2 - w / 2, r.center().y() - h / 2, w, h);
        // Square on the bar's edge, rounded by 5 on its right corners (as far as its width allows).
        const double rx = std::min(5.0, ind.width()), ry = std::min(5.0, ind.height() / 2);
        QPainterPath path;
        path.moveTo(ind.topLeft());
        path.lineTo(ind.right() - rx, ind.top());
        path.quadTo(ind.topRight(), QPointF(ind.right(), ind.top() + ry));
        path.lineTo(ind.right(), ind.bottom() - ry);
        path.quadTo(ind.bottomRight(), QPointF(ind.right() - rx, ind.bottom()));
        path.lineTo(ind.bottomLeft());
        path.closeSubpath();
        p.fillPath(path, kMainstayHighlight);
        QColor tint = kMainstayHighlight;
        tint.setAlphaF(0.25);
        // The tint starts beside the indicator's strip, so the strip is not tinted while the
        // indicator is still growing.
        p.fillRect(QRectF(r.left() + iw, r.top(), r.width() - iw, r.height()), tint);
    }
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(18);
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(Qt::white);
    // Centred in the area right of the strip whether selected or not, so the text does not shift
    // on selection.
    p.drawText(QRectF(r.left() + iw, r.top(), r.width() - iw, r.height()), Qt::AlignCenter, IVerticalTabBarView::titles().value(index));
}

HDMainstayTabBar::HDMainstayTabBar(HDMainstayTabBarArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    setObjectName(QStringLiteral("HDMainstayTabBar"));
    setFixedWidth(int(_args.width));
    _selected = _args.selectedIndex;
    _curTabMenus = _args.menus;
    MineLogUtil::log(QStringLiteral("MainstayVerticalTabBar: initState"));

    auto *col = new QVBoxLayout(this);
    // Kept so that didUpdate can swap the column in place.
    _layout = col;
    col->setContentsMargins(0, int(kWindowToolBar), 0, 0);
    col->setSpacing(0);

    auto *logoRow = new QWidget(this);
    logoRow->setFixedHeight(50);
    auto *logoLay = new QHBoxLayout(logoRow);
    logoLay->setContentsMargins(0, 0, 0, 0);
    CircleAvatarCellArgs logo;
    logo.background = Qt::transparent;
    logo.size = 42;
    logo.image = QStringLiteral("logo");
    logo.svg = true;
    logo.circle = false;
    // An absent colour would fall back to the main colour and draw a border; a transparent one
    // skips the drawing.
    logo.borderColor = Qt::transparent;
    // The callback is looked up in _args at the time of the tap, so one replaced by didUpdate
    // takes effect without rebuilding the logo.
    logo.onTap = [this] {
        if (_args.onLogoTap)
            _args.onLogoTap();
    };
    auto *logoCell = new CircleAvatarCell(logo, logoRow);
    _logo = logoCell;
    logoLay->addWidget(logoCell, 0, Qt::AlignCenter);
    col->addWidget(logoRow);
    col->addSpacing(60);

    _column = makeColumn(withoutSetting(_curTabMenus));
    // The stretch gives the column all height left over by the fixed logo and settings areas.
    col->addWidget(_column, 1);

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(90);
    auto *bottomLay = new QVBoxLayout(bottom);
    bottomLay->setContentsMargins(0, 10, 0, 20);
    ICustomButtonArgs setting;
    setting.text = QStringLiteral("设置");
    TextStyleSet white;
    white.color = Qt::white;
    white.fontSize = IFontSize::main;
    setting.textStyleSet = white;
    IImageArgs icon;
    icon.color = Qt::white;
    icon.size = QSizeF(18, 18);
    icon.fileFormat = IFileFormat::svg;
    setting.icon = IImage::assetSvg(QStringLiteral("icon_setting"), icon);
    setting.iconPosition = IconPosition::top;
    setting.spacing = 4;
    setting.width = 100;
    setting.height = 60;
    setting.backgroundColors = {Qt::transparent};
    setting.borderWidth = 0;
    // The button stands for the last menu item, so the settings item has to come last. With five
    // items it reports item 4, unless index 4 is already selected; an empty menu does nothing.
    setting.onTap = [this] {
        if (_curTabMenus.isEmpty())
            return;
        const int last = int(_curTabMenus.size()) - 1;
        if (last == _selected)
            return;
        if (_args.onTap)
            _args.onTap(_curTabMenus.last());
    };
    _setting = new ICustomButton(setting, bottom);
    bottomLay->addWidget(_setting, 0, Qt::AlignHCenter | Qt::AlignBottom);
    col->addWidget(bottom);

    installSelector();
    // Until the first frame the selected row is tinted and its indicator still at 0.
    _column->setSelectedQuietly(columnIndex(_curTabMenus, _selected));
    // Runs once control is back in the event loop, and is dropped if the bar is destroyed first.
    // It reads the index then, so a didUpdate in between is respected.
    QTimer::singleShot(0, this, [this] { _onTapIndexTabMenu(_args.selectedIndex); });
}

void HDMainstayTabBar::didUpdate(HDMainstayTabBarArgs args)
{
    _args = std::move(args);
    setFixedWidth(int(_args.width));
    _curTabMenus = _args.menus;
    MineLogUtil::log(QStringLiteral("_curTabMenus _curTabMenus 33: ") + QString::number(_curTabMenus.size()));
    const QList<IMenu> rows = withoutSetting(_curTabMenus);
    const IVerticalTabLook &look = _column->look();
    const bool sameSizes = look.tabWidth == _args.width && look.tabHeight == _args.cellHeight
                           && _column->indicatorWidth() == _args.indicatorWidth;
    // An unchanged column is kept, which avoids rebuilding the tabs for a mere index change.
    if (!sameSizes || !sameRows(rows, _column->menus())) {
        MainstayTabColumn *old = _column;
        _column = makeColumn(rows);
        // The swap leaves the old column a child of the bar, so it has to be hidden and deleted
        // separately.
        _layout->replaceWidget(old, _column);
        old->hide();
        old->deleteLater(); // the tap that led here may still be running in it
    }
    // Repeated on each update because the new args may carry another controller.
    installSelector();
    _onTapIndexTabMenu(_args.selectedIndex);
}

MainstayTabColumn *HDMainstayTabBar::makeColumn(const QList<IMenu> &rows)
{
    // The bar reports only taps on another tab than the selected one (the column ignores the rest).
    return new MainstayTabColumn(rows, [this](const IMenu &m) {
        if (_args.onTap)
            _args.onTap(m);
    }, _args.width, _args.cellHeight, _args.indicatorWidth, this);
}

void HDMainstayTabBar::installSelector()
{
    // Replaces whatever selector was there, so the last bar to install receives the selection
    // changes.
    if (_args.controller)
        _args.controller->onSelectIndex = MainstayBarSelector{this, this};
}

HDMainstayTabBar::~HDMainstayTabBar()
{
    // A rebuilt bar installs its own selector; a closed frame's controller may already be gone.
    if (!_args.controller || !_args.controllerOwner)
        return;
    // Gives null when the slot is empty or holds another kind of callable, which is then left
    // alone.
    const auto *selector = _args.controller->onSelectIndex.target<MainstayBarSelector>();
    if (selector && selector->owner == this)
        _args.controller->onSelectIndex = nullptr;
}

// Takes an index into the full menu, so the settings item is remembered in _selected while the
// column gets -1. The spring replays even when the index has not changed.
void HDMainstayTabBar::_onTapIndexTabMenu(int index)
{
    _selected = index;
    _column->setSelectedQuietly(columnIndex(_curTabMenus, index));
    _column->animateSelected();
}

void HDMainstayTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kMainstayBar);
}
