/*
 * Builds the recognition entry screen as a view over AIEditProvider, which holds the tab index,
 * the titles and the start flag. A tap on the segment goes through chooseTab() into the provider,
 * whose changed signal comes back to redraw the bar, slide the pager and bring the segment into
 * step. Typed text is passed on to the provider too, and startFlagChanged replaces the start
 * button. The provider has to be opened before the widgets are built, because tabs, titles and the
 * example picture are read from it.
 */
#include "ui/pages/ai/recognition/v1/ai_recognition_edit_page.h"

#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/v1/ai_edit_provider.h"
#include "ui/pages/ai/recognition/v1/ai_v1_widgets.h"
#include "ui/pages/shared/ai_helper.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_tab_pager.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

const QString kEditCardTitleStyle = QStringLiteral("font-size: 16px; font-weight: 600; color: #000;");
// The alpha runs to 255 here, so 153 gives black at 60 % (153 / 255 = 0.6).
const QString kEditTipStyle = QStringLiteral("font-size: 13px; color: rgba(0,0,0,153);");

// An example picture at the bottom right of a tab's white box.
QWidget *editExample(const QString &name, QWidget *parent)
{
    auto *box = new aiv1::RoundBox(Qt::white, 10, aiv1::RoundBox::Corners::all, parent);
    box->setObjectName(QStringLiteral("aiEditBox"));
    auto *col = new QVBoxLayout(box);
    col->addStretch(1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    IImageView *picture = IImage::assetSvg(name, {.fit = BoxFit::contain, .size = QSizeF(180, 120)}, box);
    picture->setObjectName(name);
    picture->setFixedSize(180, 120);
    row->addWidget(picture);
    col->addLayout(row);
    return box;
}

} // namespace

AIRecognitionEditPage::AIRecognitionEditPage(const AIBillPorts &ports, const AIRecognitionV1Ports &pickers, const SendArguments &arguments,
                                             QWidget *parent)
    : BaseStateful(parent), _provider(new AIEditProvider(ports, pickers, this)), _transition(arguments.transition)
{
    setObjectName(QStringLiteral("AIRecognitionEditPage"));
    setAutoFillBackground(true);
    _provider->open(arguments);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    _barHost = new QVBoxLayout();
    col->addLayout(_barHost);

    ISlidingSegmentArgs<int> seg;
    // One segment per entry, keyed by tab index, so the value the control reports can go to the
    // provider as it is.
    for (const auto &[index, title] : _provider->tabTitles)
        seg.children.append({index, title});
    seg.initialValue = _provider->index();
    seg.look.duration = 200;
    seg.look.thumbShadow = SegmentThumbShadow{}; // black at 26 %, no blur
    seg.onValueChanged = [this](const int &value) { chooseTab(value); };
    auto *segment = new ISlidingSegmentControl<int>(seg, this);
    segment->setObjectName(QStringLiteral("aiEditSegment"));
    _segment = segment;
    auto *segRow = new QHBoxLayout();
    segRow->setContentsMargins(16, 10, 16, 10);
    segRow->addWidget(segment);
    col->addLayout(segRow);

    // The tab pages switch only through the segment control.
    _pages = new AITabPager(this);
    _pages->setObjectName(QStringLiteral("aiEditPages"));
    // The order of adding has to match the tab keys (0 text, 1 picture, 2 scan), as
    // animateToPage() gets the provider's index unchanged. The scan page is last and exists only
    // when the provider has a title for tab 2, so leaving it out shifts no other page.
    _pages->addWidget(textTab());
    _pages->addWidget(pictureTab());
    if (_provider->tabTitles.count(2))
        _pages->addWidget(scanTab());
    col->addWidget(_pages, 1);

    // After a tap the segment already shows the new index and is left alone. A change from
    // elsewhere, say from 0 to 1, finds value() still at 0 and moves the thumb. Should that report
    // back through onValueChanged, chooseTab() sees an equal index and returns, so no loop starts.
    connect(_provider, &AIEditProvider::changed, this, [this, segment] {
        setState([this, segment] {
            rebuildBar();
            _pages->animateToPage(_provider->index(), kTabSlideMs);
            if (segment->value() != _provider->index())
                segment->notifier()->set(_provider->index());
        });
    });
    connect(_provider, &AIEditProvider::startFlagChanged, this, [this] { setState([this] { rebuildStartButton(); }); });
    // The signals are connected after open(), so the opening state is drawn by calling both
    // directly. The start button needs textTab() to have run, which sets _startHost and _text.
    rebuildBar();
    rebuildStartButton();
}

