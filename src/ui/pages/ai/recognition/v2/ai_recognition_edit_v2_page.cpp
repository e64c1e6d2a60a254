/*
 * Takes an order as a picture or as typed text and passes it to a dispatcher for recognition. Two
 * titles switch the pages of a pager: eventFilter() turns a click on a title into changeTab(),
 * which starts the slide and has _rebuild() run at once or after a delay. _rebuild() carries the
 * current tab and text into the title styles, the bar title, the badge and the recognise button,
 * so the constructor builds all the parts before calling it. Edits of the text also end in
 * _rebuild(), after _spaceLines() has formatted the lines.
 */
#include "ui/pages/ai/recognition/v2/ai_recognition_edit_v2_page.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_edit_v2_dispatcher.h"
#include "ui/pages/ai/recognition/ai_tab_pager.h"
#include "ui/pages/shared/ai_helper.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Names the dynamic property that holds a title's tab index. eventFilter() treats a widget that
// has this property as a tab title.
const char *const kEditV2TabProperty = "aiEditV2Tab";

QString editV2Hint()
{
    // Twelve spaces move the later lines in, so they stand roughly under the first line's text
    // after its lead word.
    const QString indent(12, QLatin1Char(' '));
    return QStringLiteral("例子：蒙牛和伊利各5箱") + QLatin1Char('\n') + indent + QStringLiteral("可乐3") + QLatin1Char('\n') + indent +
           QStringLiteral("乐事5") + QLatin1Char('\n') + indent + QStringLiteral("哈啤1件");
}

QLabel *editV2Label(const QString &text, int pixelSize, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    // The colour goes through the palette because _rebuild() recolours the tab titles that way
    // later; a colour set by style sheet would override it.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

ICustomButton *editV2Button(const QString &text, const QString &mark, bool enable, std::function<void()> onTap, QWidget *parent)
{
    ICustomButtonArgs a;
    a.text = text;
    a.width = 180;
    a.height = 44;
    // Half the height, which makes both ends of the button full half circles.
    a.radius = 22;
    a.textStyleSet = TextSet::normal(QString(), {.color = Qt::white}); // white on the gradient
    a.backgroundColors = AIHelper::mainGradientColors();
    a.enable = enable;
    a.debounceMark = mark; // the button's own one-second tap debounce
    a.onTap = std::move(onTap);
    return new ICustomButton(a, parent);
}

} // namespace

HDAIRecognitionEditV2Page::HDAIRecognitionEditV2Page(const AIBillPorts &ports, SendArguments arguments, QWidget *parent)
    : BaseStateful(parent), _arguments(std::move(arguments)), _dispatcher(new AIEditV2Dispatcher(ports, this))
{
    setObjectName(QStringLiteral("HDAIRecognitionEditV2Page"));
    // The value has no alpha byte; this QColor constructor ignores alpha and gives an opaque
    // colour.
    IWidgetUtil::fillBackground(this, QColor(0xE4F0F5));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    // Lets the page's own background show through behind the bar.
    nav.backgroundColor = QColor(Qt::transparent);
    nav.title = _buildTitle();
    nav.transition = _arguments.transition;
    QPointer<HDAIRecognitionEditV2Page> self(this);
    nav.leadCallback = [self](const QString &) {
        if (self)
            self->leave();
    };
    col->addWidget(navigationBar(nav));

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("aiEditV2Card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the white fill and the rounded corners do not spread
    // to the child widgets.
    card->setStyleSheet(QStringLiteral("#aiEditV2Card { background: white; border-radius: 8px; }"));
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(24, 16, 24, 24);
    cardCol->setSpacing(0);
    cardCol->addWidget(_buildTabRow());
    auto *line = new QWidget(card);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    cardCol->addSpacing(12);
    cardCol->addWidget(line);
    // The pager moves only by the titles, never by a swipe.
    _pager = new AITabPager(card);
    _pager->setObjectName(QStringLiteral("aiEditV2Pager"));
    // The order of adding sets the page numbers: picture 0, text 1. changeTab() uses a title's
    // index as the page number, so the indexes in the dispatcher's tabTitles have to agree with
    // this order.
    _pager->addWidget(_buildPictureTab());
    _pager->addWidget(_buildTextTab());
    cardCol->addWidget(_pager, 1);
    auto *margin = new QVBoxLayout();
    margin->setContentsMargins(16, 0, 16, 16);
    margin->addWidget(card, 1);
    col->addLayout(margin, 1);

    _dispatcher->open(_arguments);
    // A fresh opening starts on the picture tab with an empty order text.
    _tabIndex = 0;
    _pager->jumpToPage(0);
    _text->clear();
    // Called outright, because clearing a text that is already empty need not signal a change, and
    // the titles and the bar still have to be filled in.
    _rebuild();
}

HDAIRecognitionEditV2Page::~HDAIRecognitionEditV2Page() = default;

QWidget *HDAIRecognitionEditV2Page::_buildTitle()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The stretch here and the one at the end centre the title and the badge as a group. When
    // _rebuild() hides the badge it takes no room, and the title is centred alone.
    row->addStretch(1);
    _barTitle = editV2Label(QString(), 18, IColors::c_text_title(), w);
    _barTitle->setObjectName(QStringLiteral("aiEditV2BarTitle"));
    QFont f = _barTitle->font();
    f.setWeight(QFont::Medium);
    _barTitle->setFont(f);
    row->addWidget(_barTitle);
    IImageArgs badge;
    badge.fileFormat = IFileFormat::svg;
    badge.size = QSizeF(36, 18);
    _barBadge = IImage::assetSvg(QStringLiteral("icon_ai_free"), badge, w);
    _barBadge->setObjectName(QStringLiteral("aiEditV2Badge"));
    _barBadge->setFixedSize(36, 18);
    row->addWidget(_barBadge);
    row->addStretch(1);
    return w;
}

