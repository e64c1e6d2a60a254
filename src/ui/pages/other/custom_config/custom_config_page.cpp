/*
 * Builds the environment page once, in the constructor: a bar with a save item above a scrolling
 * list of four titled cards. The cards take their starting values from the controller, the stored
 * settings and the app's own information. After that, edits flow one way, from rows and cells into
 * CustomConfigLogic's setters. The one path back is curEnvType, whose change signal repaints the
 * environment rows. Callbacks that edit or save look the controller up when they run and do
 * nothing if there is none.
 */
#include "ui/pages/other/custom_config/custom_config_page.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_app_info.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/text/text_set.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A palette colour as a style-sheet value, its opacity kept.
QString css(const QColor &c)
{
    // All four parts are whole numbers from 0 to 255, alpha included: half-transparent black gives
    // rgba(0, 0, 0, 128).
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A row that reports a click anywhere on it.
class TapRow : public QFrame {
public:
    std::function<void()> onTap;
    using QFrame::QFrame;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release must still be inside the row, so sliding off before letting go cancels the
        // tap. A release over the row's plain labels arrives here too, because they leave mouse
        // events to their parent.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap)
            onTap();
    }
};

QFrame *card(QWidget *parent)
{
    auto *c = new QFrame(parent);
    c->setObjectName(QStringLiteral("card"));
    // The #card selector keeps the background and rounding on this frame; a rule without a
    // selector would also apply to the widgets inside it.
    c->setStyleSheet(QStringLiteral("#card { background: %1; border-radius: %2px; }").arg(css(IColors::c_white())).arg(ISize::radius));
    auto *lay = new QVBoxLayout(c);
    lay->setContentsMargins(16, 4, 16, 4);
    lay->setSpacing(0);
    return c;
}

QFrame *line(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFixedHeight(1);
    l->setStyleSheet(QStringLiteral("background: %1;").arg(css(IColors::c_line())));
    return l;
}

// Puts the label at the left and the field at the right, with the stretch between them. The field
// is moved into the row, so the parent it was created with matters only until this call.
QWidget *labelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setMinimumHeight(48);
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(label, row));
    lay->addStretch();
    field->setParent(row);
    lay->addWidget(field);
    return row;
}

// A card whose rows are standard form cells, which bring their own side padding.
QFrame *cellCard(QWidget *parent)
{
    QFrame *c = card(parent);
    c->layout()->setContentsMargins(0, 4, 0, 4);
    return c;
}

} // namespace

// The order matters at the end: the cards must be built before refreshEnvironmentRows() runs,
// since environmentCard() fills the list of rows it goes through.
CustomConfigPage::CustomConfigPage(const SendArguments &arguments, QWidget *parent)
    : BaseStateless<CustomConfigLogic>(QString(), parent), _arguments(arguments)
{
    setObjectName(QStringLiteral("CustomConfigPage"));
    MineLogUtil::log("buildBody buildBody buildBody");
    MineLogUtil::log(QStringLiteral("args args args custom: ") + QString::fromStdString(arguments.toJson().dump()));

    auto *save = new QPushButton(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("save"));
    save->setFlat(true);
    NavigationBarOptions bar;
    bar.titleText = QStringLiteral("切换环境/设置ProxyIP");
    bar.tails = {save};
    // The bar takes the tap on its tail item (the button itself is drawn only).
    bar.tailCallback = [this](const QString &) {
        if (CustomConfigLogic *logic = controller())
            logic->save();
    };

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(navigationBar(bar));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("customConfigList"));
    // Lets the body follow the viewport's width; otherwise it would keep its own size and the
    // cards would not fill the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Dragging the list, by its content or its slider, hides the keyboard.
    connect(QScroller::scroller(scroll->viewport()), &QScroller::stateChanged, this, [](QScroller::State state) {
        if (state == QScroller::Dragging)
            IKeyboard::hide();
    });
    connect(scroll->verticalScrollBar(), &QScrollBar::sliderPressed, this, [] { IKeyboard::hide(); });
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("customConfigBody"));
    body->setStyleSheet(QStringLiteral("#customConfigBody { background: %1; }").arg(css(IColors::c_background())));
    auto *lay = new QVBoxLayout(body);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(0);
    lay->addWidget(section(QStringLiteral("选择环境（未生效时，需杀死进程重启App）"), environmentCard()));
    lay->addWidget(section(QStringLiteral("Proxy IP（未生效时，需杀死进程重启App）"), proxyCard()));
    lay->addWidget(section(QStringLiteral("其他设置"), otherSettingsCard()));
    lay->addWidget(section(QStringLiteral("其他信息"), infoCard()));
    // Takes up the spare height when the sections are shorter than the viewport, so they stay
    // together at the top.
    lay->addStretch();
    scroll->setWidget(body);
    // The stretch factor gives the list all the height the bar leaves.
    root->addWidget(scroll, 1);

    if (CustomConfigLogic *logic = controller()) {
        // A tap on a row only sets curEnvType; the rows change their look through this signal. The
        // page is the connection's context, so the connection ends with it.
        connect(&logic->curEnvType, &RxBase::changed, this, [this] { refreshEnvironmentRows(); });
    }
    // The signal reports only later changes, so the first look is set by hand. Until this call no
    // row has its colour and every check mark counts as visible.
    refreshEnvironmentRows();
}

