/*
 * Builds a help panel of a fixed size that sets drawn key caps beside their help texts, and shows
 * it as an alert page. The helpers build on each other: text makes a label, keyCap puts one on a
 * cap, row joins caps and help text, and column stacks rows; the constructor sets a title row
 * above a white box with two such columns. Keys arrive through the key handler that showHotkeyView
 * wraps round the panel and end in hotkeyCallBack. Esc and the close icon both emit
 * closeRequested; the panel does not close itself, showHotkeyView ties that signal to the router's
 * pop.
 */
#include "ui/component/hotkey/hotkey_view.h"

#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The panel's look in one place.
namespace look {
// The box margins of 28 on either side leave the white box 670 - 56 = 614 pixels wide.
constexpr QSize panelSize(670, 420);
constexpr int panelRadius = 8;
constexpr IFontSize titleSize = IFontSize::s18;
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
constexpr IFontSize textSize = IFontSize::s18;
constexpr double capLineHeight = 1.0;
// A minimum, not a fixed size, so a longer name can widen its cap. At 35 the outer padding of 4 on
// each side leaves a face of 27, and the face's own padding of 5 leaves 17 for the name.
constexpr int capMinSize = 35;
constexpr int capOuterRadius = 4;
constexpr int capOuterPadding = 4;
constexpr int capInnerRadius = 3;
constexpr int capInnerPaddingH = 5;
const char *const capOuterColour = "#D6D3D3";
const char *const capInnerColour = "#FDFDFD";
const char *const backgroundImage = ":/assets/svg/other/icon_hotkey_bg.svg";
} // namespace look

// The label has no parent yet; the layout it is added to hands it to the widget that layout
// belongs to, which then owns it.
ICommonText *text(const TextSet &run, Qt::Alignment align = Qt::AlignLeft)
{
    return new ICommonText(run, {.textAlign = align});
}

TextSet plain(const QString &content)
{
    return TextSet::normal(content, {.color = IColors::c_black(), .fontSize = look::textSize});
}

// Nests two styled widgets: the outer one shows as a rim, 4 pixels wide, round the lighter face
// that holds the name. Each style sheet rule is bound to its widget's object name, so the outer
// background and radius do not pass down to the face or the label.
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
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("hotkeyCapFace"));
    face->setAttribute(Qt::WA_StyledBackground);
    face->setStyleSheet(QStringLiteral("#hotkeyCapFace{background:%1;border-radius:%2px;}")
                            .arg(look::capInnerColour)
                            .arg(look::capInnerRadius));
    auto *faceLayout = new QVBoxLayout(face);
    faceLayout->setContentsMargins(look::capInnerPaddingH, 0, look::capInnerPaddingH, 0);
    TextSet run = plain(name);
    run.height = look::capLineHeight;
    auto *label = text(run, Qt::AlignCenter);
    label->setObjectName(QStringLiteral("hotkeyCapName"));
    // The name's line box is its size, centred on the face; the label takes the face's height so
    // a descender (the tail of "Q") is drawn whole.
    faceLayout->addWidget(label, 1);
    layout->addWidget(face);
    return outer;
}

// Builds one line of the list, from left to right: the cap or caps, then the help text. The object
// name carries the key's enum name, so a single row can be found in the widget tree.
QWidget *row(Hotkey key)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("hotkeyRow_") + enumName(key));
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // the room left over stays below the rows
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, look::rowGapBelow);
    layout->setSpacing(0);
    // Chords are listed by hand. A further Ctrl key used in a column must be added here too, or
    // its row shows no "Ctrl" cap and no plus sign before its own cap.
    const bool chord = key == Hotkey::ctrlB || key == Hotkey::ctrlQ || key == Hotkey::ctrlY;
    if (chord) {
        layout->addWidget(keyCap(QStringLiteral("Ctrl")));
        layout->addSpacing(look::chordGap);
        layout->addWidget(text(plain(QStringLiteral("+"))), 0, Qt::AlignVCenter);
        layout->addSpacing(look::chordGap);
    }
    layout->addWidget(keyCap(IHotkey::findKeyName(key, false)));
    layout->addSpacing(look::capToTextGap);
    layout->addWidget(text(plain(IHotkey::helpText(key))), 0, Qt::AlignVCenter);
    // Takes the width left over, so caps and text stay together at the left end of the row.
    layout->addStretch();
    return w;
}