QWidget *HDAIRecognitionEditV2Page::_buildTabRow()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    for (const auto &[index, title] : _dispatcher->tabTitles) {
        QLabel *l = editV2Label(title, 20, IColors::c_text_black(), w);
        QFont f = l->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        l->setFont(f);
        l->setObjectName(QStringLiteral("aiEditV2Tab%1").arg(index));
        // The index travels on the label itself, so _rebuild() and eventFilter() do not depend on
        // the order of the labels.
        l->setProperty(kEditV2TabProperty, index);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        row->addWidget(l);
        _tabLabels << l;
    }
    row->addStretch(1);
    return w;
}

QWidget *HDAIRecognitionEditV2Page::_buildPictureTab()
{
    auto *w = new QWidget(this);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 16, 0, 0);
    col->setSpacing(16);
    auto *example = new QWidget(w);
    example->setObjectName(QStringLiteral("aiEditV2Example"));
    example->setAttribute(Qt::WA_StyledBackground);
    example->setStyleSheet(QStringLiteral("#aiEditV2Example { background: #F5F6F8; border-radius: 12px; }"));
    auto *exampleCol = new QVBoxLayout(example);
    exampleCol->setContentsMargins(16, 16, 16, 16);
    IImageArgs pic;
    pic.fileFormat = IFileFormat::svg;
    pic.size = QSizeF(420, 300);
    IImageView *bill = IImage::assetSvg(QStringLiteral("icon_hd_ai_example"), pic, example);
    bill->setObjectName(QStringLiteral("aiEditV2ExamplePicture"));
    bill->setFixedSize(420, 300);
    exampleCol->addWidget(bill, 1, Qt::AlignRight | Qt::AlignBottom);
    col->addWidget(example, 1);
    QPointer<AIEditV2Dispatcher> d(_dispatcher);
    // Stays enabled and is built once, since picking a picture needs nothing to be filled in on
    // this page first.
    _pickButton = editV2Button(QStringLiteral("选择图片"), QStringLiteral("AIEditV2.pickImage"), true,
                               [d] {
                                   if (d)
                                       d->pickImage();
                               },
                               w);
    _pickButton->setObjectName(QStringLiteral("aiEditV2Pick"));
    col->addWidget(_pickButton, 0, Qt::AlignHCenter);
    return w;
}

QWidget *HDAIRecognitionEditV2Page::_buildTextTab()
{
    auto *w = new QWidget(this);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 16, 0, 0);
    col->setSpacing(12);
    col->addWidget(editV2Label(QStringLiteral("请在下方区域复制或输入客户下单内容，点击按钮开始识别"), 14, IColors::c_text_gray(), w));
    auto *box = new QWidget(w);
    box->setObjectName(QStringLiteral("aiEditV2TextBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#aiEditV2TextBox { background: #F5F6F8; border-radius: 12px; }"));
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(12, 12, 12, 12);
    _text = new QTextEdit(box);
    _text->setObjectName(QStringLiteral("aiEditV2Text"));
    _text->setAcceptRichText(false); // an order is text: pasted formatting is dropped
    _text->setFrameShape(QFrame::NoFrame);
    _text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; font-size: 16px; }"));
    _text->setPlaceholderText(editV2Hint());
    boxCol->addWidget(_text, 1);
    col->addWidget(box, 1);
    _recognizeBox = new QVBoxLayout();
    _recognizeBox->setContentsMargins(0, 4, 0, 0);
    // The box must join the layout before _placeRecognizeButton() runs, because that method takes
    // the button's parent widget from it.
    col->addLayout(_recognizeBox);
    QPointer<HDAIRecognitionEditV2Page> self(this);
    connect(_text, &QTextEdit::textChanged, this, [self] {
        // _spaceLines() changes block formats, and that fires textChanged again. The flag stops
        // this handler from calling itself through that signal.
        if (!self || self->_spacingLines)
            return;
        self->_spaceLines();
        self->_rebuild();
    });
    // Formats the one empty line of the new document, so the first typed text already has the
    // spacing.
    _spaceLines();
    _placeRecognizeButton();
    return w;
}