// Makes a switch row whose changes go to the given setter. The on value is only the starting
// state: nothing here updates the cell if the stored setting changes elsewhere.
ISwitcherCell *CustomConfigPage::switchCell(const QString &name, const QString &title, bool on,
                                            std::function<void(CustomConfigLogic *, bool)> set, QWidget *parent)
{
    QPointer<CustomConfigPage> self(this);
    ISwitcherCellArgs args{.title = title, .value = on, .changeValueNow = true, .onChanged = [self, set](bool v) {
                               // The guarded pointer is tested before controller() is called, so a
                               // change reported after the page has gone is dropped instead of
                               // reaching a deleted page.
                               if (CustomConfigLogic *l = self ? self->controller() : nullptr)
                                   set(l, v);
                           }};
    auto *cell = new ISwitcherCell(args, parent);
    cell->setObjectName(name);
    return cell;
}

// Stacks a one-line title over the content and leaves 30 below as the gap to the next section. The
// content is created as a child of the page and moves into the box here.
QWidget *CustomConfigPage::section(const QString &title, QWidget *content)
{
    auto *box = new QWidget(this);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 30);
    lay->setSpacing(8);
    auto *t = new ICommonText(TextSet::medium(title), {.maxLines = 1}, box);
    t->setObjectName(QStringLiteral("sectionTitle"));
    lay->addWidget(t);
    content->setParent(box);
    lay->addWidget(content);
    return box;
}

QWidget *CustomConfigPage::environmentCard()
{
    QFrame *c = card(this);
    CustomConfigLogic *logic = controller();
    // A copy of the list; without a controller it is empty and the card has no rows.
    const QList<EnvSet> envs = logic ? logic->environments : QList<EnvSet>();
    for (int i = 0; i < envs.size(); ++i) {
        const EnvSet &env = envs[i];
        auto *row = new TapRow(c);
        row->setObjectName(QStringLiteral("env_") + enumName(env.envType));
        row->setMinimumHeight(48);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        auto *text = new QLabel(env.envZhName + QStringLiteral(": ") + env.url, row);
        text->setObjectName(QStringLiteral("envText"));
        auto *mark = new QLabel(row);
        mark->setObjectName(QStringLiteral("envCheck"));
        // Each row gets its mark up front; choosing an environment only shows or hides it.
        mark->setPixmap(IImage::renderedSvg(QStringLiteral("icon_check"), QSize(20, 20), IColors::c_main_default()));
        rl->addWidget(text, 1);
        rl->addWidget(mark);
        // Copied by value because env refers into the local list, which is gone by the time the
        // row is tapped.
        const EnvType type = env.envType;
        row->onTap = [this, type] {
            if (CustomConfigLogic *l = controller())
                l->updateCurEnvType(type);
        };
        // Remembered so that refreshEnvironmentRows() can restyle the row without searching for
        // its widgets.
        _envRows.append({type, text, mark});
        c->layout()->addWidget(row);
        // Lines go between rows only: three environments get two lines, and the last row has none
        // below it.
        if (i + 1 < envs.size())
            c->layout()->addWidget(line(c));
    }
    return c;
}

// Goes through all the rows on each change, so the previously chosen row loses its colour and mark
// in the same pass that marks the new one. Without a controller no row is marked.
void CustomConfigPage::refreshEnvironmentRows()
{
    CustomConfigLogic *logic = controller();
    for (const EnvRow &row : _envRows) {
        const bool chosen = logic && logic->curEnvType.value() == row.env;
        row.text->setStyleSheet(
            QStringLiteral("color: %1;").arg(css(chosen ? IColors::c_main_default() : IColors::c_text_read_only())));
        // A hidden mark takes no space in the row's layout, so the text of the other rows can use
        // the full width.
        row.mark->setVisible(chosen);
    }
}

