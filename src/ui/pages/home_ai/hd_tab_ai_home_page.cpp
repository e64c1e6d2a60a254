/*
 * Builds the desktop AI home: today's sales figures, the chat box and the tool cards, or the
 * newcomer guide in their place. The page stays blank until the guide check answers; that answer,
 * and later changes of showBeginner, ask for a rebuild that replaces the whole body. The sales
 * block redraws itself from HomeLogic's observable values and lends it a spinner to start and
 * stop. Taps in the figures and the tools come back to the page, which checks rights or picks the
 * way to open, while the chat box opens its web pages directly through the ports.
 */
#include "ui/pages/home_ai/hd_tab_ai_home_page.h"

#include "common/style/i_colors.h"
#include "ui/base/framework_hooks.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/shared/ai_helper.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/home_ai/home_ai_widgets.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_entry_view.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/view/base/rebuild_later.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

QLabel *hdHomeLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

// Shared by the suggestion chips, the send button and the history button, so the three open the
// chat alike, full screen and with a loading sign. An empty defMessage opens the page without a
// prepared question.
void hdHomeOpenChat(const AiHomePorts &ports, WebEntrance entrance, const QString &defMessage)
{
    JumpToWebViewOptions o;
    o.showHalfScreen = false;
    o.showLoading = true;
    o.defMessage = defMessage;
    ports.openWebView(entrance, o);
}

// Reuses the registered controller and registers a new one only when there is none, so the page
// shares its state with other users of the same type.
template <typename T>
T *hdHomeObtain()
{
    if (auto *found = DI::find<T>())
        return found;
    return DI::put<T>();
}

} // namespace

// ---- HDTopSaleValueView ----

