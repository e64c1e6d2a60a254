/*
 * Button taps here call straight into the shared scale and second-screen services, and the pages
 * keep little state of their own. Weights come back through a callback that can outlive the page,
 * so it is guarded and ends in setState. The second-screen samples borrow the one shared send
 * record: they save it, fill it, send it and put it back, in that order.
 */
#include "playground/test_device_pages.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "playground/test_playground.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/pages/other/share/i_share.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Turns an empty page into a column with the bar on top and returns that column for the caller to
// fill. Call it once per page and before adding content, since a widget holds only one top-level
// layout. The style rule is keyed by the class name so that the background is not inherited by the
// children; a page class needs Q_OBJECT for className() to give its own name.
QVBoxLayout *deviceColumn(QWidget *page, const QString &name, const QString &title)
{
    page->setObjectName(name);
    // Without this attribute a plain QWidget subclass does not paint the background its style
    // sheet asks for.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("%1 { background: %2; }").arg(QString::fromLatin1(page->metaObject()->className()), IColors::c_background().name()));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(playground::pageBar({.title = title, .transition = ITransition::present}, page));
    return col;
}

// The message the second screen gets, sent as the helper sends it; the main window's own record
// (what the cashier keeps mirrored) is put back afterwards.
void deviceSendKeeping(const std::function<void()> &fill, SecondScreenType type)
{
    // Has to be a copy and not a reference, because fill overwrites the very record that
    // sendData() refers to.
    const SecondScreenData kept = SendDataController::sendData();
    // An empty fill is allowed: the welcome sample passes none and leaves the record as it stands.
    if (fill)
        fill();
    SecondScreenHelper::instance().sendDataToSecondScreen(type);
    SendDataController::sendData() = kept;
}

} // namespace

// ---- TestIPage ----

QString TestIPage::weightText(double weight)
{
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads 0.3. The 'g'
    // format also drops trailing zeros, so 12.0 comes out as 12 and needs the next step.
    QString text = QString::number(weight, 'g', 15);
    // Only a bare whole number gets the suffix: 12 becomes 12.0, while 0.5 has its point already.
    // An exponent form such as 1e+20 is left alone, and the letter n catches both nan and inf.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("n")))
        text += QStringLiteral(".0");
    return text;
}

TestIPage::TestIPage(const SendArguments &, std::optional<double> screenWidth, QWidget *parent)
    : BaseStateful(parent)
{
    QVBoxLayout *col = deviceColumn(this, QStringLiteral("TestIPage"), QStringLiteral("电子秤测试"));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(20, 20, 0, 0);
    row->setSpacing(0);
    auto *column = new QWidget(body);
    // The column takes 18 percent of the screen width, cut to whole pixels: 1920 gives 345.
    column->setFixedWidth(int(playground::screenWidth(screenWidth) * 0.18));
    auto *c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);
    // A weight may arrive after the page is gone; the QPointer is null by then, and isDisposed
    // covers a page that is disposed but not yet deleted.
    QPointer<TestIPage> self(this);
    const QList<std::pair<QString, std::function<void()>>> buttons = {
        {QStringLiteral("初始化"), [] { IElectronicBalance::instance()->init(); }},
        {QStringLiteral("发送指令"), [] { IElectronicBalance::instance()->sendCommand(); }},
        {QStringLiteral("读值"), [this, self] {
             IElectronicBalance::instance()->readWeight([self](double weight) {
                 if (!self || self->isDisposed)
                     return;
                 // The stored string and the label change in one step so that shownText() agrees
                 // with what is on screen; a weight of 2.5 shows as value: 2.5.
                 self->setState([self, weight] {
                     self->_shown = QStringLiteral("value: ") + weightText(weight);
                     self->_text->setText(self->_shown);
                 });
             }, QString(), this);
         }},
        {QStringLiteral("暂停读"), [] { IElectronicBalance::instance()->stopRead(); }},
        {QStringLiteral("关闭"), [] { IElectronicBalance::instance()->close(); }},
    };
    // The fixed width set above already holds in width() before any layout runs, so the buttons
    // fill the column.
    for (const auto &[text, tap] : buttons)
        c->addWidget(playground::button(text, tap, column->width()));
    c->addSpacing(10); // 20 below the last button with the column's own 10
    // Made after the button list, which is fine because the reading callback looks _text up
    // through the page only when a weight arrives.
    _text = new TestTextSlot({TextSet::normal(_shown)}, {.maxLines = 1}, column);
    _text->setObjectName(QStringLiteral("testIReading"));
    c->addWidget(_text);
    c->addStretch(1);
    row->addWidget(column);
    row->addSpacing(30);
    row->addStretch(1);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
}

