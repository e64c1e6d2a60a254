#include "playground/test_playground.h"

#include "common/style/i_colors.h"
#include "playground/test_device_pages.h"
#include "playground/test_form_pages.h"
#include "playground/test_home_page.h"
#include "playground/test_nav_pages.h"
#include "playground/test_state_pages.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"

#include <QVBoxLayout>

TestTextSlot::TestTextSlot(const QList<TextSet> &sets, const ICommonTextArgs &args, QWidget *parent) : QWidget(parent), _args(args)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    setSets(sets);
}

void TestTextSlot::setSets(const QList<TextSet> &sets)
{
    auto *fresh = new ICommonText(sets, _args, this);
    if (_text) {
        delete layout()->replaceWidget(_text, fresh);
        delete _text;
    } else {
        layout()->addWidget(fresh);
    }
    _text = fresh;
}

QString TestTextSlot::plainText() const { return _text ? _text->plainText() : QString(); }

namespace playground {

ProductDetail sampleProduct(const QString &barCode)
{
    ProductDetail detail;
    detail.base.id = 0;
    detail.base.bar_code = barCode;
    detail.base.product_type_name = QStringLiteral("未分类");
    detail.base.status = 1;
    detail.base.product_type = 1;
    return detail;
}

IParamsPtr sampleProductParams(const QString &barCode) { return std::make_shared<TestProductSend>(sampleProduct(barCode)); }

double screenWidth(std::optional<double> given) { return given.value_or(dialogWindowSize().width()); }

ICustomButton *button(const QString &text, std::function<void()> onTap, std::optional<double> width, QWidget *parent)
{
    auto *b = new ICustomButton({.text = text, .width = width, .height = 44, .padding = QMargins(12, 0, 12, 0),
                                 .onTap = std::move(onTap)},
                                parent);
    b->setObjectName(text);
    if (width)
        b->setFixedWidth(int(*width));
    b->setFixedHeight(44);
    return b;
}

QWidget *pageBar(const BarArgs &args, QWidget *parent)
{
    NavigationBarArgs bar;
    bar.titleText = args.title;
    bar.transition = args.transition;
    bar.backgroundColor = args.background;
    auto lead = args.lead;
    return IAppBar::navigationBar([lead](const QString &) {
        if (lead)
            lead();
        else
            IRouter::pop();
    }, bar, parent);
}

} // namespace playground

void registerPlaygroundPages()
{
    auto page = [](const char *key, PageMaker maker) { IBuildPage::registerPage(QString::fromLatin1(key), std::move(maker)); };
    page("/test_home", [](const SendArguments &) { return new TestHomePage(); });
    page("/test_a", [](const SendArguments &a) { return new TestAPage(a); });
    page("/test_b", [](const SendArguments &a) { return new TestBPage(a); });
    page("/test_c", [](const SendArguments &) { return new TestCPage(); });
    page("/test_d", [](const SendArguments &a) { return new TestDPage(a); });
    page("/test_e", [](const SendArguments &) { return new TestEPage(); });
    page("/test_f", [](const SendArguments &) { return new TestFPage(); });
    page("/test_g", [](const SendArguments &a) { return new TestGPage(a); });
    page("/test_h", [](const SendArguments &a) { return new TestHPage(a); });
    page("/test_i", [](const SendArguments &a) { return new TestIPage(a); });
    page("/test_j", [](const SendArguments &a) { return new TestJPage(a); });
    page("/test_k", [](const SendArguments &a) { return new TestKPage(a); });
    page("/test_m", [](const SendArguments &) { return new TestMPage(); });
    page("/test_n", [](const SendArguments &) { return new TestNPage(); });
    page("/test_o", [](const SendArguments &) { return new TestOPage(); });
    page("/test_router1", [](const SendArguments &) { return new TestRouter1Page(); });
    page("/test_router2", [](const SendArguments &a) { return new TestRouter2Page(a); });
    page("/test_router3", [](const SendArguments &) { return new TestRouter3Page(); });
    page("/test_router4", [](const SendArguments &a) { return new TestRouter4Page(a); });
    page("/test_router5", [](const SendArguments &) { return new TestRouter5Page(); });
    page("/test_nest1", [](const SendArguments &a) { return new TestNest1Page(a); });
    page("/test_nest2", [](const SendArguments &a) { return new TestNest2Page(a); });
    page("/test_nest3", [](const SendArguments &a) { return new TestNest3Page(a); });
    page("/test_nest1_v", [](const SendArguments &a) { return new TestNest1View(a); });
    page("/test_nest2_v", [](const SendArguments &a) { return new TestNest2View(a); });
    page("/test_nest3_v", [](const SendArguments &a) { return new TestNest3View(a); });
}