HDTopSaleValueView::HDTopSaleValueView(HomeLogic *homeLogic, AiCommonLogic *, std::function<void(const IMenu &)> onTapValue,
                                       QWidget *parent)
    : QWidget(parent), _home(homeLogic), _onTapValue(std::move(onTapValue))
{
    setObjectName(QStringLiteral("HDTopSaleValueView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDTopSaleValueView { background: white; border-radius: 12px; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(12);

    auto *headerRow = new QHBoxLayout;
    // A tap on the title, the refresh icon or the update time reloads the figures, since all three
    // sit inside this one area.
    auto *header = new HomeTapArea([this] {
        if (_home)
            _home->loadSaleValue();
    });
    header->setObjectName(QStringLiteral("hdHomeHeader"));
    _header = header;
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->setSpacing(8);
    hr->addWidget(hdHomeLabel(QStringLiteral("今日数据"), QStringLiteral("font-size: 18px; font-weight: 600;"), header));
    auto *spinner = new HomeSpinnerIcon(QStringLiteral("icon_refresh"), 16, header);
    spinner->tint = QColor(0x96, 0x96, 0x96); // the asset is white; the block is white too
    _spinner = spinner;
    hr->addWidget(spinner);
    _update = hdHomeLabel(QString(), QStringLiteral("font-size: 13px; color: #969696;"), header);
    hr->addWidget(_update);
    headerRow->addWidget(header);
    // Without the right to see sales analysis no eye is made and _eye stays unset, which
    // refreshTexts has to allow for.
    if (AuthReport::saleAnalyseSee()) {
        auto *eye = new HomeTapArea([this] {
            if (_home)
                _home->toggleHideFigures();
        });
        eye->setObjectName(QStringLiteral("hdHomeEye"));
        eye->setFixedSize(24, 24);
        auto *el = new QHBoxLayout(eye);
        el->setContentsMargins(2, 2, 2, 2);
        _eye = eye;
        headerRow->addWidget(eye);
    }
    headerRow->addStretch(1);
    col->addLayout(headerRow);

    auto *cellsRow = new QHBoxLayout;
    cellsRow->setSpacing(0);
    // The order here must match the figures array in refreshTexts, because texts and figures are
    // paired by index alone. Swapping two entries in one place would put, say, the count under the
    // amount's caption.
    const struct {
        const char *icon, *caption;
    } cells[] = {{"icon_sale_amt", "销售额（元）"}, {"icon_sale_cnt", "销售笔数（笔）"}, {"icon_sale_ml", "销售毛利（元）"}, {"icon_sale_mll", "毛利率"}};
    for (int i = 0; i < 4; ++i) {
        // The four cells report the same menu, so a tap on any of them leads to the same place;
        // the page decides whether it may open.
        auto *cell = new HomeTapArea([this] {
            if (_onTapValue)
                _onTapValue(HomeLogic::todaySaleMenu());
        });
        cell->setObjectName(QStringLiteral("hdHomeCell"));
        auto *cc = new QVBoxLayout(cell);
        cc->setContentsMargins(16, 4, 16, 4);
        cc->setSpacing(6);
        auto *cap = new QHBoxLayout;
        cap->setSpacing(6);
        cap->addWidget(IImage::assetSvg(QString::fromUtf8(cells[i].icon), {.iconSize = QSizeF(18, 18)}, cell));
        cap->addWidget(hdHomeLabel(QString::fromUtf8(cells[i].caption), QStringLiteral("font-size: 14px; color: #555;"), cell));
        cap->addStretch(1);
        cc->addLayout(cap);
        auto *today = hdHomeLabel(QString(), QStringLiteral("font-size: 28px; font-weight: 700; color: black;"), cell);
        auto *yesterday = hdHomeLabel(QString(), QStringLiteral("font-size: 13px; color: #969696;"), cell);
        cc->addWidget(today);
        cc->addWidget(yesterday);
        // Appended once per cell, so _texts[0] belongs to the amount and _texts[3] to the rate.
        _texts.push_back({today, yesterday});
        _cells.append(cell);
        cellsRow->addWidget(cell, 1);
        // Separators go between cells, giving three lines for four cells and none after the last.
        if (i < 3) {
            auto *line = new QWidget(this);
            line->setFixedWidth(1);
            line->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_line().name()));
            cellsRow->addWidget(line);
        }
    }
    col->addLayout(cellsRow);

    // Runs from 0 to 1 in two seconds and repeats without end, so half a second in the spinner is
    // told 0.25. It starts with the view and goes on until HomeLogic calls the stop step below.
    _rotation = new QVariantAnimation(this);
    _rotation->setStartValue(0.0);
    _rotation->setEndValue(1.0);
    _rotation->setDuration(2000);
    _rotation->setLoopCount(-1);
    // The spinner is the connection's context, so the connection ends with it and the captured
    // pointer is not used after its deletion.
    connect(_rotation, &QVariantAnimation::valueChanged, spinner, [spinner](const QVariant &v) { spinner->setTurn(v.toDouble()); });
    _rotation->start();
    if (_home) {
        QPointer<QVariantAnimation> rotation(_rotation);
        // HomeLogic keeps these two steps and may outlive the view, hence the guarded pointer to
        // the animation. The last member names the owner, which the destructor compares before it
        // clears anything. Assigning here also takes the role over from an earlier sales block.
        _home->animationController = HomeSpinner{[rotation] {
                                                     if (rotation && rotation->state() != QAbstractAnimation::Running)
                                                         rotation->start();
                                                 },
                                                 [rotation] {
                                                     if (rotation)
                                                         rotation->stop();
                                                 },
                                                 this};
        // A change in any of these ten values rewrites all the texts. refreshTexts reads HomeLogic
        // afresh each time, so it does not matter which value changed or in what order they
        // arrive.
        for (RxBase *rx : std::initializer_list<RxBase *>{&_home->hideFigures, &_home->todaySaleAmount, &_home->todaySaleCount,
                                                          &_home->todayProfit, &_home->todayProfitRate, &_home->updateTime,
                                                          &_home->yesterdaySaleAmount, &_home->yesterdaySaleCount,
                                                          &_home->yesterdayProfit, &_home->yesterdayProfitRate})
            connect(rx, &RxBase::changed, this, &HDTopSaleValueView::refreshTexts);
    }
    // Fills the labels and the eye icon at once, as they were created empty and no value may
    // change for a while.
    refreshTexts();
}