QWidget *CustomConfigPage::proxyCard()
{
    QFrame *c = cellCard(this);
    CustomConfigLogic *logic = controller();
    // Used for the starting values only. The cells do not follow later changes to the controller's
    // proxy.
    const ProxyIP proxy = logic ? logic->proxy : ProxyIP();

    // The stored flag is a number; setProxyOpen() writes 1 or 0, and anything other than 1 shows
    // as off.
    c->layout()->addWidget(switchCell(QStringLiteral("proxyOpen"), QStringLiteral("开启代理"), proxy.open == 1,
                                      [](CustomConfigLogic *l, bool on) { l->setProxyOpen(on); }, c));
    c->layout()->addWidget(line(c));

    QPointer<CustomConfigPage> self(this);
    // Serves both typing and submitting. The setter just replaces the held text, so getting the
    // same text twice does no harm.
    auto setIp = [self](const QString &t) {
        if (CustomConfigLogic *l = self ? self->controller() : nullptr)
            l->setProxyIp(t);
    };
    INormalInputCellArgs ipArgs;
    ipArgs.title = QStringLiteral("代理IP");
    ipArgs.radius = 0;
    ipArgs.keyboardType = Qt::ImhFormattedNumbersOnly;
    // The formatter is a shared object that this page does not own. The empty deleter stops the
    // shared pointer from deleting it when the last copy goes.
    ipArgs.inputFormatters = {std::shared_ptr<const TextInputFormatter>(&InputFormatter::onlyNumberPoint(), [](const TextInputFormatter *) {})}; // digits and points
    ipArgs.maxLength = 50;
    ipArgs.hintText = QStringLiteral("请设置代理IP");
    ipArgs.text = proxy.ip;
    ipArgs.textDidChange = setIp;
    ipArgs.textSubmitted = setIp;
    auto *ip = new INormalInputCell(ipArgs, c);
    ip->setObjectName(QStringLiteral("proxyIpCell"));
    // The object name goes on the inner editor, and only if the field has one.
    if (QWidget *editor = ip->field()->editor())
        editor->setObjectName(QStringLiteral("proxyIp"));
    c->layout()->addWidget(ip);
    c->layout()->addWidget(line(c));

    auto setPort = [self](const QString &t) {
        if (CustomConfigLogic *l = self ? self->controller() : nullptr)
            l->setProxyPort(t);
    };
    INumberInputCellArgs portArgs;
    portArgs.title = QStringLiteral("端口");
    portArgs.radius = 0;
    // No decimals are allowed, since a port is a whole number.
    portArgs.field.inputFormatter = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 0});
    portArgs.field.hintText = QStringLiteral("请设置端口");
    portArgs.field.text = proxy.port;
    portArgs.field.textDidChange = setPort;
    portArgs.field.textSubmitted = setPort;
    auto *port = new INumberInputCell(portArgs, c);
    port->setObjectName(QStringLiteral("proxyPortCell"));
    port->field()->textController->setObjectName(QStringLiteral("proxyPort"));
    c->layout()->addWidget(port);
    return c;
}

// The starting states come from static getters that read storage, so they do not depend on the
// controller. Each change is stored at once through its setter, so these rows do not need the save
// button.
QWidget *CustomConfigPage::otherSettingsCard()
{
    QFrame *c = cellCard(this);
    c->layout()->addWidget(switchCell(QStringLiteral("multiDeviceLogin"), QStringLiteral("开启多设备登录帐号"),
                                      CustomConfigLogic::multiDeviceLogin(),
                                      [](CustomConfigLogic *l, bool on) { l->setMultiDeviceLogin(on); }, c));
    c->layout()->addWidget(line(c));
    c->layout()->addWidget(switchCell(QStringLiteral("webDebugLog"), QStringLiteral("开启web调试日志"),
                                      CustomConfigLogic::webDebugLog(),
                                      [](CustomConfigLogic *l, bool on) { l->setWebDebugLog(on); }, c));
    c->layout()->addWidget(line(c));
    c->layout()->addWidget(switchCell(QStringLiteral("screenData"), QStringLiteral("开启查看屏幕数据信息"),
                                      CustomConfigLogic::screenData(),
                                      [](CustomConfigLogic *l, bool on) { l->setScreenData(on); }, c));
    return c;
}

// Read-only rows, read once when the page is built. As in the environment list, the separators go
// between rows, so four rows get three lines.
QWidget *CustomConfigPage::infoCard()
{
    QFrame *c = card(this);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("应用ID/包名"), IAppInfo::packageName()},
        {QStringLiteral("版本号"), IAppInfo::version()},
        {QStringLiteral("构建版本"), IAppInfo::buildNumber()},
        {QStringLiteral("渠道信息"), IAppInfo::packageChannel()},
    };
    for (int i = 0; i < rows.size(); ++i) {
        auto *value = new QLabel(rows[i].second, c);
        value->setStyleSheet(QStringLiteral("color: %1;").arg(css(IColors::c_text_read_only())));
        c->layout()->addWidget(labelled(rows[i].first, value, c));
        if (i + 1 < rows.size())
            c->layout()->addWidget(line(c));
    }
    return c;
}