void AIRecognitionEditPage::chooseTab(int index)
{
    MineLogUtil::log(QStringLiteral("value value value: ") + QString::number(index));
    if (index == _provider->index())
        return;
    _provider->setIndex(index);
    IKeyboard::hide();
}

// Remakes the whole bar from the provider's title and badge state, as no label is kept to update
// later. The old bar is cleared first, or both would stand in _barHost together.
void AIRecognitionEditPage::rebuildBar()
{
    IWidgetUtil::clearLayout(_barHost);
    auto *title = new QWidget();
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(aiv1::label(_provider->titleText(), QStringLiteral("aiEditTitle"), QStringLiteral("font-size: 17px; font-weight: 600;"), title));
    if (_provider->titleHasBadge()) {
        IImageView *badge = IImage::assetSvg(QStringLiteral("icon_ai_free"), {.size = QSizeF(36, 16)}, title);
        badge->setObjectName(QStringLiteral("aiEditBadge"));
        badge->setFixedSize(36, 16);
        row->addWidget(badge);
    }
    row->addStretch(1);
    NavigationBarOptions o;
    o.title = title;
    o.transition = _transition;
    o.leadIconStyle = _transition == ITransition::present ? QStringLiteral("close") : QStringLiteral("back");
    o.leadCallback = [](const QString &) {
        // The loading indicator is reached by a static call and not owned by this page, so one
        // still showing is taken down before the page goes.
        LoadingManager::dismiss();
        IRouter::pop();
    };
    _barHost->addWidget(navigationBar(o));
}

// The button takes its enabled state when it is made, so a change of startFlag puts in a new one.
// Before textTab() has made the host there is nothing to fill.
void AIRecognitionEditPage::rebuildStartButton()
{
    if (!_startHost)
        return;
    IWidgetUtil::clearLayout(_startHost);
    QPointer<AIEditProvider> provider(_provider);
    // The tap reads the editor at that moment, not a copy made when the button was built. The
    // guarded pointers turn the tap into nothing once either object is gone.
    QPointer<QPlainTextEdit> text(_text);
    _startHost->addWidget(aiv1::button(
        QStringLiteral("开始识别"), QStringLiteral("aiEditStart"), aiv1::ButtonLook::main,
        [provider, text] {
            if (provider && text)
                provider->recognizeText(text->toPlainText());
        },
        _provider->startFlag, nullptr));
}

// Lays out one tab: the card takes all spare height and the button row stands below it, outside
// the card. content and buttons may come without a parent; they are handed to card and tab here,
// so the caller must not delete them. An empty tip leaves out its label and the gap with it.
QWidget *AIRecognitionEditPage::tabCard(const QString &title, const QString &tip, QWidget *content, QWidget *buttons)
{
    auto *tab = new QWidget();
    auto *tabCol = new QVBoxLayout(tab);
    tabCol->setContentsMargins(16, 0, 16, 16);
    tabCol->setSpacing(16);
    auto *card = new aiv1::Card(tab);
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(16, 16, 16, 16);
    cardCol->setSpacing(10);
    cardCol->addWidget(aiv1::label(title, QStringLiteral("aiEditCardTitle"), kEditCardTitleStyle, card));
    if (!tip.isEmpty()) {
        QLabel *t = aiv1::label(tip, QStringLiteral("aiEditTip"), kEditTipStyle, card);
        t->setAlignment(Qt::AlignCenter);
        cardCol->addWidget(t);
    }
    content->setParent(card);
    cardCol->addWidget(content, 1);
    tabCol->addWidget(card, 1);
    buttons->setParent(tab);
    tabCol->addWidget(buttons);
    return tab;
}