// Clearing the spinner without comparing the owner would cut HomeLogic off from the new block's
// rotation, which could then no longer be stopped.
HDTopSaleValueView::~HDTopSaleValueView()
{
    // A replaced block goes by deleteLater, after its successor handed over its own rotation.
    if (_home && _home->animationController && _home->animationController->owner == this)
        _home->animationController.reset();
}

// Reads the animation itself, so it stays right whether HomeLogic or the constructor started it.
bool HDTopSaleValueView::isSpinning() const { return _rotation->state() == QAbstractAnimation::Running; }

bool HDTopSaleValueView::eventFilter(QObject *watched, QEvent *event) { return QWidget::eventFilter(watched, event); }

// Brings the update time, the eye icon and the eight cell texts in line with HomeLogic. It does
// nothing once HomeLogic is gone, leaving the last texts in place.
void HDTopSaleValueView::refreshTexts()
{
    if (!_home)
        return;
    _update->setText(QStringLiteral("更新于") + _home->updateTime());
    if (_eye) {
        QLayout *l = _eye->layout();
        // Only the icon inside the eye is replaced. The tap area must survive, because its own tap
        // handler may be what led here. The widget is deleted before its layout item since it is
        // reached through the item, and the item does not own it.
        while (QLayoutItem *item = l->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        l->addWidget(IImage::assetSvg(_home->hideFigures() ? QStringLiteral("icon_hide_password") : QStringLiteral("icon_show_password"),
                                      {.iconSize = QSizeF(20, 20)}, _eye));
    }
    const HomeLogic::Figure figures[] = {HomeLogic::Figure::amount, HomeLogic::Figure::count, HomeLogic::Figure::profit,
                                         HomeLogic::Figure::rate};
    for (int i = 0; i < 4; ++i) {
        const bool masked = _home->isMasked(figures[i]);
        _texts[i].first->setText(_home->figureText(figures[i], true));
        // A masked figure is shown bare, while a visible one gets the prefix, so a figure text of
        // 12 reads 昨日：12.
        _texts[i].second->setText(masked ? _home->figureText(figures[i], false)
                                         : QStringLiteral("昨日：") + _home->figureText(figures[i], false));
    }
}

// Reads the labels back in cell order, so the result includes the prefix and any masking just as
// displayed.
QList<QPair<QString, QString>> HDTopSaleValueView::cellTexts() const
{
    QList<QPair<QString, QString>> out;
    for (const auto &[today, yesterday] : _texts)
        out.push_back({today->text(), yesterday->text()});
    return out;
}

QString HDTopSaleValueView::updateText() const { return _update->text(); }

// ---- HDAiHomeChatView ----

HDAiHomeChatView::HDAiHomeChatView(AiHomePorts ports, QWidget *parent) : QWidget(parent), _ports(std::move(ports))
{
    setObjectName(QStringLiteral("HDAiHomeChatView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    auto *titleCol = new QVBoxLayout;
    titleCol->setSpacing(0);
    titleCol->addWidget(hdHomeLabel(QStringLiteral("我是Ninar，你的AI生意助理"), QStringLiteral("font-size: 24px; font-weight: 700; color: #1F1F3A;"), this));
    auto *stroke = IImage::assetSvg(QStringLiteral("icon_ai_chat_title_gradient"), {.size = QSizeF(120, 8)}, this);
    titleCol->addWidget(stroke, 0, Qt::AlignRight);
    titleRow->addLayout(titleCol);
    titleRow->addStretch(1);
    // The assistant's animated picture: a GIF where one ships, else its still picture.
    const QString gif = QStringLiteral(":/assets/image/other/icon_ai_ip_stir.gif");
    if (QFile::exists(gif)) {
        auto *movieLabel = new QLabel(this);
        movieLabel->setObjectName(QStringLiteral("hdHomeAssistant"));
        // The label is the movie's parent, so the animation is freed together with the picture
        // that shows it.
        auto *movie = new QMovie(gif, QByteArray(), movieLabel);
        movie->setScaledSize(QSize(72, 72));
        movieLabel->setMovie(movie);
        movie->start();
        titleRow->addWidget(movieLabel);
    } else {
        titleRow->addWidget(IImage::assetSvg(QStringLiteral("icon_ai_ip_stir"), {.size = QSizeF(72, 72)}, this));
    }
    col->addLayout(titleRow);

    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("hdHomeChatBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#hdHomeChatBox { background: white; border-radius: 12px; }"));
    auto *bc = new QVBoxLayout(box);
    bc->setContentsMargins(16, 16, 16, 16);
    bc->setSpacing(12);
    auto *chipRow = new QHBoxLayout;
    chipRow->setSpacing(10);
    // The suggestions come from a temporary list, so the tap handler captures its own copy of the
    // text. Tapping a chip sends that text straight to the chat and leaves the question field
    // untouched.
    for (const QString &bullet : AiCommonLogic::bullets1()) {
        ICustomButtonArgs a;
        a.text = bullet;
        a.textStyleSet = TextSet::normal(QString(), {.color = QColor(0x5B, 0x5F, 0xE8), .fontSize = IFontSize::s14});
        a.backgroundColors = {QColor(0xF1, 0xF0, 0xFF)};
        a.borderWidth = 0;
        a.radius = 16;
        a.height = 32;
        a.padding = QMargins(12, 0, 12, 0);
        a.onTap = [this, bullet] {
            hdHomeOpenChat(_ports, WebEntrance::aiChat, bullet);
            GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiPromptClick);
        };
        auto *chip = new ICustomButton(a, box);
        chip->setObjectName(QStringLiteral("hdHomeChip"));
        _chips.append(chip);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    bc->addLayout(chipRow);
    // Made without a parent because the field does not exist yet; it is handed over as the field's
    // suffix below. _send keeps a pointer to it.
    auto *sendButton = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_ai_chat_send"), {.iconSize = QSizeF(28, 28)}),
                                          .backgroundColors = {Qt::transparent},
                                          .borderWidth = 0,
                                          .width = 40,
                                          .height = 40,
                                          .onTap = [this] { send(); }});
    sendButton->setObjectName(QStringLiteral("hdHomeSend"));
    _send = sendButton;
    // Enter is the keyboard's done action: it ends editing and sends nothing.
    INormalTextFieldArgs fa;
    fa.hintText = QStringLiteral("输入您的问题");
    fa.maxLength = 1000;
    fa.maxLines = 4;
    fa.showClear = false;
    fa.cursorColor = AIHelper::mainColor();
    fa.borderColor = QColor(0xE4, 0xE6, 0xF0);
    fa.suffix = sendButton;
    // Eight pixels more than the button's 40, which leaves some room around it.
    fa.suffixWidth = 48;
    // Has to be set before the field is constructed, as the arguments are moved into it. If the
    // editor is not a QPlainTextEdit, the cast gives null and _field stays empty.
    fa.didCreateController = [this](QWidget *editor) { _field = qobject_cast<QPlainTextEdit *>(editor); };
    _question = new INormalTextField(std::move(fa), box);
    _question->setObjectName(QStringLiteral("hdHomeQuestion"));
    bc->addWidget(_question);
    auto *history = new ICustomButton({.text = QStringLiteral("历史聊天记录"),
                                       .backgroundColors = {Qt::white},
                                       .borderColor = IColors::c_border_color(),
                                       .height = 36,
                                       .padding = QMargins(16, 0, 16, 0),
                                       .onTap =
                                           [this] {
                                               // History opens with no prepared question, so text
                                               // still standing in the field is not carried over.
                                               hdHomeOpenChat(_ports, WebEntrance::aiChatHistory, QString());
                                               GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiHistoryClick);
                                           }},
                                      box);
    history->setObjectName(QStringLiteral("hdHomeHistory"));
    _history = history;
    bc->addWidget(history, 0, Qt::AlignLeft);
    col->addWidget(box);
}

