#include "ui/component/hotkey/hotkey_view.h"

#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_close_cross.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/text_set.h"

#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The panel's look in one place, in plain values until the shared palette and text controls exist.
namespace look {
constexpr QSize panelSize(670, 420);
constexpr int panelRadius = 8;
constexpr int titleRowHeight = 56;
constexpr int titleFontPx = 18;
constexpr int closeIconSize = 20;
constexpr int gapBelowTitle = 16;
constexpr int boxRadius = 8;
constexpr int boxMarginLeft = 28;
constexpr int boxMarginRight = 28;
constexpr int boxMarginBottom = 25;
constexpr int boxPaddingTop = 25;
constexpr int capToTextGap = 12;
constexpr int rowGapBelow = 10;
constexpr int chordGap = 8;
constexpr int textPx = 18;
constexpr int capMinSize = 35;
constexpr int capOuterRadius = 4;
constexpr int capOuterPadding = 4;
constexpr int capInnerRadius = 3;
constexpr int capInnerPaddingH = 5;
const char *const capOuterColour = "#D6D3D3";
const char *const capInnerColour = "#FDFDFD";
const char *const textColour = "#000000";
const char *const backgroundImage = ":/assets/svg/other/icon_hotkey_bg.svg";
} // namespace look

QLabel *text(const QString &content, int px, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(content);
    // The preset family, so the Latin key names match the Chinese text beside them.
    TextStyle style;
    style.fontSize = px;
    style.fontWeight = int(weight);
    style.fontFamily = TextSet::textFontFamily();
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(look::textColour));
    return label;
}

QWidget *keyCap(const QString &name)
{
    auto *outer = new QWidget;
    outer->setObjectName(QStringLiteral("hotkeyCap"));
    outer->setAttribute(Qt::WA_StyledBackground);
    outer->setStyleSheet(QStringLiteral("#hotkeyCap{background:%1;border-radius:%2px;}")
                             .arg(look::capOuterColour)
                             .arg(look::capOuterRadius));
    outer->setMinimumSize(look::capMinSize, look::capMinSize);
    auto *layout = new QVBoxLayout(outer);
    const int p = look::capOuterPadding;
    layout->setContentsMargins(p, p, p, p);
    auto *inner = text(name, look::textPx);
    inner->setObjectName(QStringLiteral("hotkeyCapFace"));
    inner->setAlignment(Qt::AlignCenter);
    inner->setStyleSheet(QStringLiteral("#hotkeyCapFace{color:%1;background:%2;border-radius:%3px;padding:0 %4px;}")
                             .arg(look::textColour, look::capInnerColour)
                             .arg(look::capInnerRadius)
                             .arg(look::capInnerPaddingH));
    layout->addWidget(inner);
    return outer;
}

QWidget *row(Hotkey key)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("hotkeyRow_") + enumName(key));
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, look::rowGapBelow);
    layout->setSpacing(0);
    const bool chord = key == Hotkey::ctrlB || key == Hotkey::ctrlQ || key == Hotkey::ctrlY;
    if (chord) {
        layout->addWidget(keyCap(QStringLiteral("Ctrl")));
        layout->addSpacing(look::chordGap);
        layout->addWidget(text(QStringLiteral("+"), look::textPx));
        layout->addSpacing(look::chordGap);
    }
    layout->addWidget(keyCap(IHotkey::findKeyName(key, false)));
    layout->addSpacing(look::capToTextGap);
    layout->addWidget(text(IHotkey::helpText(key), look::textPx));
    layout->addStretch();
    return w;
}

QVBoxLayout *column(std::initializer_list<Hotkey> keys)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (Hotkey key : keys)
        layout->addWidget(row(key));
    layout->addStretch();
    return layout;
}

} // namespace

HotkeyView::HotkeyView(QWidget *parent) : QWidget(parent), _background(QString::fromLatin1(look::backgroundImage))
{
    setObjectName(QStringLiteral("hotkeyView"));
    setFixedSize(look::panelSize);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = new QWidget;
    title->setFixedHeight(look::titleRowHeight);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setSpacing(0);
    // The icon sits at the right edge; the same room on the left keeps the title centred.
    titleLayout->setContentsMargins(look::closeIconSize, 0, 0, 0);
    auto *titleText = text(QStringLiteral("收银快捷键"), look::titleFontPx, QFont::Medium);
    titleText->setObjectName(QStringLiteral("hotkeyTitle"));
    titleText->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(titleText, 1);
    auto *close = new ICloseCrossButton<QToolButton>;
    close->setObjectName(QStringLiteral("hotkeyClose"));
    close->setFixedSize(look::closeIconSize, look::closeIconSize);
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &HotkeyView::closeRequested);
    titleLayout->addWidget(close);
    layout->addWidget(title);
    layout->addSpacing(look::gapBelowTitle);

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("hotkeyBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#hotkeyBox{background:#FFFFFF;border-radius:%1px;}").arg(look::boxRadius));
    auto *columns = new QHBoxLayout(box);
    columns->setContentsMargins(0, look::boxPaddingTop, 0, 0);
    columns->setSpacing(0);
    // Spread evenly: the same room before, between and after the columns.
    columns->addStretch(1);
    columns->addLayout(column({Hotkey::f1, Hotkey::f3, Hotkey::f5, Hotkey::f7, Hotkey::enter, Hotkey::ctrlQ}));
    columns->addStretch(1);
    columns->addLayout(column({Hotkey::f2, Hotkey::f4, Hotkey::f6, Hotkey::f8, Hotkey::ctrlB, Hotkey::ctrlY}));
    columns->addStretch(1);

    auto *boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(look::boxMarginLeft, 0, look::boxMarginRight, look::boxMarginBottom);
    boxRow->addWidget(box);
    layout->addLayout(boxRow, 1);
}

void HotkeyView::hotkeyCallBack(Hotkey key)
{
    MineLogUtil::log(QStringLiteral("hotkeyCallBack-----") + enumText(key));
    if (key == Hotkey::esc)
        emit closeRequested();
}

void HotkeyView::keyPressEvent(QKeyEvent *event)
{
    // The keys reach the panel through its key scope (hotkeyCallBack); none goes on to the page.
    event->accept();
}

void HotkeyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), look::panelRadius, look::panelRadius);
    painter.setClipPath(shape);
    painter.fillRect(rect(), Qt::white);
    if (_background.isValid()) {
        // Cover: fill the panel, keep the picture's proportions, centre it.
        QSizeF picture = _background.defaultSize().isEmpty() ? QSizeF(size()) : QSizeF(_background.defaultSize());
        picture.scale(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        _background.render(&painter, QRectF(QPointF((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture));
    }
}

void IHotkey::showHotkeyView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("hotkeyPage"));
    auto *panel = new HotkeyView;
    QPointer<HotkeyView> shown(panel);
    IKeyEventHandlerArgs keys;
    keys.handlerType = KeyEventHandlerType::common;
    keys.hotkeyCallBack = [shown](Hotkey key) {
        if (shown)
            shown->hotkeyCallBack(key);
    };
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IKeyEventHandler(panel, keys), 0, Qt::AlignCenter);
    QObject::connect(panel, &HotkeyView::closeRequested, panel, [] { IRouter::pop(); });
    iShowCommonAlert(page);
}