TestIPage::~TestIPage()
{
    // Done first, while the members of this class still exist.
    dispose();
    // The service outlives the page; only its port is closed (none to close when it is gone). An
    // error of the serial-port binding goes to the guarded handler, not out of a destructor.
    if (IElectronicBalance::_instance)
        Helper::unawaited([] { IElectronicBalance::_instance->close(); });
}

// ---- TestJPage ----

Json TestJPage::displayMap(const WinScreenHelper::Display &d)
{
    // The same six keys are written for each display, so log lines can be compared; the two
    // optional values become null instead of being left out.
    Json j{{"id", d.id.toStdString()},
           {"name", d.name.toStdString()},
           {"size", Json{{"width", d.size.width()}, {"height", d.size.height()}}},
           {"visibleSize", Json{{"width", d.visibleSize.width()}, {"height", d.visibleSize.height()}}}};
    j["visiblePosition"] = d.visiblePosition ? Json{{"dx", d.visiblePosition->x()}, {"dy", d.visiblePosition->y()}} : Json(nullptr);
    j["scaleFactor"] = d.scaleFactor ? Json(*d.scaleFactor) : Json(nullptr);
    return j;
}

void TestJPage::sendWelcome() { deviceSendKeeping({}, SecondScreenType::welcome); }

void TestJPage::sendCashierSample()
{
    deviceSendKeeping([] {
        // Nothing in this block works the amounts out, so they must be kept in step by hand: prc 5
        // times qty 1 is amt 5, and total_amt repeats it for the single line.
        Sale sale;
        sale.base.price_float_num = 2;
        sale.base.qty_float_num = 3;
        SaleItem item;
        item.product_name = QStringLiteral("示例商品");
        item.unit_name = QStringLiteral("个");
        item.prc = 5;
        item.qty = 1;
        item.amt = 5;
        sale.items << item;
        sale.base.total_amt = 5;
        // Starts from a record parsed from an empty object, so the sample does not mix with what
        // the cashier last put there. It must come before updateCashierHomeData, or it would
        // replace that call's result.
        SendDataController::sendData() = SecondScreenData::fromJson(Json::object());
        SendDataController::updateCashierHomeData(sale, {}, 0);
    }, SecondScreenType::cashier);
}

TestJPage::TestJPage(const SendArguments &, QWidget *parent) : BaseStateful(parent)
{
    // Read once per page: a display plugged in later shows up only on a newly opened page.
    _displays = WinScreenHelper::systemDisplays();
    // The display at (0,0) is the main one, as the start-up survey reads it.
    for (const WinScreenHelper::Display &d : _displays)
        if (d.visiblePosition == QPoint(0, 0)) {
            // The first match wins. An empty visiblePosition never equals a point, so a display
            // without a position cannot be picked here.
            _primary = d;
            break;
        }
    // Falls back to the first display when none sits at the origin; with no displays at all
    // _primary stays empty and is logged as null.
    if (!_primary && !_displays.isEmpty())
        _primary = _displays.first();
    MineLogUtil::log(QStringLiteral("主屏信息：") + QString::fromStdString((_primary ? displayMap(*_primary) : Json(nullptr)).dump()));
    for (const WinScreenHelper::Display &d : _displays)
        MineLogUtil::log(QStringLiteral("屏信息：") + QString::fromStdString(displayMap(d).dump()));

    QVBoxLayout *col = deviceColumn(this, QStringLiteral("TestJPage"), QStringLiteral("JJ Page"));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(10);
    body->addWidget(playground::button(QStringLiteral("副屏显示"), [] { SecondScreenHelper::instance().showSecondScreen(); }, 200));
    body->addWidget(playground::button(QStringLiteral("副屏关闭"), [] { SecondScreenHelper::instance().closeSecondScreen(); }, 200));
    // The two senders are static, so these taps hold no pointer to the page.
    body->addWidget(playground::button(QStringLiteral("向副屏发送数据1"), [] { sendWelcome(); }, 200));
    body->addWidget(playground::button(QStringLiteral("向副屏发送数据2"), [] { sendCashierSample(); }, 200));
    body->addStretch(1);
    col->addLayout(body, 1);
}

// ---- TestKPage ----

TestKPage::TestKPage(const SendArguments &, QWidget *parent) : BaseStateful(parent)
{
    QVBoxLayout *col = deviceColumn(this, QStringLiteral("TestKPage"), QStringLiteral("KK Page"));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(40);
    body->addWidget(playground::button(QStringLiteral("keybord 扫码枪"), [] {}, 200));
    body->addWidget(playground::button(QStringLiteral("摄像头扫码"), [] { IShare::dealScanResult(QString(), QString()); }, 200));
    body->addWidget(playground::button(QStringLiteral("条码识别组件"), [] {}, 200));
    // The stretch takes the spare height, which keeps the buttons together at the top.
    body->addStretch(1);
    col->addLayout(body, 1);
}