void HDAIRecognitionEditV2Page::_placeRecognizeButton()
{
    // The button is rebuilt when it turns on or off: only a non-empty text can be sent.
    const bool enable = _text && !_text->toPlainText().isEmpty();
    // While the text stays empty or stays non-empty the button is kept, so ordinary typing does
    // not rebuild it at each key. A single space counts as text and turns it on.
    if (_recognizeButton && enable == _recognizeEnabled)
        return;
    _recognizeEnabled = enable;
    if (_recognizeButton) {
        // Hidden straight away, because deleteLater() waits for the event loop and the old button
        // would otherwise stay visible beside the new one until then.
        _recognizeButton->hide();
        _recognizeBox->removeWidget(_recognizeButton);
        _recognizeButton->deleteLater();
    }
    QPointer<HDAIRecognitionEditV2Page> self(this);
    _recognizeButton = editV2Button(QStringLiteral("开始识别"), QStringLiteral("AIEditV2.recognizeText"), enable,
                                    [self] {
                                        // The text is read at the moment of the tap, since it can
                                        // change many times while the same button stays in place.
                                        if (self)
                                            self->_dispatcher->queryRecognitionText(self->_text->toPlainText());
                                    },
                                    _recognizeBox->parentWidget());
    _recognizeButton->setObjectName(QStringLiteral("aiEditV2Recognize"));
    _recognizeBox->addWidget(_recognizeButton, 0, Qt::AlignHCenter);
    // Qt does not show a child by itself when it is created under a parent that is already
    // visible, so a button swapped in later needs this call.
    _recognizeButton->show();
}

// Walks through all paragraphs of the document and formats those that lack the spacing.
// _spacingLines is true for the whole loop, so the change signals raised here are ignored by the
// textChanged handler.
void HDAIRecognitionEditV2Page::_spaceLines()
{
    // Every line of the order stands at 1.5 times the font's height, typed or pasted.
    _spacingLines = true;
    for (QTextBlock b = _text->document()->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        // Paragraphs that already have the spacing are skipped, as setting a format again would be
        // one more document change and undo step. After a paste just the lines without it are
        // touched.
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && qFuzzyCompare(f.lineHeight(), 150.0))
            continue;
        // The value is a percentage of the line's natural height. It is set on a copy of the
        // paragraph's present format, so the other settings survive when the format is written
        // back.
        f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        QTextCursor(b).setBlockFormat(f);
    }
    // The signals arrive while setBlockFormat() is still running, so the flag can be cleared as
    // soon as the loop ends.
    _spacingLines = false;
}

// Starts the slide to a page and sees to the matching titles. The text tab restyles them at once;
// the picture tab keeps the old look until the delayed _rebuild() runs.
void HDAIRecognitionEditV2Page::changeTab(int index)
{
    _tabIndex = index;
    _pager->animateToPage(index, kTabSlideMs);
    if (index == 0) {
        QPointer<HDAIRecognitionEditV2Page> self(this);
        _dispatcher->ports().delayed(this, kTabRebuildSeconds, [self] {
            // _rebuild() reads _tabIndex when the delay ends, not when it was started. If the user
            // has gone back to the text tab in the meantime, this late call draws the text tab's
            // titles and not the picture tab's.
            if (self)
                self->_rebuild();
        });
        return;
    }
    _rebuild();
}

void HDAIRecognitionEditV2Page::_rebuild()
{
    setState([this] {
        // _tabIndex is the tab that was asked for, and _shownTab is the one the titles were last
        // drawn for. They differ while the delay after a switch to the picture tab is running.
        _shownTab = _tabIndex;
        for (QLabel *l : _tabLabels) {
            const bool current = l->property(kEditV2TabProperty).toInt() == _shownTab;
            QFont f = l->font();
            f.setWeight(current ? QFont::Bold : QFont::Normal);
            l->setFont(f);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, current ? IColors::c_main_default() : IColors::c_text_black());
            l->setPalette(p);
        }
        _barTitle->setText(_dispatcher->titleText(_shownTab));
        _barBadge->setVisible(_dispatcher->titleHasBadge(_shownTab));
        // Run on every rebuild, which costs little: it returns early unless the button has to
        // change between on and off.
        _placeRecognizeButton();
    });
}

void HDAIRecognitionEditV2Page::leave()
{
    // The loading overlay is dismissed before the page goes, so that it does not stay up over the
    // page below.
    LoadingManager::dismiss();
    _dispatcher->ports().pop();
}

bool HDAIRecognitionEditV2Page::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press || event->type() == QEvent::MouseButtonRelease) {
        // Widgets without the property give an invalid value, and their events go on to the base
        // class, as do clicks with a button other than the left.
        const QVariant tab = watched->property(kEditV2TabProperty);
        // The cast is valid because the event is known at this point to be a mouse press or
        // release.
        auto *me = static_cast<QMouseEvent *>(event);
        if (tab.isValid() && me->button() == Qt::LeftButton) {
            // The press is taken so that the release comes back to the title.
            if (!press)
                changeTab(tab.toInt());
            return true;
        }
    }
    return BaseStateful::eventFilter(watched, event);
}