// Opens the chat with the typed question, reports it and empties the field a little later. An
// empty field is accepted too and simply opens the chat.
void HDAiHomeChatView::send()
{
    FrameworkHooks::callHideKeyboard();
    // Copied before anything opens, so the page and the event get the same text even if the field
    // changes afterwards.
    const QString text = _question->text();
    hdHomeOpenChat(_ports, WebEntrance::aiChat, text);
    // An empty question is reported without a content entry. The test does not trim, so a single
    // space counts as content.
    if (text.isEmpty())
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiQuestionSubmit);
    else
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiQuestionSubmit, Json{{"content", text.toStdString()}});
    QPointer<INormalTextField> field(_question);
    // Without a delay port the question stays in the field. With one, it is cleared after a
    // second, and the guarded pointer covers a page that was closed or rebuilt within that time.
    if (const auto &delay = _ports.delay)
        delay(_question, 1.0, [field] {
            if (field)
                field->setText(QString());
        });
}

// ---- HDAiToolEntryView ----

HDAiToolEntryView::HDAiToolEntryView(AiCommonLogic *logic, std::function<void(MenuMark)> onTap, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDAiToolEntryView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Set before the null check, so the block keeps its height even when there is no controller
    // and it stays empty.
    setFixedHeight(200);
    if (!logic)
        return;
    // Builds one tap handler per mark. Callback and mark are copied into it because the handlers
    // run long after this constructor has returned.
    auto tapOf = [onTap](MenuMark mark) {
        return [onTap, mark] {
            if (onTap)
                onTap(mark);
        };
    };
    // Builds one of the large cards and records it in _entries. It captures by reference, which
    // works because it is called only inside this constructor. The picture flag turns on both the
    // background drawing and the activeIcon at the lower right.
    auto card = [&](const IMenu &menu, QList<QColor> colors, bool picture) {
        auto *c = new HomeTapArea(tapOf(menu.mark), this);
        c->setObjectName(QStringLiteral("hdAiTool_") + enumName(menu.mark));
        c->colors = std::move(colors);
        if (picture)
            c->backgroundSvg = QStringLiteral("icon_poster_menu_bg");
        c->radius = 12;
        auto *l = new QHBoxLayout(c);
        l->setContentsMargins(20, 18, 12, 18);
        auto *text = new QVBoxLayout;
        text->setSpacing(8);
        text->addWidget(hdHomeLabel(menu.title, QStringLiteral("font-size: 20px; font-weight: 700; color: #1F1F3A; background: transparent;"), c));
        auto *bar = new QWidget(c);
        bar->setFixedSize(36, 4);
        bar->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #E45CE1, stop:1 #7281FC); border-radius: 2px;"));
        text->addWidget(bar);
        auto *sub = hdHomeLabel(menu.remark, QStringLiteral("font-size: 13px; color: #555; background: transparent;"), c);
        sub->setWordWrap(true);
        text->addWidget(sub);
        text->addStretch(1);
        // The button gets the same handler as the card around it, so a tap on either opens the
        // same tool.
        auto *go = new ICustomButton({.text = QStringLiteral("去体验"),
                                      .textStyleSet = TextSet::normal(QString(), {.color = Qt::white, .fontSize = IFontSize::s14}),
                                      .icon = IImage::assetSvg(QStringLiteral("icon_arrow_right"), {.color = Qt::white, .iconSize = QSizeF(12, 12)}),
                                      .iconPosition = IconPosition::right,
                                      .backgroundColors = AIHelper::mainGradientColors(),
                                      .borderWidth = 0,
                                      .radius = 15,
                                      .width = 88,
                                      .height = 30,
                                      .onTap = tapOf(menu.mark)},
                                     c);
        text->addWidget(go, 0, Qt::AlignLeft);
        l->addLayout(text, 1);
        if (picture && !menu.activeIcon.isEmpty())
            l->addWidget(IImage::assetSvg(menu.activeIcon, {.size = QSizeF(96, 96)}, c), 0, Qt::AlignBottom);
        // The card itself is recorded, not its button, and that is what entry() returns.
        _entries.push_back({menu.mark, c});
        return c;
    };
    // The stretch factors are 4, 2, 2 and 3. At a width of 1136 the three gaps of 12 leave 1100,
    // shared as 400, 200, 200 and 300 as long as the contents' minimum sizes allow it.
    row->addWidget(card(logic->activityMenu, {QColor(0xF3, 0xE8, 0xFF), QColor(0xE3, 0xEA, 0xFF)}, true), 4);
    row->addWidget(card(logic->posterMenu, {QColor(0xFF, 0xEC, 0xF6), QColor(0xFF, 0xF7, 0xFB)}, false), 2);
    row->addWidget(card(logic->shareMenu, {QColor(0xE6, 0xF4, 0xFF), QColor(0xF5, 0xFA, 0xFF)}, false), 2);
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    // Three equal rows share the height of 200: two gaps of 10 leave 180, so about 60 each. They
    // use activeIcon, which these three menus all have set.
    for (const IMenu &menu : {logic->purMenu, logic->reportMenu, logic->productDiscMenu}) {
        auto *b = new HomeTapArea(tapOf(menu.mark), this);
        b->setObjectName(QStringLiteral("hdAiTool_") + enumName(menu.mark));
        b->colors = {Qt::white};
        b->radius = 10;
        auto *bl = new QHBoxLayout(b);
        bl->setContentsMargins(12, 6, 12, 6);
        bl->addWidget(IImage::assetSvg(menu.activeIcon, {.iconSize = QSizeF(32, 32)}, b));
        auto *t = new QVBoxLayout;
        t->setSpacing(2);
        t->addWidget(hdHomeLabel(menu.title, QStringLiteral("font-size: 15px; font-weight: 600; background: transparent;"), b));
        t->addWidget(hdHomeLabel(menu.remark, QStringLiteral("font-size: 12px; color: #777; background: transparent;"), b));
        bl->addLayout(t, 1);
        _entries.push_back({menu.mark, b});
        column->addWidget(b, 1);
    }
    row->addLayout(column, 3);
}