// Rows appear from top to bottom in the order of the list. The layout is returned without a
// parent; addLayout in the constructor gives it to the box's layout, and the rows become children
// of the box.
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

// The background picture is loaded once here, and paintEvent only renders it again at each
// repaint.
HotkeyView::HotkeyView(QWidget *parent) : QWidget(parent), _background(QString::fromLatin1(look::backgroundImage))
{
    setObjectName(QStringLiteral("hotkeyView"));
    setFixedSize(look::panelSize);
    // Lets the panel take the keyboard focus by click as well as by Tab, which it needs for key
    // events to reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("hotkeyTitleRow"));
    // The row is as high as the title or the icon; the box below takes the rest.
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setSpacing(0);
    // The icon sits at the right edge; the same room on the left keeps the title centred.
    titleLayout->setContentsMargins(look::closeIconSize, 0, 0, 0);
    auto *titleText = text(TextSet::medium(QStringLiteral("收银快捷键"),
                                           {.color = IColors::c_black(), .fontSize = look::titleSize}),
                           Qt::AlignCenter);
    titleText->setObjectName(QStringLiteral("hotkeyTitle"));
    titleLayout->addWidget(titleText, 1);
    const QSizeF iconSize(look::closeIconSize, look::closeIconSize);
    // The button's tap function holds this guarded pointer rather than a bare one: it turns null
    // when the panel is destroyed, and a late tap then does nothing.
    QPointer<HotkeyView> self(this);
    auto *close = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = iconSize}),
                                     .backgroundColors = {Qt::transparent},
                                     .borderColor = QColor(Qt::transparent),
                                     .borderWidth = 0,
                                     .width = iconSize.width(),
                                     .height = iconSize.height(),
                                     .onTap = [self] {
                                         if (self)
                                             emit self->closeRequested();
                                     }});
    close->setObjectName(QStringLiteral("hotkeyClose"));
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
    // Entries at the same place in the two lists stand side by side: f1 beside f2, enter beside
    // ctrlB, ctrlQ beside ctrlY. A key added to one list alone leaves the columns uneven.
    columns->addLayout(column({Hotkey::f1, Hotkey::f3, Hotkey::f5, Hotkey::f7, Hotkey::enter, Hotkey::ctrlQ}));
    columns->addStretch(1);
    columns->addLayout(column({Hotkey::f2, Hotkey::f4, Hotkey::f6, Hotkey::f8, Hotkey::ctrlB, Hotkey::ctrlY}));
    columns->addStretch(1);

    auto *boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(look::boxMarginLeft, 0, look::boxMarginRight, look::boxMarginBottom);
    boxRow->addWidget(box);
    layout->addLayout(boxRow, 1);
}

// The key is logged before it is tested, so keys that have no effect here show up in the log as
// well.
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

// The clip is set first, so that the white ground and the picture are both cut to the rounded
// corners. White goes under the picture and is what remains when the picture is not valid or has
// clear parts.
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
        // A square picture in the 670 by 420 panel grows to 670 by 670; its top then lies at (420
        // - 670) / 2 = -125, and the clip cuts 125 pixels off above and below. A picture without a
        // default size starts from the panel's own size and fills it exactly.
        picture.scale(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        _background.render(&painter, QRectF(QPointF((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture));
    }
}

// Nests the panel in its key handler and the handler in a plain page. The page goes to the alert
// last, when the key callback and the close connection are already in place.
void IHotkey::showHotkeyView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("hotkeyPage"));
    auto *panel = new HotkeyView;
    // The key callback is stored outside the panel, so it holds a guarded pointer and drops keys
    // that come after the panel is gone.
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
    // The panel is also the context object, so the connection ends with it.
    QObject::connect(panel, &HotkeyView::closeRequested, panel, [] { IRouter::pop(); });
    iShowCommonAlert(page);
}