// Besides returning the tab, this sets _text and _startHost, which rebuildStartButton() works
// with; the button row stays empty until that runs.
QWidget *AIRecognitionEditPage::textTab()
{
    auto *box = new aiv1::RoundBox(Qt::white, 10, aiv1::RoundBox::Corners::all);
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(8, 8, 8, 8);
    _text = new QPlainTextEdit(box);
    _text->setObjectName(QStringLiteral("aiEditText"));
    _text->setFrameShape(QFrame::NoFrame);
    _text->setPlaceholderText(QStringLiteral("AI文字识别提示"));
    // With a transparent background the white rounded box shows through instead of the editor's
    // own square one.
    _text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; font-size: 15px; }"));
    // The cursor is drawn in the text colour.
    QPalette pal = _text->palette();
    pal.setColor(QPalette::Text, AIHelper::mainColor());
    _text->setPalette(pal);
    _text->setInputMethodHints(Qt::ImhMultiLine);
    boxCol->addWidget(_text);
    connect(_text, &QPlainTextEdit::textChanged, this, [this] { _provider->setText(_text->toPlainText()); });

    auto *buttons = new QWidget();
    _startHost = new QVBoxLayout(buttons);
    _startHost->setContentsMargins(0, 0, 0, 0);
    return tabCard(QStringLiteral("复制粘贴下单内容"), QString(), box, buttons);
}

QWidget *AIRecognitionEditPage::pictureTab()
{
    const QString example = _provider->isFromPurEditor() ? QStringLiteral("icon_ai_bill_example") : QStringLiteral("icon_ai_image_example");
    auto *buttons = new QWidget();
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QPointer<AIEditProvider> provider(_provider);
    row->addWidget(aiv1::button(QStringLiteral("从相册导入"), QStringLiteral("aiEditGallery"), aiv1::ButtonLook::whiteMain,
                                [provider] {
                                    if (provider)
                                        provider->getPicture(QStringLiteral("gallery"));
                                },
                                true, buttons));
    row->addWidget(aiv1::button(QStringLiteral("立即拍照"), QStringLiteral("aiEditCamera"), aiv1::ButtonLook::gradient,
                                [provider] {
                                    if (provider)
                                        provider->getPicture(QStringLiteral("camera"));
                                },
                                true, buttons));
    return tabCard(QStringLiteral("将相机对准拍摄的单据内容"), QString(), editExample(example, nullptr), buttons);
}

QWidget *AIRecognitionEditPage::scanTab()
{
    auto *buttons = new QWidget();
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<AIEditProvider> provider(_provider);
    QPointer<AIRecognitionEditPage> self(this);
    row->addWidget(aiv1::button(QStringLiteral("扫一扫"), QStringLiteral("aiEditScan"), aiv1::ButtonLook::gradient,
                                [self, provider] {
                                    // focusWidget() is the child of the page that last took the
                                    // focus, which can be the text editor of the first tab. It
                                    // gives up the focus before the scan starts; null means no
                                    // child had it.
                                    if (self && self->focusWidget())
                                        self->focusWidget()->clearFocus();
                                    if (provider)
                                        provider->scan();
                                },
                                true, buttons));
    return tabCard(QStringLiteral("扫描上游销售单上的二维码，一键入库"), QStringLiteral("仅支持扫描VelmoraTessor的单据，其他\n软件单据请使用【单据识别】"),
                   editExample(QStringLiteral("icon_ai_scan_example"), nullptr), buttons);
}