// Returns the tap area made for a mark, or null for a mark without an entry and for a block built
// without a controller.
QWidget *HDAiToolEntryView::entry(MenuMark mark) const
{
    for (const auto &[m, w] : _entries)
        if (m == mark)
            return w;
    return nullptr;
}

// ---- HDTabAIHomePage ----

HDTabAIHomePage::HDTabAIHomePage(AiCommonLogic *aiLogic, QWidget *parent) : BaseStateful(parent), _ai(aiLogic)
{
    setObjectName(QStringLiteral("HDTabAIHomePage"));
    // The callback below is stored in the controller itself and can outlive this page, so it
    // captures a guarded controller pointer and nothing of the page.
    QPointer<AiCommonLogic> ai(_ai);
    if (_ai)
        _ai->gotoPosterCallback = [ai] {
            // The chooser opens whatever the result, so a failed load still leads to it, after the
            // error toast that showLoading brings.
            if (ai)
                ai->loadPosterImageType([](BackCode, const QList<Json> &) { HDAiChoosePosterTypeView::show(); }, true);
        };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("hdAiHomeContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#hdAiHomeContent { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #EEE9FF, "
                                          "stop:0.5 #F3F6FF, stop:1 #F7F9FC); }"));
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(24, 20, 24, 20);
    _column->setSpacing(20);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // The guide's answer may land under a finger on a tool.
    auto *later = new RebuildLater(this, [this] { rebuildBody(); });
    if (_ai)
        later->follow({&_ai->showBeginner});
    // The guide check may answer after the page is closed, so its callback tests this pointer
    // before touching any member.
    QPointer<HDTabAIHomePage> self(this);
    IGuideHelper().checkAllBeginnerTask([self, later](bool allFinished) {
        if (!self)
            return;
        // Set before showBeginner, because a change of that value may itself ask for a rebuild,
        // and rebuildBody shows nothing while the state is unknown.
        self->guideStateKnown = true;
        if (self->_ai) {
            if (allFinished) {
                self->_ai->showBeginner = false;
            } else {
                // The event is tied to the answer and not to the drawing, so later rebuilds do not
                // send it again.
                self->_ai->showBeginner = true;
                GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padNewUserTutorialView);
            }
        }
        // Needed even though the rebuild follows showBeginner: if all tasks are finished, the
        // value may go from false to false, and without this request the page would stay blank.
        later->request();
    });
    // No build here: an answer given at once has already asked for one, and a second build
    // would make every block twice.
}

// Empties the column, then builds either the guide or the three blocks, depending on showBeginner.
void HDTabAIHomePage::rebuildBody()
{
    // Takes items until none is left. Stretches have no widget and only their item is deleted.
    // Widgets go by deleteLater because a rebuild may be set off from inside one of them, which
    // must not vanish under its own running handler.
    while (QLayoutItem *item = _column->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // Cleared before the early returns below, so these pointers do not go on naming blocks that
    // are about to be deleted.
    _figures = nullptr;
    _chat = nullptr;
    _tools = nullptr;
    _body = nullptr;
    if (!guideStateKnown || !_ai)
        return;
    if (_ai->showBeginner()) {
        auto *entry = new HDNewerGuideEntryView;
        // The guide view is the receiver, so the connection ends when a later rebuild deletes it.
        connect(_ai.data(), &AiCommonLogic::taskChanged, entry, &HDNewerGuideEntryView::rebuildTasks);
        _body = entry;
        _column->addWidget(_body, 0, Qt::AlignHCenter);
        _column->addStretch(1);
        return;
    }
    // Obtained only on this path, so showing the guide does not create a HomeLogic from here.
    HomeLogic *home = hdHomeObtain<HomeLogic>();
    _body = new QWidget;
    _body->setObjectName(QStringLiteral("hdAiHomeBlocks"));
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(20);
    // The new sales block takes over HomeLogic's spinner while the old one still awaits deletion;
    // the owner check in its destructor relies on this order.
    _figures = new HDTopSaleValueView(home, _ai, [this](const IMenu &m) { onTapValue(m); }, _body);
    _chat = new HDAiHomeChatView(_ai ? _ai->ports() : AiHomePorts(), _body);
    _tools = new HDAiToolEntryView(_ai, [this](MenuMark m) { onTapTool(m); }, _body);
    col->addWidget(_figures);
    col->addWidget(_chat);
    col->addWidget(_tools);
    col->addStretch(1);
    _column->addWidget(_body);
}

// Rights are checked first, so a user without them gets the toast and no event. The event goes out
// before the navigation and does not depend on a router being present.
void HDTabAIHomePage::onTapValue(const IMenu &menu)
{
    if (!AuthReport::saleAnalyseSee()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    if (menu.mark != MenuMark::homeSaleValue)
        return;
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiDataClick);
    // With no controller the expression yields an empty function and the test fails. The
    // conditional produces a temporary copy, which the const reference keeps alive for the whole
    // if statement.
    if (const auto &push = _ai ? _ai->ports().pushNamed : nullptr)
        push(SendArguments(QStringLiteral("/sale_analysis"), ITransition::push, FromWhere::none, QString(), QStringLiteral("home")));
}

void HDTabAIHomePage::onTapTool(MenuMark mark)
{
    if (!_ai)
        return;
    // Posters take their own way because toOpenAIWebView returns at once for aiPoster when no key
    // and value are given. The chooser is shown first so that the user can pick a type.
    if (mark == MenuMark::aiPoster) {
        _ai->loadPosterImageType([](BackCode, const QList<Json> &) { HDAiChoosePosterTypeView::show(); }, true);
        // Sent here because this path does not go through toOpenAIWebView. It does not wait for
        // the load, so a failed one is counted as well.
        _ai->toSendGrowingIOBuryPoint(MenuMark::aiPoster);
        return;
    }
    // This call reports the tap itself; sending an event here too would count it twice.
    _ai->toOpenAIWebView(mark);
}

